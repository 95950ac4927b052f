#pragma once

namespace ui {

// Connects the data floor to the windows: its error texts show in the prompt service, and while
// a statement waits for another copy's lock the windows keep painting. Call once at start-up.
void installEngineHooks();

} // namespace ui
