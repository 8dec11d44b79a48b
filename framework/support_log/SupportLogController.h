#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Console.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "framework/support_log/SupportAttachment.h"
#include "framework/support_log/SupportLogType.h"
#include "framework/support_log/SupportLogWriter.h"
#include "platform/DataFiles.h"
#include "platform/Result.h"

namespace platform {
class PreferenceStore;
class Mailer;
} // namespace platform

namespace Assets::Scripts {

class TimeController;
class SessionDataController;
class ProjectConfigController;

// The diagnostic log a player can send to support. Lines are cached in memory and appended to
// "support.log" in the data folder at quiet moments (focus loss, quit, 0.4 s after each scene load but
// the first); after each append the file is trimmed to its newest 22,000 lines. The file is written on
// a background writer, so a save costs the frame only the hand-over; FlushLog waits for the writer
// (the quit does).
class SupportLogController : public engine::Component {
public:
    static constexpr const char* kLogFileName = "support.log";
    static constexpr int kMaxLineCount = 22000;
    // At or below this much free storage the file is deleted before the next append.
    static constexpr double kLowStorageMegabytes = 200.0;
    static constexpr double kSaveDelayAfterSceneLoadSeconds = 0.4;
    static constexpr const char* kAttachmentFileName = "support64.log";
    // The end of every support mail's tag: "#" + the game id + this.
    static constexpr const char* kSupportTagSuffix = "#p6fp5";
    // Written by the start-up; the attachment's header shows it as the update date and time.
    static constexpr const char* kLastUpdateTimestampKey = "LastUpdateTimestamp";

    // Appends one line: "<UTC date and time> <INFO|ERROR> [<SourceClass>] <message>".
    virtual void Log(std::string_view message, const std::type_info& sourceType, SupportLogType logType);
    void Log(std::string_view message, std::string_view sourceName, SupportLogType logType);

    // Hands the cached lines to the writer, which appends them to the file and trims it.
    void SaveLog();
    // Waits until the writer has written everything handed over, and reports what went wrong.
    void FlushLog();
    std::filesystem::path GetProgressDataPath() const;
    // The writer keeps only the newest kMaxLineCount lines after every append; this waits for it.
    void SpliceLogFileIfNecessary();
    void InvokeActionAfterGivenTime(double seconds, std::function<void()> action);

    // Saves the log, then writes "support64.log": the Base64 of a header describing the device and the
    // player followed by the whole support log; returns its path. It carries no secret: the header holds
    // the device, the backend user id, the tracking status, the update time and the version.
    std::filesystem::path GetBase64ProgressData();
    // The tag that ends every support mail: "#" + the game id + "#p6fp5".
    std::string GetTagString() const;
    // Base64 of the text's UTF-8 bytes.
    static std::string Base64Encode(std::string_view text);
    // The application's preference store, which holds the last update time.
    void UsePreferenceStore(platform::PreferenceStore& store) { _store = &store; }
    // Who the player is and, where the device asks for tracking permission, its status (the name of the
    // status's member), for the attachment's header; the player's and the services' wiring hand them
    // over. Without the first the header shows no id; without the second, or when it answers nothing,
    // the status that the advertising identifier gives.
    void UseUserIdProvider(std::function<std::string()> userId) { _userId = std::move(userId); }
    void UseTrackingStatusProvider(std::function<std::optional<std::string>()> trackingStatus) {
        _trackingStatus = std::move(trackingStatus);
    }

    // Where support mails go, and the device's mail composer that sends them.
    std::string SupportEmailAddress = "support@vorngames.com";
    void UseMailer(platform::Mailer& mailer) { _mailer = &mailer; }
    // Composes a support mail titled `title`: room to write, a rule and the support tag in the body, and
    // the attachment of GetBase64ProgressData. False when there is no mail composer or it failed.
    bool SendMail(const std::string& title);
    // The mail body: eight blank lines, "____________" and the tag (an advertisement error first asks
    // for a picture of the advertisement).
    static std::string SupportMailBody(const std::string& title, const std::string& tag);

    // The engine's log notification: errors become ERROR lines with their stack trace.
    void ErrorCallback(const std::string& condition, const std::string& stackTrace, engine::LogType type);
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

    // The folder "support.log" lives in, the game's data folder; required before the first save.
    void SetDataFolder(std::filesystem::path folder);
    const platform::DataFiles& Files() const;

    // Lines not yet written to the file.
    const std::string& CachedText() const { return _cache; }

    // "12/27/2026 4:43:49 PM": the general date and time pattern (short date, long time).
    static std::string FormatDateTime(int64_t utcMilliseconds);
    static std::string FormatLine(int64_t utcMilliseconds, SupportLogType logType,
                                  std::string_view sourceName, std::string_view message);

protected:
    // Free space of the storage that holds the data folder, in megabytes.
    virtual platform::Result<int64_t> FreeSpaceMegabytes() const { return Files().FreeSpaceMegabytes(); }

    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // The tracking status named in the attachment's header.
    virtual std::string AttachmentTrackingStatus() const;

private:
    SupportAttachmentHeader AttachmentHeader() const;
    engine::Routine InvokeAfter(double seconds, std::function<void()> action);

    SupportLogWriter& Writer() const;
    void ReportWriterWarnings();

    platform::Mailer* _mailer = nullptr;
    std::unique_ptr<SupportLogWriter> _writer;
    std::string _cache;
    int _sceneLoadCount = 0;

    engine::Handle<TimeController> _timeController;
    engine::Handle<SessionDataController> _sessionDataController;
    engine::Handle<ProjectConfigController> _projectConfigController;
    std::function<std::string()> _userId;
    std::function<std::optional<std::string>()> _trackingStatus;
    platform::PreferenceStore* _store = nullptr;

    engine::Subscription _logMessages;
    engine::Subscription _sceneLoaded;
};

} // namespace Assets::Scripts
