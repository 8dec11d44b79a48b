/*
 * Sends each message through Write, which may echo it to stderr and then raises the message event.
 * Exceptions travel the same way, with their context in the place of the stack trace. The echo
 * flag and the event are shared by the whole program.
 */
#include "engine/Console.h"

#include <cstdio>

namespace engine {

namespace {

bool g_echo = true;

const char* Prefix(LogType type) {
    switch (type) {
    case LogType::Error:
        return "error: ";
    case LogType::Assert:
        return "assert: ";
    case LogType::Warning:
        return "warning: ";
    case LogType::Exception:
        return "exception: ";
    case LogType::Log:
        break;
    }
    return "";
}

} // namespace

Console::MessageEvent& Console::OnLogMessageReceived() {
    // Built on first use, so code that runs during static initialisation can already subscribe.
    static MessageEvent event;
    return event;
}

void Console::SetEchoEnabled(bool enabled) {
    // Silences stderr only; listeners still receive every message.
    g_echo = enabled;
}
bool Console::IsEchoEnabled() {
    return g_echo;
}

void Console::Log(std::string_view message) {
    Write(LogType::Log, std::string(message), {});
}
void Console::LogWarning(std::string_view message) {
    Write(LogType::Warning, std::string(message), {});
}
void Console::LogError(std::string_view message) {
    Write(LogType::Error, std::string(message), {});
}

void Console::LogException(const std::exception& exception, std::string_view context) {
    Write(LogType::Exception, exception.what(), std::string(context));
}

// An empty pointer is ignored. Otherwise it is rethrown to recover its type: standard exceptions
// report what(), and anything else gets a fixed text.
void Console::LogException(const std::exception_ptr& exception, std::string_view context) {
    if (!exception) {
        return;
    }
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        LogException(e, context);
    } catch (...) {
        Write(LogType::Exception, "unknown exception", std::string(context));
    }
}

void Console::Write(LogType type, std::string message, std::string stackTrace) {
    // Plain messages are debug lines: they would bury the warnings a player should read.
    if (g_echo && type != LogType::Log) {
        std::fprintf(stderr, "%s%s\n", Prefix(type), message.c_str());
        // Only exceptions logged with a context have one, so other messages stay on a single line.
        if (!stackTrace.empty()) {
            std::fprintf(stderr, "  at %s\n", stackTrace.c_str());
        }
    }
    // Outside the echo test, so plain log lines reach listeners too.
    OnLogMessageReceived().Invoke(message, stackTrace, type);
}

} // namespace engine
