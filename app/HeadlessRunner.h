#pragma once

#include "app/AppOptions.h"

namespace calvix {

// Runs the game without a window: frames of a fixed step on a clock that moves only with them, the
// frame drawn by the software renderer whenever a screenshot is due. Returns the process exit code.
int RunHeadless(const AppOptions& options);

} // namespace calvix
