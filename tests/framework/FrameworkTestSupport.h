#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Console.h"

namespace frameworktest {

// Collects console messages while it lives, with the echo to stderr off.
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
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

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
    engine::ListenerId _id = 0;
    bool _echo;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "framework-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            _path = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace frameworktest
