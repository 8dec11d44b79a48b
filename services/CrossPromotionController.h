#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace Assets::Scripts {

enum class CrossPromotionTypes { Interstitial = 0, Rewarded = 1 };

// Plays the promotion video of another of our games in place of one interstitial a day: with the
// remote value "cross_promotion_show_interstitial_ab" at n > 0, the n-th interstitial of the local day
// is the video. It reports itself to the advertisement controller as that interstitial.
class CrossPromotionController : public engine::Component {
public:
    static constexpr const char* kShowInterstitialKey = "cross_promotion_show_interstitial_ab";

    engine::Event<CrossPromotionTypes> OnCrossPromotionVideoOpened;
    engine::Event<CrossPromotionTypes> OnCrossPromotionVideoClosed;

    // The video is switched on: the configuration enables it and the remote value is above 0. Set
    // after every remote fetch.
    bool ShouldShowCrossPromotionVideo = false;
    bool IsCrossPromotionShowing = false;

    // Whether the video is due as this interstitial of the day.
    bool IsCrossPromotionDailyInterstitialLoaded() const;
    void ShowCrossPromotionDailyInterstitial();

    // Re-reads the switch (the remote fetch does it too).
    void UpdateShouldShowCrossPromotionVideo();

protected:
    void Start() override;

private:
    engine::Subscription _remoteConfigFetched;
};

} // namespace Assets::Scripts
