#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/ConsoleCapture.h"
#include "../support/TempFolder.h"

namespace frameworktest {

using testing_support::ConsoleCapture;
using testing_support::TempFolder;

} // namespace frameworktest
