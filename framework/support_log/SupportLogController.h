#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Console.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "framework/support_log/SupportLogType.h"
#include "platform/DataFiles.h"
#include "platform/Result.h"

namespace Assets::Scripts {

class UserController;
class TimeController;
class SessionDataController;
class IosSupportController;
class ProjectConfigController;

// The diagnostic log a player can send to support. Lines are cached in memory and appended to
// "support.log" in the data folder at quiet moments (focus loss, quit, 0.4 s after each scene load but
// the first); after each append the file is trimmed to its newest 22,000 lines.
class SupportLogController : public engine::Component {
public:
    static constexpr const char* kLogFileName = "support.log";
    static constexpr int kMaxLineCount = 22000;
    // At or below this much free storage the file is deleted before the next append.
    static constexpr double kLowStorageMegabytes = 200.0;
    static constexpr double kSaveDelayAfterSceneLoadSeconds = 0.4;

    // Appends one line: "<UTC date and time> <INFO|ERROR> [<SourceClass>] <message>".
    virtual void Log(std::string_view message, const std::type_info& sourceType, SupportLogType logType);
    void Log(std::string_view message, std::string_view sourceName, SupportLogType logType);

    // Writes the cached lines to the file, then trims it.
    void SaveLog();
    std::filesystem::path GetProgressDataPath() const;
    // Keeps only the newest kMaxLineCount lines of the file.
    void SpliceLogFileIfNecessary();
    void InvokeActionAfterGivenTime(double seconds, std::function<void()> action);

    // The engine's log notification: errors become ERROR lines with their stack trace.
    void ErrorCallback(const std::string& condition, const std::string& stackTrace, engine::LogType type);
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

    // The folder "support.log" lives in; the game's data folder unless set.
    void SetDataFolder(std::filesystem::path folder) { _files = platform::DataFiles(std::move(folder)); }
    const platform::DataFiles& Files() const { return _files; }

    // Lines not yet written to the file.
    const std::string& CachedText() const { return _cache; }

    // "12/27/2026 4:43:49 PM": the general date and time pattern (short date, long time).
    static std::string FormatDateTime(int64_t utcMilliseconds);
    static std::string FormatLine(int64_t utcMilliseconds, SupportLogType logType,
                                  std::string_view sourceName, std::string_view message);

protected:
    // Free space of the storage that holds the data folder, in megabytes.
    virtual platform::Result<int64_t> FreeSpaceMegabytes() const { return _files.FreeSpaceMegabytes(); }

    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    engine::Routine InvokeAfter(double seconds, std::function<void()> action);

    platform::DataFiles _files{platform::DefaultDataFolder()};
    std::string _cache;
    int _sceneLoadCount = 0;

    engine::Handle<UserController> _userController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<SessionDataController> _sessionDataController;
    engine::Handle<IosSupportController> _iosSupportController;
    engine::Handle<ProjectConfigController> _projectConfigController;

    engine::Subscription _logMessages;
    engine::Subscription _sceneLoaded;
};

} // namespace Assets::Scripts
