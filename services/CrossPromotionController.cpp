/*
 * Shows the game's own full-screen video promotion in place of one of the day's interstitial ads.
 * When the daily count matches the configured slot, showing it mutes the sound, hides the banner
 * and prepares the clip. The player's callbacks then start playback and later switch to an end
 * card and open the store. Closing undoes the mute, the banner change and the views, then tells
 * listeners. IsCrossPromotionShowing guards the whole sequence, and a single reveal routine times
 * the buttons of whichever stage is on screen. The views must be built before the first show.
 */
#include "services/CrossPromotionController.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PopupController.h"
#include "platform/UrlOpener.h"
#include "platform/VideoPlayer.h"
#include "player/NetworkController.h"
#include "player/UserController.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"
#include "services/AppsFlyerController.h"
#include "services/CrossPromotionConfigController.h"
#include "services/CrossPromotionPopup.h"

namespace Assets::Scripts {

namespace {

// Looks up a controller through a pointer to its registry field. Null covers both a missing
// registry and an empty handle.
template <class T> T* From(engine::Handle<T> ControllerManager::*field) {
    ControllerManager* registry = ControllerManager::Instance();
    return registry != nullptr ? (registry->*field).Get() : nullptr;
}

// Points into the controller's own record, so use it at once and do not store it.
const CrossPromotionConfig* Config() {
    const CrossPromotionConfigController* config = From(&ControllerManager::CrossPromotionConfigController);
    return config != nullptr ? &config->CrossPromotionConfig : nullptr;
}

bool IsEnabled() {
    const CrossPromotionConfig* config = Config();
    return config != nullptr && config->IsCrossPromotionEnabled;
}

// Gives the position in the day's interstitials that the video takes. Callers read zero or less as
// "no video", which is also the result without a configuration controller.
int ShowInterstitialValue() {
    const ConfigController* config = From(&ControllerManager::ConfigController);
    return config != nullptr ? config->GetIntConfig(CrossPromotionController::kShowInterstitialKey) : 0;
}

constexpr int kVideoSortingOrder = 4500; // above popups, pages and warnings; below the ad placeholder

// Calls the engine only on a real change, so hiding a view that is already hidden does no work.
void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr && object->ActiveSelf() != active) {
        object->SetActive(active);
    }
}

// For a component handle this switches the whole object that owns it, not just the component. An
// empty handle is ignored.
template <class T> void SetActive(const engine::Handle<T>& handle, bool active) {
    if (T* target = handle.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            SetActive(target, active);
        } else {
            SetActive(&target->GetGameObject(), active);
        }
    }
}

} // namespace

// Any value other than Rewarded reads as Interstitial. The text goes into the analytics events.
std::string_view ToString(CrossPromotionTypes type) {
    return type == CrossPromotionTypes::Rewarded ? "Rewarded" : "Interstitial";
}

// Decides whether a promotion may open an address. It must pass the opener's general rule first,
// and then be either a store page or an https address on a listed host.
bool IsCrossPromotionAddressAllowed(std::string_view url, const std::vector<std::string>& allowedHosts) {
    if (!platform::UrlOpener::IsAllowed(url)) {
        return false;
    }
    constexpr std::string_view kStorePage = "market://details?id=";
    // A store link has no web host to compare, so it is accepted without consulting the host list.
    if (url.substr(0, kStorePage.size()) == kStorePage) {
        return true;
    }
    constexpr std::string_view kHttps = "https://";
    if (url.substr(0, kHttps.size()) != kHttps) {
        return false;
    }
    std::string_view rest = url.substr(kHttps.size());
    // The host ends at the first slash, question mark or hash. If there is none, the search gives
    // npos and the whole rest is the host.
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.find('@') != std::string_view::npos || host.find(':') != std::string_view::npos) {
        return false; // no credentials or ports in a promotion's address
    }
    for (const std::string& allowed : allowedHosts) {
        // An empty entry would otherwise match any host that ends with a dot.
        if (allowed.empty()) {
            continue;
        }
        // Accepts the listed host itself or a subdomain. With "game.test" listed, "shop.game.test"
        // has a dot at index 14 - 9 - 1 = 4 and passes, while "mygame.test" has "y" at index 1 and
        // fails. The comparison is case-sensitive.
        if (host == allowed ||
            (host.size() > allowed.size() && host.substr(host.size() - allowed.size()) == allowed &&
             host[host.size() - allowed.size() - 1] == '.')) {
            return true;
        }
    }
    return false;
}

// Keeps plain pointers without owning them. Both services must outlive this controller, since
// OnDestroy still touches the player.
void CrossPromotionController::UseServices(platform::VideoPlayer& player, platform::UrlOpener& urls) {
    _player = &player;
    _urls = &urls;
}

void CrossPromotionController::Start() {
    // The display flag is recomputed each time a remote configuration arrives, because the slot
    // number is read through this same controller.
    if (ConfigController* config = From(&ControllerManager::ConfigController)) {
        _remoteConfigFetched =
            config->OnRemoteConfigFetched.Subscribe([this] { UpdateShouldShowCrossPromotionVideo(); });
    }
    // The level-end popups are ours; the popup queue shows them from these templates.
    if (PopupController* popups = From(&ControllerManager::PopupController)) {
        popups->_crossPromotionType3Popup = CrossPromotionPopupTemplate(3);
        popups->_crossPromotionType4Popup = CrossPromotionPopupTemplate(4);
    }
}

// The player can outlive this component, so the callbacks that capture this are taken off it here.
void CrossPromotionController::OnDestroy() {
    _remoteConfigFetched.Reset();
    _sceneLoaded.Reset();
    if (_player != nullptr) {
        _player->Prepared = nullptr;
        _player->EndReached = nullptr;
    }
    _fadeIn.Kill();
}

void CrossPromotionController::UpdateShouldShowCrossPromotionVideo() {
    ShouldShowCrossPromotionVideo = IsEnabled() && ShowInterstitialValue() > 0;
}

// True only when the player still sees ads, the network is up, ads are initialised and the next
// interstitial of the day is the configured one.
bool CrossPromotionController::IsCrossPromotionDailyInterstitialLoaded() const {
    const UserController* user = From(&ControllerManager::UserController);
    const NetworkController* network = From(&ControllerManager::NetworkController);
    const AdvertisementController* ads = From(&ControllerManager::AdvertisementController);
    if (user == nullptr || user->GetIsAdsRemoved()) {
        return false;
    }
    if (network == nullptr || !network->IsNetworkConnectionAvailable()) {
        return false;
    }
    // The switch is read again although the flag already includes it, as the flag is refreshed
    // only when a remote configuration arrives.
    if (ads == nullptr || !ads->IsMAXInitialized() || !ShouldShowCrossPromotionVideo || !IsEnabled()) {
        return false;
    }
    const int due = ShowInterstitialValue();
    // With a slot of 3, this holds only while today's count is 2. It is an equality, so once the
    // count moves past 2 the video is not offered again that day.
    return due > 0 && due == user->GetInterstitialShowCountPerDay() + 1;
}

bool CrossPromotionController::IsEndCardShown() const {
    const engine::GameObject* card = _endCard.Get();
    return card != nullptr && card->ActiveSelf();
}

// Puts the views back to their hidden starting state. It runs before each show and after each
// close, so a show never starts with leftovers from the previous one.
void CrossPromotionController::ResetViews() {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(0.0f);
    }
    SetActive(_canvasParent, false);
    SetActive(_videoImage, false);
    SetActive(_skipButton, false);
    SetActive(_closeButton, false);
    SetActive(_progressBar, false);
    SetActive(_videoGetButton, false);
    SetActive(_endCardGetButton, false);
    SetActive(_endCard, false);
    // Reveal fades from the current alpha up to 1, so the buttons must be transparent again or
    // they would appear at once.
    for (engine::Button* button :
         {_skipButton.Get(), _closeButton.Get(), _videoGetButton.Get(), _endCardGetButton.Get()}) {
        if (button != nullptr) {
            if (auto* image = button->GetComponent<engine::Graphic>()) {
                image->SetAlpha(0.0f);
            }
        }
    }
    if (engine::Image* fill = _progressFill.Get()) {
        fill->SetFillAmount(0.0f);
    }
}

void CrossPromotionController::ShowCrossPromotionDailyInterstitial() {
    if (!IsCrossPromotionDailyInterstitialLoaded() || IsCrossPromotionShowing) {
        return;
    }
    // Set before the events below, so a listener that asks for another show during them is turned
    // away.
    IsCrossPromotionShowing = true;
    ResetViews();
    AdvertisementController* ads = From(&ControllerManager::AdvertisementController);
    // Read before HideBanner is called, so that closing knows whether to bring the banner back.
    _previousBannerStatus = ads != nullptr && ads->IsBannerShown;
    _currentCrossPromotionType = CrossPromotionTypes::Interstitial;
    OnCrossPromotionVideoOpened.Invoke(_currentCrossPromotionType);
    if (AnalyticsController* analytics = From(&ControllerManager::AnalyticsController)) {
        analytics->SendCrossPromoShowedEvent(std::string(ToString(_currentCrossPromotionType)));
    }
    if (AppsFlyerController* attribution = From(&ControllerManager::AppsFlyerController)) {
        attribution->RecordCrossPromoteImpressionViaRequest();
    }
    if (ads != nullptr) {
        ads->HideBanner();
        ads->TriggerOnInterstitialAdOpened();
    }
    // The volume is saved before muting, and CloseVideo restores this value.
    _volumeBeforeAd = engine::AudioListener::Volume(GetRuntime());
    engine::AudioListener::SetVolume(GetRuntime(), 0.0f);

    SetActive(_canvasParent, true);
    SetActive(_progressBar, true);
    // Follows scene changes while the video is open, since closing over the menu scene must not
    // bring the banner back.
    _sceneLoaded = GetRuntime().Scenes().SceneLoaded.Subscribe(
        [this](const engine::Scene& scene, engine::LoadSceneMode) {
            _isMenuSceneOpen = std::string_view(scene.name) == "MenuScene";
        });
    if (_player != nullptr) {
        // Both callbacks are set before the clip is loaded, so no signal is missed. The life token
        // makes them do nothing once this controller is gone.
        _player->Prepared = [this, life = LifeToken()] {
            if (!life.expired()) {
                OnVideoPrepared();
            }
        };
        _player->EndReached = [this, life = LifeToken()] {
            if (!life.expired()) {
                OnVideoEnded();
            }
        };
        if (_player->LoadClip(std::string(kVideosFolder) + "/" + kVideoName)) {
            // Playback does not start here; it waits for the Prepared callback, which runs
            // OnVideoPrepared.
            _player->SetFrameToStart();
            _player->Prepare();
        }
    }
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (group != nullptr) {
        // Ends an earlier fade first, so that two tweens do not write the same alpha.
        _fadeIn.Kill();
        // Runs on unscaled time, so the fade also works while the game is paused. The link ends
        // the tween with this object, because its lambdas hold a raw pointer to the group.
        _fadeIn = GetRuntime()
                      .Tweens()
                      .CreateSequence()
                      .Append(GetRuntime()
                                  .Tweens()
                                  .To<float>([group] { return group->Alpha(); },
                                             [group](float a) { group->SetAlpha(a); }, 1.0f, kFadeInSeconds)
                                  .SetEase(engine::Ease::OutQuad))
                      .SetTimeMode(engine::TimeMode::Unscaled)
                      .SetLink(GetGameObject().LifeToken());
    }
}

// Runs only from the player's callback, so the player pointer is set here. The skip delay starts
// now and not at opening, so loading time does not use it up.
void CrossPromotionController::OnVideoPrepared() {
    SetActive(_videoImage, true);
    _player->Play();
    if (_currentCrossPromotionType == CrossPromotionTypes::Interstitial) {
        StopRoutine(_revealRoutine);
        _revealRoutine = StartRoutine(RevealAfter(kSkipAfterSeconds, false));
    }
}

// Waits, then shows one pair of buttons: close and get for the end card, skip and get during the
// video. Callers stop the previous routine first, so only one pair is ever pending.
engine::Routine CrossPromotionController::RevealAfter(double seconds, bool endCard) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (endCard) {
        // The objects are switched on while their images are still transparent, and the fades then
        // bring them in.
        SetActive(_closeButton, true);
        SetActive(_endCardGetButton, true);
        Reveal(_closeButton.Get());
        Reveal(_endCardGetButton.Get());
    } else {
        SetActive(_skipButton, true);
        SetActive(_videoGetButton, true);
        Reveal(_skipButton.Get());
        Reveal(_videoGetButton.Get());
    }
}

// Fades a button in over the reveal time, on real time.
void CrossPromotionController::Reveal(engine::Button* button) {
    engine::Graphic* image = button != nullptr ? button->GetComponent<engine::Graphic>() : nullptr;
    // Without an image there is nothing to fade, and the button simply stays active.
    if (image == nullptr) {
        return;
    }
    GetRuntime()
        .Tweens()
        .To<float>([image] { return image->GetColor().a; }, [image](float a) { image->SetAlpha(a); }, 1.0f,
                   kRevealSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetTimeMode(engine::TimeMode::Unscaled)
        .SetLink(button->GetGameObject().LifeToken());
}

void CrossPromotionController::Update() {
    if (!IsCrossPromotionShowing) {
        return;
    }
    engine::Stage* stage = engine::Stage::Of(GetRuntime());
    const engine::Button* close = _closeButton.Get();
    // Escape works only once the end card's close button is visible, so the key cannot cut the
    // video or the closing delay short.
    if (stage != nullptr && close != nullptr && close->GetGameObject().ActiveInHierarchy() &&
        stage->GetInput().GetKeyDown(engine::KeyCode::Escape)) {
        CloseVideo();
        // CloseVideo has just emptied the progress bar, so the code below must not move it again.
        return;
    }
    engine::Image* fill = _progressFill.Get();
    // A length of zero, as before a clip is ready, would make the division below meaningless.
    if (fill != nullptr && _player != nullptr && _player->Length() > 0.0 &&
        _player->Time() <= _player->Length()) {
        const float target = static_cast<float>(_player->Time() / _player->Length());
        // Moves the bar part of the way to its target each frame. With a fixed step of 0.02 s the
        // share is 0.4, so from 0 towards 0.5 it goes to 0.2 and then 0.32. The upper limit of 1
        // prevents overshooting.
        const float step =
            std::clamp(static_cast<float>(GetRuntime().GetTime().FixedDeltaTime()) * 20.0f, 0.0f, 1.0f);
        fill->SetFillAmount(fill->FillAmount() + (target - fill->FillAmount()) * step);
    }
}

// Runs at the end of the video and again when the end card is closed, so the player must accept
// these calls twice in a row.
void CrossPromotionController::StopVideo() {
    if (_player == nullptr) {
        return;
    }
    _player->Stop();
    _player->SetFrameToStart();
    _player->ReleaseTargetTexture();
    _player->UnloadClip();
}

// Reached from the player's end signal and from the skip button. The check for the end card lets
// only the first of them through, so the store is not opened twice.
void CrossPromotionController::OnVideoEnded() {
    if (!IsCrossPromotionShowing || IsEndCardShown()) {
        return;
    }
    StopVideo();
    // A skip button still waiting to appear would otherwise show up over the end card.
    StopRoutine(_revealRoutine);
    SetActive(_videoImage, false);
    SetActive(_skipButton, false);
    SetActive(_progressBar, false);
    SetActive(_videoGetButton, false);
    // Shown before the store opens, so a second end signal during that call already finds the card
    // and returns.
    SetActive(_endCard, true);
    OpenStore();
    // No store view answers on this device, so the end card becomes closable on its own.
    _revealRoutine = StartRoutine(RevealAfter(kEndCardCloseAfterSeconds, true));
}

// Skipping leads to the same end card and store opening as watching to the end.
void CrossPromotionController::OnSkipButtonClicked() {
    OnVideoEnded();
}

// Only a tap reports a click; the automatic opening at the end of the video calls OpenStore
// directly and is not counted.
void CrossPromotionController::OnGetButtonClicked() {
    if (AnalyticsController* analytics = From(&ControllerManager::AnalyticsController)) {
        analytics->SendCrossPromoClickedEvent(std::string(ToString(_currentCrossPromotionType)));
    }
    OpenStore();
}

void CrossPromotionController::OpenStore() {
    if (_currentCrossPromotionType != CrossPromotionTypes::Interstitial) {
        return;
    }
    // The attribution request goes out independently of the address check below, and its result is
    // not awaited.
    if (AppsFlyerController* attribution = From(&ControllerManager::AppsFlyerController)) {
        attribution->AttributeAndOpenStoreViaRequest();
    }
    const CrossPromotionConfig* config = Config();
    if (config == nullptr) {
        return;
    }
    OpenAddressIfAllowed(config->CrossPromotionInterstitialAndroidUrl);
}

// Returns false when the address is refused or a service is absent, and otherwise what the opener
// reports.
bool CrossPromotionController::OpenAddressIfAllowed(const std::string& url) {
    // Recorded before the check, so the list also holds addresses that were refused.
    _openedAddresses.push_back(url);
    const CrossPromotionConfig* config = Config();
    if (_urls == nullptr || config == nullptr ||
        !IsCrossPromotionAddressAllowed(url, config->CrossPromotionAllowedHosts)) {
        return false;
    }
    return _urls->Open(url);
}

// Takes the answer as text in either spelling and ignores anything else. "true" only restarts the
// closing delay, while "false" also opens the store address first.
void CrossPromotionController::OnShowNativeAppStoreEndCardCallback(const std::string& text) {
    if (text != "true" && text != "false" && text != "True" && text != "False") {
        return;
    }
    if (text == "false" || text == "False") {
        OpenStore();
    }
    // Replaces a pending reveal, so the delay counts from this answer.
    StopRoutine(_revealRoutine);
    _revealRoutine = StartRoutine(RevealAfter(kEndCardCloseAfterSeconds, true));
}

// Only a negative answer acts, by falling back to the store address.
void CrossPromotionController::OnShowNativeAppStoreClickCallback(const std::string& text) {
    if (text == "false" || text == "False") {
        OpenStore();
    }
}

void CrossPromotionController::OnCloseButtonClicked() {
    CloseVideo();
}

// The first call does the work and clears the flag, so a repeated close returns early and the
// closed events fire once per show.
void CrossPromotionController::CloseVideo() {
    if (!IsCrossPromotionShowing) {
        return;
    }
    _sceneLoaded.Reset();
    if (_player != nullptr) {
        // Detached before the player is stopped, so that stopping cannot start the end-card step.
        _player->Prepared = nullptr;
        _player->EndReached = nullptr;
    }
    IsCrossPromotionShowing = false;
    engine::AudioListener::SetVolume(GetRuntime(), _volumeBeforeAd);
    StopVideo();
    StopRoutine(_revealRoutine);
    _fadeIn.Kill();
    ResetViews();
    AdvertisementController* ads = From(&ControllerManager::AdvertisementController);
    if (ads != nullptr) {
        // The closing event matches the kind of ad that was shown, so code waiting for that kind
        // can continue.
        if (_currentCrossPromotionType == CrossPromotionTypes::Rewarded) {
            ads->TriggerOnRewardedAdClosed();
        } else {
            ads->TriggerOnInterstitialAdClosed();
        }
        // The banner returns only if it was visible before the video and the menu scene is not the
        // one open now.
        if (_previousBannerStatus && !_isMenuSceneOpen) {
            ads->ShowBanner();
        }
    }
    // Comes last, so listeners find the sound, views and banner already restored and may start
    // another show.
    OnCrossPromotionVideoClosed.Invoke(_currentCrossPromotionType);
}

// Builds the whole view tree in code and stores its parts in the controller. The canvas hangs
// under the controller's own object, so the raw pointer captured by the buttons does not outlive
// its target.
void BuildCrossPromotionVideoViews(CrossPromotionController& controller) {
    Ui::ScreenCanvas screen =
        Ui::MakeScreenCanvas("CrossPromotionCanvas", kVideoSortingOrder, &controller.GetGameObject());
    engine::GameObject& area = screen.safeArea->GetGameObject();
    engine::GameObject& parent = Ui::Node(area, "CrossPromotionVideo", Ui::Place::Fill());
    auto& group = parent.AddComponent<engine::CanvasGroup>();
    Ui::Overlay(parent);
    Ui::Panel(parent, Ui::Place::Fill(), Ui::PanelStyle::Page());
    CrossPromotionController* self = &controller;

    engine::GameObject& video = Ui::Node(parent, "VideoImage", Ui::Place::Center({1000, 1400}, {0, 60}));
    auto& screenPanel = Ui::Panel(video, Ui::Place::Fill(), Ui::PanelStyle::Inset());
    Ui::Icon(screenPanel.GetGameObject(), Ui::Place::Center({260, 260}, {0, 120}), engine::IconShape::Star,
             Ui::Palette::Star);
    Ui::Text(screenPanel.GetGameObject(), Ui::Place::Center({860, 300}, {0, -180}),
             "Our new game is waiting for you.", Ui::TextStyle::Heading());

    engine::GameObject& progress = Ui::Node(parent, "ProgressBar", Ui::Place::Bottom({1000, 24}, 200));
    Ui::Panel(progress, Ui::Place::Fill(), Ui::PanelStyle::Inset());
    auto& fill = Ui::Icon(progress, Ui::Place::Fill(), engine::IconShape::Star, Ui::Palette::Gold);
    // Takes away the star picture, leaving a plain area that the fill amount can uncover as a
    // progress bar.
    fill.SetImageSprite(std::nullopt);
    fill.SetImageType(engine::Image::Type::Filled);
    fill.SetFillAmount(0.0f);

    auto& skip = Ui::TextButton(parent, Ui::Place::TopRight({260, 120}, {40, 40}), "Skip",
                                Ui::ButtonStyle::Secondary, [self] { self->OnSkipButtonClicked(); });
    // Shares its handler with the end card's button, so a tap on either one is reported and opens
    // the store alike.
    auto& videoGet = Ui::TextButton(parent, Ui::Place::Bottom({420, 150}, 20), "Get it",
                                    Ui::ButtonStyle::Primary, [self] { self->OnGetButtonClicked(); });

    engine::GameObject& card = Ui::Node(parent, "EndCard", Ui::Place::Fill());
    auto& cardBox = Ui::Dialog(card, {900, 1000}, "Play it now");
    Ui::Icon(cardBox.GetGameObject(), Ui::Place::Center({240, 240}, {0, 160}), engine::IconShape::Star,
             Ui::Palette::Star);
    Ui::Text(cardBox.GetGameObject(), Ui::Place::Center({780, 200}, {0, -60}),
             "Get our new game from the store.", Ui::TextStyle::Muted());
    auto& cardGet = Ui::TextButton(cardBox.GetGameObject(), Ui::Place::Bottom({520, 160}, 70), "Get it",
                                   Ui::ButtonStyle::Gold, [self] { self->OnGetButtonClicked(); });
    auto& close = Ui::CloseButton(cardBox.GetGameObject(), [self] { self->OnCloseButtonClicked(); });

    controller._canvasParent = parent;
    controller._canvasGroup = &group;
    controller._videoImage = video;
    controller._progressBar = progress;
    controller._progressFill = &fill;
    controller._skipButton = &skip;
    controller._videoGetButton = &videoGet;
    controller._endCard = card;
    controller._endCardGetButton = &cardGet;
    controller._closeButton = &close;
    // Hides everything until a show. The children are still active underneath, and ResetViews
    // switches them off before this parent is turned on.
    parent.SetActive(false);
}

} // namespace Assets::Scripts
