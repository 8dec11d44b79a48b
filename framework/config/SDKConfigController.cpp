/*
 * Fills the controller's six SDK records, each from a section named after its type.
 */
#include "framework/config/SDKConfigController.h"

#include "framework/config/ConfigSection.h"

namespace Assets::Scripts {

void SDKConfigController::LoadFrom(const platform::Configuration& configuration) {
    // Each read stands alone: a section that fails is logged and the ones after it are still read.
    // On a repeated load, a failing section keeps the values read earlier.
    ReadSection(configuration, "AppsFlyerSDKConfig", AppsFlyerSDKConfig);
    ReadSection(configuration, "FacebookSDKConfig", FacebookSDKConfig);
    ReadSection(configuration, "FirebaseSDKConfig", FirebaseSDKConfig);
    ReadSection(configuration, "GameAnalyticsSDKConfig", GameAnalyticsSDKConfig);
    ReadSection(configuration, "MaxSDKConfig", MaxSDKConfig);
    ReadSection(configuration, "OneSignalSDKConfig", OneSignalSDKConfig);
}

} // namespace Assets::Scripts
