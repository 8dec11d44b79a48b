#pragma once

#include "../support/ConsoleCapture.h"

namespace enginetest {
using testing_support::ConsoleCapture;
} // namespace enginetest
