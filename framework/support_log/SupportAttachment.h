#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Assets::Scripts {

// What the support attachment's header tells about the device and the player.
struct SupportAttachmentHeader {
    std::string Model;
    std::string OperatingSystem;
    std::string UserId;
    std::string TrackingStatus; // the tracking status's member name
    int64_t LastUpdateUtcSeconds = 0;
    std::string ApplicationVersion;
};

// "Model: …\n\nOS: …\n\nId: …\n\nATT Status: …\n\nUpdate Date: …\n\nUpdate Time: …\n\nVersion:
// …\n\n________\n", the update time as a long date ("Sunday, December 27, 2026") and a long time ("4:43:49
// PM").
std::string FormatSupportAttachmentHeader(const SupportAttachmentHeader& header);

// The tracking status named in the header when the platform has no tracking-permission flow: an
// advertising identifier that is set (and not all zeros) counts as authorised.
std::string_view TrackingStatusFromAdvertisingId(std::string_view advertisingIdentifier);

} // namespace Assets::Scripts
