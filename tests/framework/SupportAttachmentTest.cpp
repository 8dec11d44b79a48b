/*
 * Checks two text builders of the support attachment: the tracking status derived from an
 * advertising identifier, and the header's long English date and 12-hour time.
 */
#include "framework/support_log/SupportAttachment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace Assets::Scripts;

// 2026-12-27 16:43:49 UTC, a Sunday.
constexpr int64_t kNow = 1'798'389'829;

TEST(SupportAttachment, TrackingStatusWithoutAPermissionFlowFollowsTheAdvertisingIdentifier) {
    EXPECT_EQ(TrackingStatusFromAdvertisingId(""), "NotDetermined");
    EXPECT_EQ(TrackingStatusFromAdvertisingId("00000000-0000-0000-0000-000000000000"), "NotDetermined");
    EXPECT_EQ(TrackingStatusFromAdvertisingId("38400000-8cf0-11bd-b23e-10b96e40000d"), "Authorized");
}

TEST(SupportAttachment, LongDatesAndTimesOfTheGamesCulture) {
    SupportAttachmentHeader header;
    const struct {
        int64_t seconds;
        const char* date;
        const char* time;
    } cases[] = {
        {0, "Thursday, January 1, 1970", "12:00:00 AM"},
        {kNow, "Sunday, December 27, 2026", "4:43:49 PM"},
        {4'102'444'800 + 12 * 3600 + 5, "Friday, January 1, 2100", "12:00:05 PM"},
    };
    // The cases cover both ends of the 12-hour clock: midnight reads 12 AM and five seconds past
    // noon reads 12:00:05 PM. The last one lies beyond the range of 32-bit signed seconds.
    for (const auto& c : cases) {
        header.LastUpdateUtcSeconds = c.seconds;
        const std::string text = FormatSupportAttachmentHeader(header);
        // The line break is part of the searched text, so nothing may follow the date on its line.
        EXPECT_NE(text.find(std::string("Update Date: ") + c.date + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("Update Time: ") + c.time + "\n"), std::string::npos) << text;
    }
}

} // namespace
