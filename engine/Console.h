#pragma once

#include "engine/Event.h"

#include <exception>
#include <string>
#include <string_view>

namespace engine {

// Kind of a console message; the numbers are the values listeners receive.
enum class LogType : int {
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

// The developer console. Every message goes to the log-message notification (text, stack trace,
// type). Warnings, errors, asserts and exceptions are also echoed to standard error unless echo is
// off; plain messages (Log) are debug lines, for the listeners (the support log) only.
class Console {
public:
    using MessageEvent = Event<const std::string&, const std::string&, LogType>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // Writes an exception through the exception channel; nothing is thrown. `context` says where it
    // was caught and is passed as the stack trace.
    static void LogException(const std::exception& exception, std::string_view context = {});
    static void LogException(const std::exception_ptr& exception, std::string_view context = {});

    static MessageEvent& OnLogMessageReceived();

    static void SetEchoEnabled(bool enabled);
    static bool IsEchoEnabled();

private:
    static void Write(LogType type, std::string message, std::string stackTrace);
};

} // namespace engine
