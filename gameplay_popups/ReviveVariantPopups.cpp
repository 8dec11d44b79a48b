/*
 * Runs two revive popups that offer a rewarded video and a gold price side by side, and a reward
 * popup whose video multiplier follows a sweeping marker. Each popup keeps the callbacks it finds
 * in the record given to ArrangePopup and runs the one that matches the player's answer. The
 * revive popups can also pack their present state into a new record, so that they can be opened
 * again after the shop. The reward popup fixes its multiplier when the claim is tapped and sets
 * _answered when it pays, after which late taps, video results and ad checks do nothing. The
 * template functions at the end build the objects and fill the handles that these methods read.
 */
#include "gameplay_popups/ReviveVariantPopups.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "gameplay_popups/RewardPopupArgs.h"
#include "live/DailyReviveWithAdController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;
namespace Ui = ::Assets::Scripts::Ui;
using Plugins::Vorn::VornExtensions::VornActionExtension;

namespace {
// An empty handle is skipped, so a popup built without some label still works.
void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.Get())
        l->SetText(text);
}
} // namespace

// ---- Two-button revive popups ----------------------------------------------------------------------

void RevivePopupLevelReviveWithAd::ArrangePopup(const std::shared_ptr<S::PopupArgs>& popupArgs) {
    // The daily popup's record also passes this cast, because its type derives from this one.
    if (auto args = std::dynamic_pointer_cast<RevivePopupLevelReviveWithAdArgs>(popupArgs)) {
        _onReviveWithAd = args->OnReviveWithAd;
        _onReviveWithGold = args->OnReviveWithGold;
        Arrange(*args);
        return;
    }
    // From any other record only the open and close callbacks are used; the rest keeps the
    // defaults of BaseRevivePopupArgs, and the two revive callbacks stay as they were. popupArgs
    // must not be null.
    BaseRevivePopupArgs plain;
    plain.OnPopupOpen = popupArgs->OnPopupOpen;
    plain.OnPopupClose = popupArgs->OnPopupClose;
    Arrange(plain);
}

// Shows both buttons whatever the tier is. The tier's price replaces the placeholder that the
// template put on the gold button.
void RevivePopupLevelReviveWithAd::ArrangeReviveButtons() {
    if (engine::Button* ad = _reviveWithAdButton.button.Get())
        ad->GetGameObject().SetActive(true);
    if (engine::Button* gold = _reviveWithGoldButton.Get())
        gold->GetGameObject().SetActive(true);
    SetGoldBarUIStatus(true);
    SetText(_reviveGoldPriceText, std::to_string(GetReviveGoldPriceByTier()));
}

// Starts the video revive but does not finish it: _onReviveWithAd runs later, when OnRevivedWithAd
// passes it to FinishRevive.
void RevivePopupLevelReviveWithAd::OnReviveWithAdButtonClicked() {
    if (_isPopupAlreadyClosed || !_reviveWithAdButton.IsInteractable())
        return;
    if (S::SupportLogController* log = _supportLogController.Get())
        log->Log("OnReviveWithAdButtonClicked", typeid(*this), S::SupportLogType::INFO);
    PlayClickButtonAudio();
    const S::AdvertisementController* ads = _advertisementController.Get();
    // Only the analytics event depends on a loaded video. StartAdRevive below runs either way, so
    // a tap with no video ready goes on without being counted.
    if (ads != nullptr && ads->IsRewardedVideoLoaded())
        if (S::AnalyticsController* analytics = _analyticsController.Get())
            analytics->RevivePopupReviveClickedEvent();
    StartAdRevive();
}

// The revive callback runs only after PayWithGold reports success. Otherwise the popup has not
// been answered, and the player is sent to the store's gold page instead.
void RevivePopupLevelReviveWithAd::OnReviveWithGoldButtonClicked() {
    if (_isPopupAlreadyClosed)
        return;
    if (S::SupportLogController* log = _supportLogController.Get())
        log->Log("OnReviveWithGoldButtonClicked", typeid(*this), S::SupportLogType::INFO);
    PlayClickButtonAudio();
    if (PayWithGold()) {
        FinishRevive(_onReviveWithGold);
        return;
    }
    ShowStoreGoldPage();
}

// Builds a new record from the popup's present state instead of keeping the one it was opened
// with. FillBaseArgs writes the shared part; the two revive callbacks must be added here, or the
// reopened popup would have nothing to run after a revive.
std::shared_ptr<RevivePopupLevelReviveWithAdArgs> RevivePopupLevelReviveWithAd::CurrentArgs() const {
    auto args = std::make_shared<RevivePopupLevelReviveWithAdArgs>();
    FillBaseArgs(*args);
    args->OnReviveWithAd = _onReviveWithAd;
    args->OnReviveWithGold = _onReviveWithGold;
    return args;
}

// The returned function captures the record and a handle to the queue, not this popup, so it can
// still run after the popup is gone. If the queue is gone too, it does nothing.
std::function<void()> RevivePopupLevelReviveWithAd::ReopenAction() const {
    std::shared_ptr<S::PopupArgs> reopen = CurrentArgs();
    engine::Handle<S::PopupController> popups = _popupController;
    return [reopen, popups] {
        if (S::PopupController* queue = popups.Get())
            queue->ShowRevivePopupLevelReviveWithAd(reopen);
    };
}

// The base Awake runs first. Without a registry the handle stays empty, which ArrangeReviveButtons
// treats as no revives left.
void RevivePopupDailyReviveWithAdAB::Awake() {
    RevivePopupLevelReviveWithAd::Awake();
    if (const S::ControllerManager* registry = S::ControllerManager::Instance())
        _dailyReviveWithAdController = registry->DailyReviveWithAdController;
}

void RevivePopupDailyReviveWithAdAB::SetReviveWithAdRemainingUsageCountText(const std::string& text) {
    SetText(_reviveWithAdRemainingUsageCountText, text);
}

// Adds the badge to the two buttons set up by the base class. With 3 revives left it reads "3" and
// shows; with 1, 0 or no controller the text is still written but the badge is hidden.
void RevivePopupDailyReviveWithAdAB::ArrangeReviveButtons() {
    RevivePopupLevelReviveWithAd::ArrangeReviveButtons();
    const S::DailyReviveWithAdController* daily = _dailyReviveWithAdController.Get();
    const int left = daily != nullptr ? daily->GetDailyReviveWithAdRemainingUsageCount() : 0;
    SetReviveWithAdRemainingUsageCountText(std::to_string(left));
    SetActive(_reviveWithAdRemainingUsageCountBadge, left > 1);
}

std::function<void()> RevivePopupDailyReviveWithAdAB::ReopenAction() const {
    std::shared_ptr<S::PopupArgs> reopen = CurrentArgs();
    // The same record under this popup's own name, so that the shop brings back this popup.
    auto own = std::make_shared<RevivePopupDailyReviveWithAdABArgs>();
    // The downcast holds because CurrentArgs makes exactly this type. The assignment copies the
    // shared part into own, which keeps its daily type, and ArrangePopup accepts that type when
    // the popup returns.
    static_cast<RevivePopupLevelReviveWithAdArgs&>(*own) =
        static_cast<const RevivePopupLevelReviveWithAdArgs&>(*reopen);
    engine::Handle<S::PopupController> popups = _popupController;
    return [own, popups] {
        if (S::PopupController* queue = popups.Get())
            queue->ShowRevivePopupDailyReviveWithAdAB(own);
    };
}

// ---- Sweeping multiplier reward popup --------------------------------------------------------------

float ClaimMultiplierAt(float x) {
    // The tests run from right to left and the first match wins, so their order matters. Each
    // bound belongs to the zone on its left: 300 gives 1.6, 73 gives 2.0 and -75 gives 1.8. The
    // bounds are not quite symmetric and must stay equal to the zones drawn in
    // ScoreRewardPopupGamificationABTemplate, or the marker would pay something other than the
    // label beneath it.
    if (x > 300.0f)
        return 1.4f;
    if (x > 202.0f)
        return 1.6f;
    if (x > 73.0f)
        return 1.8f;
    if (x > -75.0f)
        return 2.0f;
    if (x > -202.0f)
        return 1.8f;
    if (x > -301.0f)
        return 1.6f;
    return 1.4f;
}

// Without a marker the start position is used; its x of 380 lies in the right end zone and gives
// 1.4.
float ScoreRewardPopupGamificationAB::GetAppropriateClaimMultiplierFromIndicatorPosition() const {
    const engine::RectTransform* indicator = _gamificationIndicator.Get();
    return ClaimMultiplierAt(indicator != nullptr ? indicator->AnchoredPosition().x : kIndicatorStart.x);
}

// The sweep's update callback captures this popup, so it is stopped before the base class tears
// down.
void ScoreRewardPopupGamificationAB::OnDestroy() {
    StopGamificationSequence();
    GoldRewardPopup::OnDestroy();
}

// Takes the reward and callbacks from the record, resets the multiplier to 2.0 and starts the
// sweep. A record of another type supplies only the close callback and leaves the earlier amounts
// in place. popupArgs must not be null.
void ScoreRewardPopupGamificationAB::ArrangePopup(const std::shared_ptr<S::PopupArgs>& popupArgs) {
    _onClose = popupArgs->OnPopupClose;
    if (auto args = std::dynamic_pointer_cast<S::ScoreRewardPopupArgs>(popupArgs)) {
        _goldBarUI = args->GoldBarUI;
        _onContinue = args->OnContinue;
        _onClaimX2 = args->OnClaimX2;
        _earnedGoldAmountX1 = args->ScoreRewardProgressReward.GoldRewardAmount;
    }
    // Starting values for a doubled reward: 25 gold gives 50 in total and 25 extra. A tap on the
    // claim button works both out again with the multiplier of that moment.
    _earnedGoldAmountX2 = static_cast<int>(std::ceil(2.0f * static_cast<float>(_earnedGoldAmountX1)));
    _earnedGoldAmountDiff = _earnedGoldAmountX2 - _earnedGoldAmountX1;
    _multiplyAmount = 2.0f;
    if (engine::Button* close = _closeButton.Get())
        close->GetGameObject().SetActive(false);
    if (engine::Button* claim = _multiplyGoldWithAd.button.Get())
        claim->GetGameObject().SetActive(true);
    ShowGoldBarForFlight();
    SetText(_rewardAmountText, "<size=96%>+</size>" + std::to_string(_earnedGoldAmountX1));
    // This text lasts only until the sweep's update reads the marker, which starts in a 1.4 zone.
    // Without a marker there is no sweep, and the claim stays at 2.0.
    SetMultiplyAmountText(_multiplyAmount);
    StartGamificationSequence();
}

// One decimal is always written, so 2.0 reads "x2.0" and the label keeps its length as the zones
// change.
void ScoreRewardPopupGamificationAB::SetMultiplyAmountText(float multiplier) {
    char text[16];
    std::snprintf(text, sizeof text, "x%.1f", static_cast<double>(multiplier));
    SetText(_multiplyAmountText, text);
}

// Starts the marker from the right end again. Any running sweep is stopped first; otherwise two
// sequences would move the same marker.
void ScoreRewardPopupGamificationAB::StartGamificationSequence() {
    StopGamificationSequence();
    engine::RectTransform* indicator = _gamificationIndicator.Get();
    if (indicator == nullptr)
        return;
    indicator->SetAnchoredPosition(kIndicatorStart);
    engine::TweenManager& tweens = GetRuntime().Tweens();
    // Only x is animated; y is read back on each step and so keeps its value.
    auto setX = [indicator](float x) {
        indicator->SetAnchoredPosition({x, indicator->AnchoredPosition().y});
    };
    _gamificationSequence = tweens.CreateSequence();
    // One leg goes from 380 to -380 and the next returns, 0.8 seconds each, so a repeat begins
    // where the last one ended, without a jump. The easing is slow at the ends and fastest in the
    // middle: the marker crosses the 2.0 zone in about 0.1 seconds per leg.
    _gamificationSequence
        .Append(tweens.FromTo<float>(setX, kIndicatorStart.x, -kIndicatorStart.x, kSweepSeconds)
                    .SetEase(engine::Ease::InOutSine))
        .Append(tweens.FromTo<float>(setX, -kIndicatorStart.x, kIndicatorStart.x, kSweepSeconds)
                    .SetEase(engine::Ease::InOutSine))
        .SetLoops(-1)
        .OnUpdate([this] {
            const float multiplier = GetAppropriateClaimMultiplierFromIndicatorPosition();
            // Exact comparison of floats works here because both sides come from the same few
            // constants. The label is rewritten only when the marker enters another zone, and
            // _multiplyAmount is the value a claim will use.
            if (multiplier != _multiplyAmount) {
                _multiplyAmount = multiplier;
                SetMultiplyAmountText(multiplier);
            }
        })
        .SetLink(GetGameObject().LifeToken());
}

// May be called when no sweep is running. _multiplyAmount is left alone, so after a stop it still
// holds the last zone's value, which the claim relies on.
void ScoreRewardPopupGamificationAB::StopGamificationSequence() {
    if (_gamificationSequence.IsAlive())
        _gamificationSequence.Kill(false);
    _gamificationSequence = {};
}

// Switches the three buttons together and fades the video badge along with them. The waiting sign
// is not touched; callers handle it themselves.
void ScoreRewardPopupGamificationAB::SetButtonInteractableStatus(bool status) {
    for (engine::Button* button : {_closeButton.Get(), _continueButton.Get()})
        if (button != nullptr)
            button->SetInteractable(status);
    if (engine::Button* claim = _multiplyGoldWithAd.button.Get())
        claim->SetInteractable(status);
    if (engine::Image* badge = _multiplyGoldWithAd.badge.Get())
        badge->SetColor({1.0f, 1.0f, 1.0f, status ? 1.0f : RewardedAdButton::kWaitingBadgeAlpha});
}

// Takes the plain reward without a video; the close button ends up here too.
void ScoreRewardPopupGamificationAB::OnContinueButtonClicked() {
    if (_answered || _isPopupAlreadyClosed)
        return;
    // Set before anything else, so that a second tap or a late ad check cannot pay again.
    _answered = true;
    PlayClickButtonAudio();
    StopGamificationSequence();
    StopRoutine(_adCheckRoutine);
    // The gold bar is frozen before the callback runs, so whatever _onContinue does to the gold
    // happens with the bar already held. The gold flight comes last.
    SetGoldBarFreezeStatus(true);
    VornActionExtension::SafeInvoke(_onContinue);
    SetButtonInteractableStatus(false);
    CollectGoldToGoldBar(_earnedGoldAmountX1);
}

void ScoreRewardPopupGamificationAB::OnMultiplyGoldWithAdButtonClicked() {
    if (_answered || _isPopupAlreadyClosed || !_multiplyGoldWithAd.IsInteractable())
        return;
    if (S::SupportLogController* log = _supportLogController.Get())
        log->Log("OnScoreRewardGamificationClaimX2Clicked", typeid(*this), S::SupportLogType::INFO);
    PlayClickButtonAudio();
    // The sweep stops before the amounts are worked out, so the multiplier cannot change between
    // the tap and the payment.
    StopGamificationSequence();
    // Rounds up in the player's favour: 7 gold at 1.6 is 11.2, which becomes 12, with 5 extra.
    _earnedGoldAmountX2 =
        static_cast<int>(std::ceil(_multiplyAmount * static_cast<float>(_earnedGoldAmountX1)));
    _earnedGoldAmountDiff = _earnedGoldAmountX2 - _earnedGoldAmountX1;
    // Even 1 gold at the lowest multiplier, 1.4, rounds up to 2 and leaves 1 extra, so this branch
    // is reached only when the reward is zero or less.
    if (_earnedGoldAmountDiff < 1) {
        // Not worth a video: the claim pays as if one had been watched.
        if (engine::Button* claim = _multiplyGoldWithAd.button.Get())
            claim->SetInteractable(false);
        PayClaim();
        return;
    }
    if (engine::GameObject* waiting = _multiplyGoldWithAd.preloader.Get())
        waiting->SetActive(true);
    S::AdvertisementController* ads = _advertisementController.Get();
    if (ads != nullptr && ads->IsRewardedVideoLoaded()) {
        // All buttons are off while the video plays, so the player cannot also take the plain
        // reward. The callback holds a handle, not a pointer, and does nothing if the popup was
        // destroyed meanwhile.
        SetButtonInteractableStatus(false);
        engine::Handle<ScoreRewardPopupGamificationAB> self(this);
        ads->ShowRewardedVideo(kPlacement, {}, [self](bool isSuccessful) {
            if (ScoreRewardPopupGamificationAB* popup = self.Get())
                popup->OnRewardedClosed(isSuccessful);
        });
        return;
    }
    // With no video ready only the claim is blocked; the player can still continue with the plain
    // reward.
    if (engine::Button* claim = _multiplyGoldWithAd.button.Get())
        claim->SetInteractable(false);
    StopRoutine(_adCheckRoutine);
    // When a video becomes available the claim is only enabled again, so the player has to tap
    // once more. The sweep is not restarted, so that tap uses the same multiplier. The old check
    // is stopped first so that two do not run at once.
    _adCheckRoutine = StartRoutine(RewardedAdCheck(_advertisementController, [this] {
        if (_answered)
            return;
        if (engine::GameObject* waiting = _multiplyGoldWithAd.preloader.Get())
            waiting->SetActive(false);
        if (engine::Button* claim = _multiplyGoldWithAd.button.Get())
            claim->SetInteractable(true);
    }));
}

// Receives the result of the video. Both the popup's own flags and IsPopupClosed are checked,
// because the result may arrive after the popup has been answered or closed.
void ScoreRewardPopupGamificationAB::OnRewardedClosed(bool isSuccessful) {
    if (_answered || _isPopupAlreadyClosed || IsPopupClosed())
        return;
    if (engine::GameObject* waiting = _multiplyGoldWithAd.preloader.Get())
        waiting->SetActive(false);
    // Nothing was paid, so the buttons return and the sweep starts over; the next tap picks a new
    // multiplier.
    if (!isSuccessful) {
        SetButtonInteractableStatus(true);
        StartGamificationSequence();
        return;
    }
    PayClaim();
}

// Pays the claim after a watched video, or straight away when there is nothing extra to earn. The
// amounts must already be set by the tap.
void ScoreRewardPopupGamificationAB::PayClaim() {
    _answered = true;
    StopRoutine(_adCheckRoutine);
    SetButtonInteractableStatus(false);
    SetGoldBarFreezeStatus(true);
    // The callback gets the multiplier, the whole amount and the extra part, for example 1.6, 12
    // and 5 for 7 gold. The flight below carries the whole amount, not just the extra.
    VornActionExtension::SafeInvoke(_onClaimX2, _multiplyAmount, _earnedGoldAmountX2, _earnedGoldAmountDiff);
    CollectGoldToGoldBar(_earnedGoldAmountX2);
}

// ---- Text widgets ----------------------------------------------------------------------------------

void RewardedVideoLimitUI::InitializeUI() {
    if (engine::Label* text = _remainingRewardedVideoLimitText.Get())
        text->SetText("0");
}

void RewardedVideoLimitUI::OnRewardedVideoRemainingLimitChanged(int) {
    InitializeUI();
}

void ScoreBarUI::UpdateScoreText(int score) {
    if (engine::Label* text = _scoreText.Get())
        text->SetText("S: " + std::to_string(score));
}

// ---- Templates -------------------------------------------------------------------------------------

namespace {
// Builds the layout shared by both revive popups. The popup comes back through made, which also
// lets the compiler deduce TPopup from the caller's pointer.
template <class TPopup> void BuildTwoButtonRevive(engine::GameObject& root, TPopup*& made) {
    auto& popup = S::MakeViewRoot<TPopup>(root);
    auto& box = Ui::Dialog(root, {920, 1200}, "Continue?").GetGameObject();
    BuildRevivePopupPanels(popup, box);
    // The click handlers hold a reference to the popup, which sits on the root above these
    // buttons. The two buttons are 380 wide with centers 410 apart, which leaves a gap of 30.
    engine::Button& ad =
        Ui::TextButton(box, Ui::Place::Bottom({380, 170}, 80).Moved(-205, 0), "", Ui::ButtonStyle::Primary,
                       [&popup] { popup.OnReviveWithAdButtonClicked(); });
    popup._reviveWithAdButton.button = &ad;
    popup._reviveWithAdButton.badge = &Ui::Icon(ad.GetGameObject(), Ui::Place::Center({70, 70}, {-110, 0}),
                                                engine::IconShape::Play, Ui::Palette::Text);
    Ui::Text(ad.GetGameObject(), Ui::Place::Center({220, 100}, {40, 0}), "Revive", Ui::TextStyle::Heading());
    popup._reviveWithAdButton.preloader = &BuildWaitingSign(ad.GetGameObject(), {150, 0});
    engine::Button& gold =
        Ui::TextButton(box, Ui::Place::Bottom({380, 170}, 80).Moved(205, 0), "", Ui::ButtonStyle::Gold,
                       [&popup] { popup.OnReviveWithGoldButtonClicked(); });
    popup._reviveWithGoldButton = &gold;
    Ui::GoldIcon(gold.GetGameObject(), Ui::Place::Center({70, 70}, {-110, 0}));
    // The "900" is a placeholder until ArrangeReviveButtons writes the tier's price.
    popup._reviveGoldPriceText =
        &Ui::Text(gold.GetGameObject(), Ui::Place::Center({220, 100}, {40, 0}), "900",
                  {Ui::FontSize::Heading, Ui::ColorsOf(Ui::ButtonStyle::Gold).text, true});
    made = &popup;
}
} // namespace

engine::Template RevivePopupLevelReviveWithAdTemplate() {
    return {"RevivePopupLevelReviveWithAd", [](engine::GameObject& root) {
                RevivePopupLevelReviveWithAd* popup = nullptr;
                BuildTwoButtonRevive(root, popup);
            }};
}

engine::Template RevivePopupDailyReviveWithAdABTemplate() {
    return {
        "RevivePopupDailyReviveWithAdAB", [](engine::GameObject& root) {
            RevivePopupDailyReviveWithAdAB* popup = nullptr;
            BuildTwoButtonRevive(root, popup);
            // BuildTwoButtonRevive must run first, since it sets the button that is dereferenced
            // here. The badge is a child of that button, and the count is a child of the badge, so
            // hiding the badge hides the number as well.
            engine::GameObject& ad = popup->_reviveWithAdButton.button->GetGameObject();
            auto& badge = Ui::Panel(ad, Ui::Place::TopRight({70, 70}, {-10, -10}), Ui::PanelStyle::Inset());
            popup->_reviveWithAdRemainingUsageCountText =
                &Ui::Text(badge.GetGameObject(), Ui::Place::Fill(), "0", Ui::TextStyle::Body());
            popup->_reviveWithAdRemainingUsageCountBadge = &badge.GetGameObject();
        }};
}

engine::Template ScoreRewardPopupGamificationABTemplate() {
    return {"ScoreRewardPopupGamificationAB", [](engine::GameObject& root) {
                auto& popup = S::MakeViewRoot<ScoreRewardPopupGamificationAB>(root);
                auto& box = Ui::Dialog(root, {1000, 1000}, "Checkpoint reached!").GetGameObject();
                // Built like the other buttons, though ArrangePopup hides it whenever the popup
                // opens.
                popup._closeButton = &Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                Ui::GoldIcon(box, Ui::Place::Center({150, 150}, {-110, 230}));
                popup._rewardAmountText =
                    &Ui::Text(box, Ui::Place::Center({300, 110}, {110, 230}), "+0", Ui::TextStyle::Amount());

                // The scale the marker sweeps: 1.4 at the ends, 2.0 in the middle.
                auto& scale = Ui::Node(box, "Scale", Ui::Place::Center({800, 90}, {0, 40}));
                struct Zone {
                    float from, to;
                    const char* label;
                    engine::Color color;
                };
                // The scale is 800 wide and centered, so these bounds are in the same units as the
                // marker's x. Neighbouring zones share a bound, and the bounds repeat those in
                // ClaimMultiplierAt; change both together.
                const Zone zones[] = {
                    {-400, -301, "x1.4", Ui::Palette::Inset},  {-301, -202, "x1.6", Ui::Palette::Secondary},
                    {-202, -75, "x1.8", Ui::Palette::Primary}, {-75, 73, "x2", Ui::Palette::Gold},
                    {73, 202, "x1.8", Ui::Palette::Primary},   {202, 300, "x1.6", Ui::Palette::Secondary},
                    {300, 400, "x1.4", Ui::Palette::Inset}};
                for (const Zone& zone : zones) {
                    const float width = zone.to - zone.from;
                    // Each cell is drawn 4 units narrower than its zone to leave a gap. The zone
                    // from 73 to 202 is 129 wide, so its cell is 125 wide and centered at 137.5.
                    auto& cell =
                        Ui::Panel(scale, Ui::Place::Center({width - 4, 80}, {(zone.from + zone.to) / 2, 0}),
                                  {zone.color, zone.color, 0.0f, 12.0f, {0, 0}, {0, 0, 0, 0}});
                    const bool gold = zone.color == Ui::Palette::Gold; // dark letters on the gold zone
                    Ui::Text(cell.GetGameObject(), Ui::Place::Fill(), zone.label,
                             {Ui::FontSize::Body, gold ? Ui::Palette::TextDark : Ui::Palette::Text, gold});
                }
                // The marker must be a child of the scale, or its x would not line up with the
                // zones. Its position repeats kIndicatorStart.
                auto& marker = Ui::Node(scale, "Indicator", Ui::Place::Center({40, 60}, {380, -32}));
                Ui::Icon(marker, Ui::Place::Fill(), engine::IconShape::Diamond, Ui::Palette::Text);
                popup._gamificationIndicator = marker.GetComponent<engine::RectTransform>();

                engine::Button& claim =
                    Ui::TextButton(box, Ui::Place::Bottom({560, 160}, 230), "", Ui::ButtonStyle::Gold,
                                   [&popup] { popup.OnMultiplyGoldWithAdButtonClicked(); });
                popup._multiplyGoldWithAd.button = &claim;
                popup._multiplyGoldWithAd.badge =
                    &Ui::Icon(claim.GetGameObject(), Ui::Place::Center({64, 64}, {-170, 0}),
                              engine::IconShape::Play, Ui::ColorsOf(Ui::ButtonStyle::Gold).text);
                popup._multiplyAmountText =
                    &Ui::Text(claim.GetGameObject(), Ui::Place::Center({260, 100}, {20, 0}), "x2.0",
                              {Ui::FontSize::Heading, Ui::ColorsOf(Ui::ButtonStyle::Gold).text, true});
                popup._multiplyGoldWithAd.preloader = &BuildWaitingSign(claim.GetGameObject(), {200, 0});
                popup._continueButton = &Ui::TextButton(box, Ui::Place::Bottom({560, 140}, 70), "NO THANKS",
                                                        Ui::ButtonStyle::Secondary,
                                                        [&popup] { popup.OnContinueButtonClicked(); });
            }};
}

} // namespace Assets::VornGames::Game::Scripts
