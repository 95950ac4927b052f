#pragma once

// A data-floor header that reaches up to a window: the floor check must refuse it.
#include "shell/frmMDI.h"
