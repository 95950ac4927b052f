#pragma once

#include "documents/DocumentLine.h"
#include "documents/Schedule.h"

// The editors speak of lines and portions as the documents floor defines them.
namespace trading {
using documents::DocumentLine;
using documents::DocumentLines;
using documents::SchedulePortion;
using documents::SchedulePortions;
using documents::toStockLines;
} // namespace trading
