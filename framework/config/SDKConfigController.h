#pragma once

#include "engine/Component.h"
#include "framework/config/SDKConfigs.h"

namespace platform {
class Configuration;
}

namespace Assets::Scripts {

// Holds the switches and keys of the SDKs.
class SDKConfigController : public engine::Component {
public:
    ::Assets::Scripts::AppsFlyerSDKConfig AppsFlyerSDKConfig;
    ::Assets::Scripts::FacebookSDKConfig FacebookSDKConfig;
    ::Assets::Scripts::FirebaseSDKConfig FirebaseSDKConfig;
    ::Assets::Scripts::GameAnalyticsSDKConfig GameAnalyticsSDKConfig;
    ::Assets::Scripts::MaxSDKConfig MaxSDKConfig;
    ::Assets::Scripts::OneSignalSDKConfig OneSignalSDKConfig;

    // Reads each record from its section of the shipped configuration; a section that is missing or
    // unreadable is reported on the console and leaves that record at its defaults.
    void LoadFrom(const platform::Configuration& configuration);
};

} // namespace Assets::Scripts
