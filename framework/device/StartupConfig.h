#pragma once

#include <cstdint>
#include <string>

#include "platform/JsonRecord.h"

namespace Assets::Scripts {

// Settings of the start-up and of the device services it builds (section "StartupConfig").
struct StartupConfig {
    // The host the start-up's connection probe answers from (an IPv4 address); empty: no probe, the
    // start-up goes on as after a probe that got no answer.
    std::string PingAddress;
    std::int32_t PingPort = 53;
    // The store's web page of a package; "{0}" stands for the package name.
    std::string StoreWebPageUrl = "https://play.google.com/store/apps/details?id={0}";
    // What the device's consent form does: whether there is one, and whether the player consents.
    bool ConsentFormAvailable = false;
    bool ConsentFormGivesConsent = false;
    // How the internet's availability is decided: "Probe" (a timed connect to the game server's
    // host), "AlwaysOnline" or "AlwaysOffline".
    std::string NetworkReachability = "Probe";
    RECORD_FIELDS(PingAddress, PingPort, StoreWebPageUrl, ConsentFormAvailable, ConsentFormGivesConsent,
                  NetworkReachability)
};

} // namespace Assets::Scripts
