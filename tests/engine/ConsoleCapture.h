#pragma once

#include "engine/Console.h"

#include <string>
#include <vector>

namespace enginetest {

// Collects console messages for the lifetime of the object, with the echo to stderr off.
class ConsoleCapture {
public:
    struct Message {
        std::string text;
        std::string stackTrace;
        engine::LogType type;
    };

    ConsoleCapture() : _echo(engine::Console::IsEchoEnabled()) {
        engine::Console::SetEchoEnabled(false);
        _id = engine::Console::OnLogMessageReceived().Add(
            [this](const std::string& text, const std::string& trace, engine::LogType type) {
                messages.push_back({text, trace, type});
            });
    }
    ~ConsoleCapture() {
        engine::Console::OnLogMessageReceived().Remove(_id);
        engine::Console::SetEchoEnabled(_echo);
    }

    std::size_t Count(engine::LogType type) const {
        std::size_t n = 0;
        for (const auto& m : messages) {
            n += m.type == type ? 1 : 0;
        }
        return n;
    }

    std::vector<Message> messages;

private:
    engine::ListenerId _id = 0;
    bool _echo;
};

} // namespace enginetest
