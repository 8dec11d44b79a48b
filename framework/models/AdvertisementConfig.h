/*
 * Holds the advertisement settings twice, as two plain records of eleven fields that match one for
 * one in type, order and default and differ only in the case of the first letter. A default-built
 * record has its switches off and its numbers at zero. No conversion is done here, so a setting
 * added to one record needs its counterpart in the other to keep the pair aligned.
 */
#pragma once

#include "platform/RecordFields.h"

namespace Assets::VornGames::Common::Scripts {

// When each advertisement format may show.
struct AdvertisementConfig {
    bool ShouldShowBanner = false;
    int MinLevelToShowBanner = 0;
    bool ShouldShowInterstitial = false;
    int MinLevelToShowInterstitial = 0;
    // Interstitials and ad breaks each have two frequencies, a first one and a general one;
    // banners have none, and rewarded video has just its switch.
    int FirstInterstitialShowFrequency = 0;
    int InterstitialShowFrequency = 0;
    bool ShouldShowAdBreak = false;
    int MinLevelToShowAdBreak = 0;
    int FirstAdBreakShowFrequency = 0;
    int AdBreakShowFrequency = 0;
    bool ShouldShowRewardedVideo = false;
    // The list is kept by hand, so a new member has to be named here too.
    RECORD_FIELDS(ShouldShowBanner, MinLevelToShowBanner, ShouldShowInterstitial, MinLevelToShowInterstitial,
                  FirstInterstitialShowFrequency, InterstitialShowFrequency, ShouldShowAdBreak,
                  MinLevelToShowAdBreak, FirstAdBreakShowFrequency, AdBreakShowFrequency,
                  ShouldShowRewardedVideo)
};

struct AdvertisementConfigJSON {
    bool shouldShowBanner = false;
    int minLevelToShowBanner = 0;
    bool shouldShowInterstitial = false;
    int minLevelToShowInterstitial = 0;
    int firstInterstitialShowFrequency = 0;
    int interstitialShowFrequency = 0;
    bool shouldShowAdBreak = false;
    int minLevelToShowAdBreak = 0;
    int firstAdBreakShowFrequency = 0;
    int adBreakShowFrequency = 0;
    bool shouldShowRewardedVideo = false;
    RECORD_FIELDS(shouldShowBanner, minLevelToShowBanner, shouldShowInterstitial, minLevelToShowInterstitial,
                  firstInterstitialShowFrequency, interstitialShowFrequency, shouldShowAdBreak,
                  minLevelToShowAdBreak, firstAdBreakShowFrequency, adBreakShowFrequency,
                  shouldShowRewardedVideo)
};

} // namespace Assets::VornGames::Common::Scripts
