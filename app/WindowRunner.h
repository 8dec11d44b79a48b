#pragma once

#include "app/AppOptions.h"

namespace calvix {

// Runs the game in a resizable desktop window at up to 60 frames per second, the mouse as the finger
// and Escape as the back key. Returns the process exit code.
int RunWindow(const AppOptions& options);

} // namespace calvix
