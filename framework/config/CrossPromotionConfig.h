#pragma once

#include <string>
#include <vector>

#include "platform/RecordFields.h"

namespace Assets::Scripts {

// The cross-promotion target; the Android address is the store page the promotion opens.
struct CrossPromotionConfig {
    bool IsCrossPromotionEnabled = false;
    std::string CrossPromotionInterstitialIosAppId;
    std::string CrossPromotionInterstitialIosUrl;
    std::string CrossPromotionInterstitialAndroidUrl;
    // The web hosts a promotion may open (store pages are always allowed).
    std::vector<std::string> CrossPromotionAllowedHosts{"play.google.com"};
    RECORD_FIELDS(IsCrossPromotionEnabled, CrossPromotionInterstitialIosAppId,
                  CrossPromotionInterstitialIosUrl, CrossPromotionInterstitialAndroidUrl,
                  CrossPromotionAllowedHosts)
};

struct CrossPromotionConfigJSON {
    bool isCrossPromotionEnabled = false;
    std::string crossPromotionInterstitialIosAppId;
    std::string crossPromotionInterstitialIosUrl;
    std::string crossPromotionInterstitialAndroidUrl;
    RECORD_FIELDS(isCrossPromotionEnabled, crossPromotionInterstitialIosAppId,
                  crossPromotionInterstitialIosUrl, crossPromotionInterstitialAndroidUrl)
};

} // namespace Assets::Scripts
