/*
 * Builds the file that goes out with a support mail. GetBase64ProgressData first pushes the cached
 * log lines through the background writer and waits for it, then puts a readable header in front
 * of the log text, encodes the whole as Base64 and writes it beside the log. The header is
 * gathered by AttachmentHeader from the device, the optional providers and the preference store,
 * and turned into text by FormatSupportAttachmentHeader. Missing sources are replaced by
 * fallbacks, so a header can be built even when controllers, providers or the store were not
 * handed over.
 */
#include "framework/support_log/SupportAttachment.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/Console.h"
#include "engine/Time.h"
#include "framework/config/ProjectConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/session/SessionDataController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "platform/Crypto.h"
#include "platform/DeviceInfo.h"
#include "platform/PreferenceStore.h"

namespace Assets::Scripts {

namespace {

constexpr const char* kLineBreak = "\n";
constexpr std::string_view kNoAdvertisingIdentifier = "00000000-0000-0000-0000-000000000000";

// The long date and long time of the game's culture (en-US).
std::string LongDate(std::chrono::sys_days day) {
    static constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
    const std::chrono::year_month_day date{day};
    const std::chrono::weekday weekday{day};
    // c_encoding counts Sunday as 0, which matches the order of kDays, while months count from 1
    // and need the minus one.
    return fmt::format("{}, {} {}, {}", kDays[weekday.c_encoding()],
                       kMonths[static_cast<unsigned>(date.month()) - 1], static_cast<unsigned>(date.day()),
                       static_cast<int>(date.year()));
}

std::string LongTime(std::chrono::seconds sinceMidnight) {
    const std::chrono::hh_mm_ss<std::chrono::seconds> clock{sinceMidnight};
    const auto hour24 = clock.hours().count();
    // Maps the 24-hour clock to 12 hours: 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
    const auto hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    return fmt::format("{}:{:02}:{:02} {}", hour12, clock.minutes().count(), clock.seconds().count(),
                       hour24 < 12 ? "AM" : "PM");
}

} // namespace

std::string FormatSupportAttachmentHeader(const SupportAttachmentHeader& header) {
    using namespace std::chrono;
    const sys_seconds instant{seconds{header.LastUpdateUtcSeconds}};
    // floor rounds towards the past, so the rest passed to LongTime stays between 0 and 86,399
    // seconds even for negative input: -1 gives December 31, 1969 and 11:59:59 PM.
    const sys_days day = floor<days>(instant);
    return fmt::format("Model: {1}{0}{0}OS: {2}{0}{0}Id: {3}{0}{0}ATT Status: {4}{0}{0}Update Date: {5}{0}{0}"
                       "Update Time: {6}{0}{0}Version: {7}{0}{0}________{0}",
                       kLineBreak, header.Model, header.OperatingSystem, header.UserId, header.TrackingStatus,
                       LongDate(day), LongTime(instant - day), header.ApplicationVersion);
}

std::string_view TrackingStatusFromAdvertisingId(std::string_view advertisingIdentifier) {
    return !advertisingIdentifier.empty() && advertisingIdentifier != kNoAdvertisingIdentifier
               ? "Authorized"
               : "NotDetermined";
}

// --- The support log's attachment -------------------------------------------------------------------------

std::string SupportLogController::GetTagString() const {
    // Without a project controller the game id is left empty and the tag becomes "##p6fp5".
    const ProjectConfigController* project = _projectConfigController.Get();
    return "#" + (project != nullptr ? project->ProjectConfig.GameId : std::string()) + kSupportTagSuffix;
}

std::string SupportLogController::Base64Encode(std::string_view text) {
    return platform::Base64Encode(
        platform::ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string SupportLogController::AttachmentTrackingStatus() const {
    if (_trackingStatus) {
        // The provider's answer wins; when it answers nothing, control falls through to the
        // advertising identifier below.
        if (std::optional<std::string> status = _trackingStatus())
            return *std::move(status);
    }
    const SessionDataController* session = _sessionDataController.Get();
    return std::string(
        TrackingStatusFromAdvertisingId(session != nullptr ? session->AdvertisingIdentifier() : ""));
}

SupportAttachmentHeader SupportLogController::AttachmentHeader() const {
    const platform::DeviceInfo device = platform::ReadDeviceInfo();
    SupportAttachmentHeader header;
    header.Model = device.Model;
    header.OperatingSystem = device.OperatingSystem;
    header.UserId = _userId ? _userId() : std::string();
    header.TrackingStatus = AttachmentTrackingStatus();
    const TimeController* time = _timeController.Get();
    // Both branches must yield whole seconds, hence the division of the engine clock's
    // milliseconds. The result serves as the update time when there is no store or no saved value.
    const int64_t now =
        time != nullptr ? time->GetClientUTCTimestampInSeconds() : GetTime().UtcNowMilliseconds() / 1000;
    header.LastUpdateUtcSeconds =
        _store != nullptr ? _store->Plain().GetLong(kLastUpdateTimestampKey, now) : now;
    header.ApplicationVersion = device.ApplicationVersion;
    return header;
}

std::filesystem::path SupportLogController::GetBase64ProgressData() {
    // The order matters: SaveLog only queues the cached lines, and FlushLog waits until they are
    // in the file. Reading earlier could miss the newest lines or meet the writer in the middle of
    // its work.
    SaveLog();
    FlushLog();
    platform::DataFiles files = Files();
    std::string text = FormatSupportAttachmentHeader(AttachmentHeader());
    // After a low-storage deletion there may be no log yet: the attachment then carries the header alone.
    if (files.Exists(kLogFileName)) {
        platform::Result<std::string> log = files.ReadAllText(kLogFileName);
        if (log) {
            text += log.Value();
        } else {
            // An unreadable log does not stop the attachment; the header is still sent.
            engine::Console::LogWarning("Can't read support log for the attachment!");
        }
    }
    static_cast<void>(files.Delete(kAttachmentFileName)); // the write below replaces it either way
    if (!files.WriteAllText(kAttachmentFileName, Base64Encode(text))) {
        engine::Console::LogWarning("Can't write support attachment!");
    }
    // The path is returned whether or not the write succeeded; a failure shows only as the console
    // warning.
    return files.Folder() / kAttachmentFileName;
}

} // namespace Assets::Scripts
