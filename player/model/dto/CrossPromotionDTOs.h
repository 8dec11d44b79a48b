/*
 * Holds promotion settings for a level-end placement and for video and interstitial
 * advertisements. Neither struct has a message base, so there is no salt or return code to check.
 */
#pragma once

// Cross-promotion records read from remote configuration; not server messages.

#include <cstdint>
#include <string>

#include "platform/RecordFields.h"

namespace Assets::Scripts::Model::DTO::CrossPromotion {

// The text of the remote key "cross_promotion_config_level_end".
struct CrossPromotionLevelEndDTO {
    std::string gameId;
    std::string googlePlayURL;
    std::string appStoreURL;
    int minLevelToShow = 0;
    // A plain int, so numbers unknown to the reader are stored as they come.
    int crossPromotionType = 0;
    // False by default, so a text without this key does not ask for a promotion.
    bool shouldShowCrossPromotion = false;
    RECORD_FIELDS(gameId, googlePlayURL, appStoreURL, minLevelToShow, crossPromotionType,
                  shouldShowCrossPromotion)
    bool operator==(const CrossPromotionLevelEndDTO&) const = default;
};

// Four store links cover two stores and two placements. The word order differs between the
// interstitial and rewarded names, and the keys differ with it.
struct CrossPromotionAdvertisementDTO {
    std::string gameId;
    std::string gameTitle;
    std::string videoId;
    std::string videoURL;
    std::string googlePlayInterstitialURL;
    std::string appStoreInterstitialURL;
    std::string googlePlayURLRewardedVideo;
    std::string appStoreURLRewardedVideo;
    int64_t updateTimestamp = 0;
    bool shouldShowCrossPromotionVideo = false;
    RECORD_FIELDS(gameId, gameTitle, videoId, videoURL, googlePlayInterstitialURL, appStoreInterstitialURL,
                  googlePlayURLRewardedVideo, appStoreURLRewardedVideo, updateTimestamp,
                  shouldShowCrossPromotionVideo)
    bool operator==(const CrossPromotionAdvertisementDTO&) const = default;
};

} // namespace Assets::Scripts::Model::DTO::CrossPromotion
