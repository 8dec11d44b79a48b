/*
 * Records each console message through a subscription made in the constructor, so tests can count
 * or list messages by type.
 */
#pragma once

#include "engine/Console.h"

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

// Collects console messages while it lives, with the echo to stderr off.
class ConsoleCapture {
public:
    struct Message {
        std::string text;
        std::string stackTrace;
        engine::LogType type;
    };

    // The echo setting is read before it is switched off, so the destructor restores what was
    // there, and nested captures unwind correctly.
    ConsoleCapture() : _echo(engine::Console::IsEchoEnabled()) {
        engine::Console::SetEchoEnabled(false);
        _subscription = engine::Console::OnLogMessageReceived().Subscribe(
            [this](const std::string& text, const std::string& trace, engine::LogType type) {
                messages.push_back({text, trace, type});
            });
    }
    ~ConsoleCapture() { engine::Console::SetEchoEnabled(_echo); }
    // The callback holds this object's address, so a copy would leave it writing to the original.
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::size_t Count(engine::LogType type) const {
        std::size_t n = 0;
        for (const auto& m : messages) {
            n += m.type == type ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> Texts(engine::LogType type) const {
        std::vector<std::string> out;
        for (const Message& m : messages) {
            if (m.type == type) {
                out.push_back(m.text);
            }
        }
        return out;
    }

    std::vector<Message> messages;

private:
    bool _echo;
    // Declared after messages, so it is destroyed before the vector its callback fills.
    engine::Subscription _subscription;
};

} // namespace testing_support
