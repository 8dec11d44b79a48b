#pragma once

#include "plugins/VornLog/VornLogLevels.h"

#include <string>
#include <string_view>

namespace VornLog {

// A named console logger owned by one class. Messages below the logger's minimum level, and all
// messages while the shared switch is off, are dropped.
class VornLogController {
public:
    // The switch shared by every logger; off until someone turns it on.
    static inline bool IsLoggingEnabled = false;

    VornLogController(VornLogLevels logLevel, std::string logBase);

    void SetLogBase(std::string logBase) { _currentLogBase = std::move(logBase); }
    void SetLogLevel(VornLogLevels logLevel) { _currentLogLevel = logLevel; }

    // At the logger's own minimum level.
    void Log(std::string_view log) const;
    void Log(VornLogLevels logLevel, std::string_view log) const;
    void Log(VornLogLevels logLevel, std::string_view log, std::string_view logBase) const;

private:
    bool CheckLogRequirements(VornLogLevels logLevel) const;
    static std::string BuildLog(std::string_view log, std::string_view logBase);

    VornLogLevels _currentLogLevel;
    std::string _currentLogBase;
};

} // namespace VornLog
