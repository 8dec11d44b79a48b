/*
 * Filters, labels and routes log messages to the engine console. The shorter overloads fill in the
 * logger's own level and base name and end in the three-argument one, which checks the level
 * before building any text, so a dropped message costs no string.
 */
#include "plugins/VornLog/VornLogController.h"

#include "engine/Console.h"

#include <stdexcept>

namespace VornLog {

VornLogController::VornLogController(VornLogLevels logLevel, std::string logBase)
    : _currentLogLevel(logLevel), _currentLogBase(std::move(logBase)) {}

void VornLogController::Log(std::string_view log) const {
    Log(_currentLogLevel, log, _currentLogBase);
}

void VornLogController::Log(VornLogLevels logLevel, std::string_view log) const {
    Log(logLevel, log, _currentLogBase);
}

void VornLogController::Log(VornLogLevels logLevel, std::string_view log, std::string_view logBase) const {
    if (!CheckLogRequirements(logLevel)) {
        return;
    }
    const std::string text = BuildLog(log, logBase);
    switch (logLevel) {
    case VornLogLevels::Warning:
        engine::Console::LogWarning(text);
        break;
    case VornLogLevels::Error:
        engine::Console::LogError(text);
        break;
    case VornLogLevels::Exception:
        // The exception is only built to carry the text to the console; it is not thrown.
        engine::Console::LogException(std::runtime_error(text));
        break;
    default:
        engine::Console::Log(text);
        break;
    }
}

bool VornLogController::CheckLogRequirements(VornLogLevels logLevel) const {
    // With a minimum of Warning (20), Error (30) passes and Log (10) is dropped.
    return IsLoggingEnabled &&
           static_cast<std::uint8_t>(logLevel) >= static_cast<std::uint8_t>(_currentLogLevel);
}

std::string VornLogController::BuildLog(std::string_view log, std::string_view logBase) {
    std::string text;
    // Base "Grid" and message "ready" give "[Grid] -> ready"; an empty base leaves the message
    // bare.
    if (!logBase.empty()) {
        text.append("[").append(logBase).append("] -> ");
    }
    text.append(log);
    return text;
}

} // namespace VornLog
