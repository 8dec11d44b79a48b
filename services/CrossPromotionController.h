#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace platform {
class UrlOpener;
class VideoPlayer;
} // namespace platform

namespace Assets::Scripts {

enum class CrossPromotionTypes { Interstitial = 0, Rewarded = 1 };

std::string_view ToString(CrossPromotionTypes type);

// Whether a promotion may send the player to `url`: a store page ("market://details?id=...") or an
// https address on one of `allowedHosts` (exactly, or a subdomain of one).
bool IsCrossPromotionAddressAllowed(std::string_view url, const std::vector<std::string>& allowedHosts);

// Plays the promotion video of another of our games in place of one interstitial a day: with the
// remote value "cross_promotion_show_interstitial_ab" at n > 0, the n-th interstitial of the local day
// is the video. It reports itself to the advertisement controller as that interstitial, so callbacks,
// spacing and the day's count go on as for any other.
//
// On screen: the clip with its progress bar; after 5 s a skip button and a get button; at the end (or
// on skip) the end card, which opens the promoted game's store page and, 2 s later, shows its own get
// button and the close button. The back key closes it once the close button is there. The sound is
// muted while it plays and the banner comes back afterwards when it was shown before.
class CrossPromotionController : public engine::Component {
public:
    static constexpr const char* kShowInterstitialKey = "cross_promotion_show_interstitial_ab";
    static constexpr const char* kVideosFolder = "CrossPromotion/Videos";
    static constexpr const char* kVideoName = "quintara-cross-promotion-video";
    static constexpr double kSkipAfterSeconds = 5.0;
    static constexpr double kEndCardCloseAfterSeconds = 2.0;
    static constexpr float kRevealSeconds = 0.32f;
    static constexpr float kFadeInSeconds = 0.24f;

    engine::Event<CrossPromotionTypes> OnCrossPromotionVideoOpened;
    engine::Event<CrossPromotionTypes> OnCrossPromotionVideoClosed;

    // The video is switched on: the configuration enables it and the remote value is above 0. Set
    // after every remote fetch.
    bool ShouldShowCrossPromotionVideo = false;
    bool IsCrossPromotionShowing = false;

    // Views, wired by the builder.
    engine::Handle<engine::GameObject> _canvasParent;
    engine::Handle<engine::CanvasGroup> _canvasGroup;
    engine::Handle<engine::GameObject> _videoImage;
    engine::Handle<engine::GameObject> _progressBar;
    engine::Handle<engine::Image> _progressFill;
    engine::Handle<engine::Button> _skipButton;
    engine::Handle<engine::Button> _closeButton;
    engine::Handle<engine::Button> _videoGetButton;
    engine::Handle<engine::Button> _endCardGetButton;
    engine::Handle<engine::GameObject> _endCard;

    void UseServices(platform::VideoPlayer& player, platform::UrlOpener& urls);

    // Whether the video is due as this interstitial of the day.
    bool IsCrossPromotionDailyInterstitialLoaded() const;
    void ShowCrossPromotionDailyInterstitial();
    // Re-reads the switch (the remote fetch does it too).
    void UpdateShouldShowCrossPromotionVideo();

    void OnSkipButtonClicked();
    void OnGetButtonClicked();
    void OnCloseButtonClicked();
    // Answers of a store view shown over the end card ("true" / "false"); the desktop has none.
    void OnShowNativeAppStoreEndCardCallback(const std::string& text);
    void OnShowNativeAppStoreClickCallback(const std::string& text);

    // Opens a promotion's address when it is a store page or an https address on the configured hosts;
    // every asked address is kept in OpenedAddresses, refused ones too.
    bool OpenAddressIfAllowed(const std::string& url);

    bool IsEndCardShown() const;
    // The store pages the promotion asked to open, in order (refused ones included).
    const std::vector<std::string>& OpenedAddresses() const { return _openedAddresses; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ResetViews();
    void OnVideoPrepared();
    void OnVideoEnded();
    void StopVideo();
    void OpenStore();
    void CloseVideo();
    void RevealEndCardButtons();
    engine::Routine RevealAfter(double seconds, bool endCard);
    void Reveal(engine::Button* button);

    platform::VideoPlayer* _player = nullptr;
    platform::UrlOpener* _urls = nullptr;
    CrossPromotionTypes _currentCrossPromotionType = CrossPromotionTypes::Interstitial;
    bool _previousBannerStatus = false;
    bool _isMenuSceneOpen = false;
    float _volumeBeforeAd = 1.0f;
    std::vector<std::string> _openedAddresses;
    engine::Subscription _remoteConfigFetched;
    engine::Subscription _sceneLoaded;
    engine::RoutineHandle _revealRoutine;
    engine::Sequence _fadeIn;
};

// Builds the video canvas, above the popups and pages, under the controller's object and wires it in.
void BuildCrossPromotionVideoViews(CrossPromotionController& controller);

} // namespace Assets::Scripts
