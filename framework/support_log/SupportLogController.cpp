/*
 * Collects log lines in a memory cache and decides when they go to disk. Log and the console
 * subscription fill the cache; focus loss, quitting, later scene loads and the building of an
 * attachment call SaveLog, which moves the whole cache to the SupportLogWriter as one batch. The
 * writer works on its own thread, so its failures come back as stored warnings that are printed on
 * the next save or flush. SetDataFolder must run before anything that saves, flushes or asks for a
 * path. SendMail ties it together by attaching the freshly written log.
 */
#include "framework/support_log/SupportLogController.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TypeName.h"
#include "framework/registry/ControllerManager.h"
#include "platform/Mailer.h"

namespace Assets::Scripts {

std::string SupportLogController::FormatDateTime(int64_t utcMilliseconds) {
    using namespace std::chrono;
    const sys_time<milliseconds> instant{milliseconds{utcMilliseconds}};
    const sys_days day = floor<days>(instant);
    const year_month_day date{day};
    // Milliseconds are cut off, not rounded: 1,999 gives "1/1/1970 12:00:01 AM".
    const hh_mm_ss<seconds> clock{floor<seconds>(instant - day)};
    const auto hour24 = clock.hours().count();
    const auto hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), static_cast<int>(date.year()), hour12,
                       clock.minutes().count(), clock.seconds().count(), hour24 < 12 ? "AM" : "PM");
}

std::string SupportLogController::FormatLine(int64_t utcMilliseconds, SupportLogType logType,
                                             std::string_view sourceName, std::string_view message) {
    return fmt::format("{} {} [{}] {}\n", FormatDateTime(utcMilliseconds), ToString(logType), sourceName,
                       message);
}

void SupportLogController::Log(std::string_view message, const std::type_info& sourceType,
                               SupportLogType logType) {
    Log(message, engine::ShortTypeName(sourceType), logType);
}

void SupportLogController::Log(std::string_view message, std::string_view sourceName,
                               SupportLogType logType) {
    // The time is taken here, when the line is logged, so a late save does not shift it. Nothing
    // touches the disk until SaveLog.
    _cache += FormatLine(GetTime().UtcNowMilliseconds(), logType, sourceName, message);
}

void SupportLogController::Start() {
    // Without a registry the handles stay unset, and the attachment code uses its fallbacks.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _timeController = registry->TimeController;
        _sessionDataController = registry->SessionDataController;
        _projectConfigController = registry->ProjectConfigController;
    }
    // Both callbacks capture this, so OnDestroy resets the subscriptions before the component goes
    // away.
    _logMessages = engine::Console::OnLogMessageReceived().Subscribe(
        [this](const std::string& condition, const std::string& stackTrace, engine::LogType type) {
            ErrorCallback(condition, stackTrace, type);
        });
    _sceneLoaded = GetRuntime().Scenes().SceneLoaded.Subscribe(
        [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(std::move(scene), mode); });
}

void SupportLogController::OnDestroy() {
    _logMessages.Reset();
    _sceneLoaded.Reset();
}

void SupportLogController::ErrorCallback(const std::string& condition, const std::string& stackTrace,
                                         engine::LogType type) {
    // Only errors are kept, so the warnings this class prints about failed saves do not come back
    // as new log lines.
    if (type != engine::LogType::Error) {
        return;
    }
    Log(condition + "\n" + stackTrace, typeid(SupportLogController), SupportLogType::ERROR);
}

void SupportLogController::OnSceneLoaded(engine::Scene /*scene*/, engine::LoadSceneMode /*mode*/) {
    ++_sceneLoadCount;
    // The first load is only counted. Each later one starts its own delayed save, so two quick
    // loads lead to two saves; the second returns early if nothing was cached in between and
    // storage is not low.
    if (_sceneLoadCount >= 2) {
        InvokeActionAfterGivenTime(kSaveDelayAfterSceneLoadSeconds, [this] { SaveLog(); });
    }
}

void SupportLogController::OnApplicationFocus(bool focused) {
    if (!focused) {
        SaveLog();
    }
}

// Lines still cached when the application quits would otherwise be lost.
void SupportLogController::OnApplicationQuit() {
    SaveLog();
    FlushLog();
}

void SupportLogController::SetDataFolder(std::filesystem::path folder) {
    // Calling this again replaces the writer, and the old one's destructor blocks until its queue
    // is worked off.
    _writer = std::make_unique<SupportLogWriter>(platform::DataFiles(std::move(folder)), kLogFileName,
                                                 static_cast<std::size_t>(kMaxLineCount));
}

SupportLogWriter& SupportLogController::Writer() const {
    if (_writer == nullptr) {
        throw std::logic_error("SupportLogController: no data folder was handed over");
    }
    return *_writer;
}

const platform::DataFiles& SupportLogController::Files() const {
    return Writer().Files();
}

std::filesystem::path SupportLogController::GetProgressDataPath() const {
    return Files().Folder() / kLogFileName;
}

void SupportLogController::ReportWriterWarnings() {
    // TakeWarnings empties the writer's list, so a warning is printed once, and on the calling
    // thread, not the writer's.
    for (const std::string& warning : Writer().TakeWarnings()) {
        engine::Console::LogWarning(warning);
    }
}

void SupportLogController::FlushLog() {
    Writer().Flush();
    ReportWriterWarnings();
}

void SupportLogController::SaveLog() {
    try {
        // Fetched before the cache is touched: if no folder was set, this throws and the cached
        // lines stay where they are.
        SupportLogWriter& writer = Writer();
        ReportWriterWarnings();
        const platform::Result<int64_t> freeSpace = FreeSpaceMegabytes();
        // A failed reading counts as enough space, so the log is not deleted on a guess. Exactly
        // 200 MB is already low, 201 is not.
        const bool lowStorage = freeSpace && static_cast<double>(freeSpace.Value()) <= kLowStorageMegabytes;
        // With low storage even an empty cache is submitted, because the batch still carries the
        // order to delete the file.
        if (_cache.empty() && !lowStorage) {
            return;
        }
        // exchange leaves an empty cache behind, so no line is handed over twice.
        writer.Submit(std::exchange(_cache, {}), lowStorage);
    } catch (const std::logic_error&) {
        throw; // a wiring error shows
    } catch (const std::exception&) {
        engine::Console::LogWarning("Can't save support log!");
    }
}

void SupportLogController::SpliceLogFileIfNecessary() {
    FlushLog();
}

void SupportLogController::InvokeActionAfterGivenTime(double seconds, std::function<void()> action) {
    StartRoutine(InvokeAfter(seconds, std::move(action)));
}

// The parameters are taken by value so that the coroutine holds its own copy of the action across
// the wait.
engine::Routine SupportLogController::InvokeAfter(double seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    if (action) {
        action();
    }
}

} // namespace Assets::Scripts

namespace Assets::Scripts {

std::string SupportLogController::SupportMailBody(const std::string& title, const std::string& tag) {
    const std::string rule = "____________";
    // The title is compared exactly; any other wording gets the plain body.
    if (title == "Advertisement Error") {
        return "PLEASE ATTACH A VISUAL OF THE ADVERTISEMENT CLIP/VIDEO" + std::string(7, '\n') + rule + "\n" +
               tag;
    }
    return std::string(8, '\n') + rule + "\n" + tag;
}

bool SupportLogController::SendMail(const std::string& title) {
    if (_mailer == nullptr) {
        Log("SendMail -> no mail composer on this device", typeid(SupportLogController),
            SupportLogType::ERROR);
        return false;
    }
    platform::MailMessage mail;
    mail.to = SupportEmailAddress;
    mail.subject = title;
    mail.body = SupportMailBody(title, GetTagString());
    // This blocks until the log writer is idle, so the mail carries every line cached so far.
    mail.attachment = GetBase64ProgressData();
    return _mailer->Send(mail).has_value();
}

} // namespace Assets::Scripts
