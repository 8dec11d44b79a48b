/*
 * Shows the reward for a checkpoint or a stage, lets the player take it once or doubled for a
 * rewarded video, and flies the gold into the gold bar. The templates at the end build the widgets
 * and fill the popup's handles. ArrangePopup then unpacks its record into the shared Arrange,
 * which keeps the callbacks and places the cells by RewardPopupLayoutFor. Both answers set
 * _answered, freeze the bar, run their callback and end in CollectGoldToGoldBar, which sees to the
 * closing. The freeze has to last from before the callback until the coins have landed.
 */
#include "gameplay_popups/RewardPopups.h"

#include <cmath>
#include <string>

#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/ViewControllers.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "framework/utils/CommonUtil.h"
#include "gameplay_popups/RewardPopupArgs.h"
#include "live/EconomyViewParts.h"
#include "player/PowerUpController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/AdvertisementController.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;
namespace Ui = ::Assets::Scripts::Ui;
using ::Assets::VornGames::Common::Scripts::CommonUtil;
using ::Assets::VornGames::Common::Scripts::ScoreRewardProgressReward;
using Plugins::Vorn::VornExtensions::VornActionExtension;

// Up to two rewards stand in one row, three or more in two. Positions are offsets from the centre;
// a single reward keeps the default position and shows no separator. The count includes gold, and
// withStars must be false when no star cell is shown.
RewardPopupLayout RewardPopupLayoutFor(int count, bool withStars) {
    const engine::Vector2 oneRow{1000, 927.1f}, twoRows{1000, 1112};
    RewardPopupLayout layout;
    if (count <= 1) {
        layout.frameSize = oneRow;
        return layout;
    }
    if (count == 2) {
        layout.frameSize = oneRow;
        layout.verticalSeparator = true;
        layout.verticalSeparatorSize = {11, 160};
        layout.gold = {-196, 0};
        layout.stars = layout.firstPowerUp = layout.secondPowerUp = layout.thirdPowerUp = {196, 0};
    } else {
        layout.frameSize = twoRows;
        layout.verticalSeparator = true;
        layout.horizontalSeparator = true;
        layout.gold = {-196, 94};
        layout.stars = {196, 94};
        if (count == 3) {
            // The lower row holds one centred cell here, so the divider covers only the upper row:
            // 172 high around y 83, it runs from -3 to 169.
            layout.verticalSeparatorSize = {11, 172};
            layout.verticalSeparatorPosition = {0, 83};
            layout.firstPowerUp = layout.secondPowerUp = layout.thirdPowerUp = {0, -94};
        } else {
            layout.verticalSeparatorSize = {11, 338};
            layout.firstPowerUp = {-196, -94};
            layout.secondPowerUp = layout.thirdPowerUp = {196, -94};
        }
    }
    if (!withStars) {
        // The power-ups move up into the cell the stars leave free, so that no two of them share a cell.
        layout.thirdPowerUp = layout.secondPowerUp;
        // Going from the last power-up to the first matters, since each step reads a position that
        // the next one overwrites. Four rewards without stars put the first at {196, 94}, the
        // second at {-196, -94} and the third at {196, -94}.
        layout.secondPowerUp = layout.firstPowerUp;
        layout.firstPowerUp = layout.stars;
    }
    return layout;
}

namespace {
void Place(const engine::Handle<engine::GameObject>& cell, engine::Vector2 at, bool shown) {
    engine::GameObject* object = cell.Get();
    if (object == nullptr)
        return;
    if (auto* rect = object->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(at);
    object->SetActive(shown);
}

void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.Get())
        l->SetText(text);
}
} // namespace

// Looks the services up once. Without a registry the handles stay empty, which the methods below
// check for at each use.
void GoldRewardPopup::Awake() {
    if (const S::ControllerManager* registry = S::ControllerManager::Instance()) {
        _advertisementController = registry->AdvertisementController;
        _supportLogController = registry->SupportLogController;
        _powerUpController = registry->PowerUpController;
    }
}

void GoldRewardPopup::OnDestroy() {
    // The ad check's callback captures a bare this, so the routine has to end before the popup
    // does.
    StopRoutine(_adCheckRoutine);
    S::LowerGoldBar(_liftedGoldBar, S::kPopupCanvasOrder + 1);
    Popup::OnDestroy();
}

void GoldRewardPopup::ShowGoldBarForFlight() {
    S::BaseGoldBarUI* bar = _goldBarUI.Get();
    if (bar == nullptr)
        return;
    bar->SetAddParentStatus(false);
    bar->SetAddButtonInteractableStatus(false);
    bar->ShowGoldBarUI(false);
    // The coins land in a bar the player can see, above the overlay this popup lies on.
    _liftedGoldBar = S::LiftGoldBar(bar, S::kPopupCanvasOrder + 1);
}

void RewardPopup::Arrange(const ScoreRewardProgressReward& reward, engine::Handle<S::BaseGoldBarUI> goldBar,
                          std::function<void()> onContinue, ClaimWithMultiplier onClaimX2,
                          std::function<void()> onClose) {
    FitToScreen();
    _goldBarUI = goldBar;
    _onContinue = std::move(onContinue);
    _onClaimX2 = std::move(onClaimX2);
    _onClose = std::move(onClose);
    _earnedGoldAmount = reward.GoldRewardAmount;
    // With a whole factor the ceil changes nothing. A reward of 25 gives 50 here and a difference
    // of 25, the part the video adds.
    _earnedGoldAmountX2 = static_cast<int>(std::ceil(2.0f * static_cast<float>(_earnedGoldAmount)));
    _earnedGoldAmountDiff = _earnedGoldAmountX2 - _earnedGoldAmount;
    // Gold counts as one even at an amount of 0, as its cell is shown regardless. Gold, 5 stars
    // and one power-up make 1 + 1 + 1 = 3, a layout with two rows.
    _totalRewardCount =
        1 + (reward.StarRewardAmount > 0 ? 1 : 0) + static_cast<int>(reward.PowerUpRewards.size());
    // The reset must come first: the arranging turns on the cells a reward needs but turns no
    // unused cell off.
    ResetUI();
    ArrangeAppropriateUI(reward);
}

void RewardPopup::ResetUI() {
    for (const auto* cell :
         {&_goldRewardParent, &_starRewardParent, &_firstPowerUpRewardParent, &_secondPowerUpRewardParent,
          &_thirdPowerUpRewardParent, &_verticalSeparator, &_horizontalSeparator})
        Place(*cell, {0, 0}, false);
    if (engine::RectTransform* border = _popupBorderRectTransform.Get())
        border->SetSizeDelta(RewardPopupLayoutFor(1).frameSize);
}

void RewardPopup::ArrangeAppropriateUI(const ScoreRewardProgressReward& reward) {
    if (engine::Button* close = _closeButton.Get())
        close->GetGameObject().SetActive(false);
    if (engine::Button* x2 = _claimX2.button.Get())
        x2->GetGameObject().SetActive(true);
    ShowGoldBarForFlight();
    SetText(_claimX2ButtonText, "GET x2");
    SetText(_continueButtonText, "NO THANKS");
    // The count and the star flag have to match the cells switched on below, or a power-up would
    // land on the stars' cell or leave a hole.
    const RewardPopupLayout layout = RewardPopupLayoutFor(_totalRewardCount, reward.StarRewardAmount > 0);
    if (engine::RectTransform* border = _popupBorderRectTransform.Get())
        border->SetSizeDelta(layout.frameSize);
    if (engine::GameObject* separator = _verticalSeparator.Get()) {
        separator->SetActive(layout.verticalSeparator);
        if (auto* rect = separator->GetComponent<engine::RectTransform>()) {
            rect->SetSizeDelta(layout.verticalSeparatorSize);
            rect->SetAnchoredPosition(layout.verticalSeparatorPosition);
        }
    }
    if (engine::GameObject* separator = _horizontalSeparator.Get())
        separator->SetActive(layout.horizontalSeparator);
    Place(_goldRewardParent, layout.gold, true);
    SetText(_goldRewardAmountText, "+" + std::to_string(reward.GoldRewardAmount));
    if (reward.StarRewardAmount > 0) {
        Place(_starRewardParent, layout.stars, true);
        SetText(_starRewardAmountText, "+" + std::to_string(reward.StarRewardAmount));
    }
    const engine::Handle<engine::GameObject>* cells[] = {
        &_firstPowerUpRewardParent, &_secondPowerUpRewardParent, &_thirdPowerUpRewardParent};
    const engine::Vector2 positions[] = {layout.firstPowerUp, layout.secondPowerUp, layout.thirdPowerUp};
    const engine::Handle<engine::Label>* amounts[] = {&_firstPowerUpRewardAmountText,
                                                      &_secondPowerUpRewardAmountText, nullptr};
    const engine::Handle<engine::Image>* images[] = {&_firstPowerUpRewardImage, &_secondPowerUpRewardImage,
                                                     &_thirdPowerUpRewardImage};
    const S::PowerUpController* powerUps = _powerUpController.Get();
    // The bound of 3 keeps the index inside the arrays above when a reward lists more power-ups.
    for (std::size_t i = 0; i < reward.PowerUpRewards.size() && i < 3; ++i) {
        Place(*cells[i], positions[i], true);
        if (amounts[i] != nullptr)
            SetText(*amounts[i], "+" + std::to_string(reward.PowerUpRewards[i].PowerUpAmount));
        const auto* config =
            powerUps != nullptr
                ? powerUps->GetAppropriatePowerUpConfigFromType(reward.PowerUpRewards[i].PowerUpType)
                : nullptr;
        // The sprite named in the power-up's config wins; without a controller, a config or a
        // name, the picture comes from EconomyView by type.
        if (engine::Image* image = images[i]->Get())
            image->SetSprite(config != nullptr && !config->PowerUpSpriteSmall.empty()
                                 ? engine::SpriteLibrary::Get(config->PowerUpSpriteSmall)
                                 : S::EconomyView::PowerUpSprite(reward.PowerUpRewards[i].PowerUpType));
    }
}

// Locking goes through _claimX2.SetInteractable, which also dims the badge and turns the waiting
// sign on.
void RewardPopup::SetButtonInteractableStatus(bool status) {
    for (engine::Button* button : {_closeButton.Get(), _continueButton.Get()})
        if (button != nullptr)
            button->SetInteractable(status);
    _claimX2.SetInteractable(status);
    if (status)
        if (engine::GameObject* waiting = _claimX2.preloader.Get())
            waiting->SetActive(false);
}

void GoldRewardPopup::SetGoldBarFreezeStatus(bool freeze) {
    if (S::BaseGoldBarUI* bar = _goldBarUI.Get())
        bar->SetGoldBarFreezeStatus(freeze);
}

// The common end, with or without a flight. Unfreezing is repeated here because the path without a
// flight arrives with the bar still frozen.
void GoldRewardPopup::HideGoldBarAndClose() {
    SetGoldBarFreezeStatus(false);
    if (S::BaseGoldBarUI* bar = _goldBarUI.Get())
        bar->HideGoldBarUI();
    ClosePopup(true, _onClose);
}

// Expects the caller to have frozen the bar. Closing takes two stages: the flight's callback
// unfreezes the bar and starts a delay, and the delay ends in HideGoldBarAndClose.
void GoldRewardPopup::CollectGoldToGoldBar(int goldAmount) {
    S::BaseGoldBarUI* bar = _goldBarUI.Get();
    // Without a bar to fly into the popup closes at once rather than wait for a flight that never ends.
    if (bar == nullptr || goldAmount <= 0) {
        HideGoldBarAndClose();
        return;
    }
    // The flight can outlast the popup, so both callbacks hold a handle and check it again instead
    // of using a bare this.
    engine::Handle<GoldRewardPopup> self(this);
    bar->CollectGold(goldAmount, true, {0, 0}, [self] {
        GoldRewardPopup* popup = self.Get();
        if (popup == nullptr)
            return;
        popup->SetGoldBarFreezeStatus(false);
        popup->StartRoutine(popup->InvokeActionAfterGivenTime(kCloseDelayAfterFlight, [self] {
            if (GoldRewardPopup* p = self.Get())
                p->HideGoldBarAndClose();
        }));
    });
}

void RewardPopup::OnContinueButtonClicked() {
    if (_answered)
        return;
    // Set before the callback runs, so that a call leading back here, or a video ending late,
    // finds the popup already answered.
    _answered = true;
    PlayClickButtonAudio();
    // The freeze has to precede the callback that credits the gold; otherwise the bar could show
    // the new total before a coin reached it.
    SetGoldBarFreezeStatus(true);
    VornActionExtension::SafeInvoke(_onContinue);
    SetButtonInteractableStatus(false);
    StopRoutine(_adCheckRoutine);
    ShowGoldBarForFlight();
    CollectGoldToGoldBar(_earnedGoldAmount);
}

// A press is not yet an answer: _answered stays false until the video succeeds, so the player can
// still decline meanwhile. Without a loaded video the button waits, and a routine frees it once
// there is one; the player then has to press again.
void RewardPopup::OnClaimX2ButtonClicked() {
    if (_answered || !_claimX2.IsInteractable())
        return;
    if (S::SupportLogController* log = _supportLogController.Get())
        log->Log(ClaimX2LogLine(), "RewardPopup", S::SupportLogType::INFO);
    PlayClickButtonAudio();
    S::AdvertisementController* ads = _advertisementController.Get();
    const bool loaded = ads != nullptr && ads->IsRewardedVideoLoaded();
    _claimX2.SetInteractable(false);
    if (loaded) {
        engine::Handle<RewardPopup> self(this);
        ads->ShowRewardedVideo(kPlacement, {}, [self](bool isSuccessful) {
            if (RewardPopup* popup = self.Get())
                popup->OnRewardedClosed(isSuccessful);
        });
        return;
    }
    // Ends an earlier check before its handle is overwritten, so that two never run side by side.
    StopRoutine(_adCheckRoutine);
    _adCheckRoutine = StartRoutine(RewardedAdCheck(_advertisementController, [this] {
        if (!_answered)
            _claimX2.SetInteractable(true);
    }));
}

// A result that arrives after the player declined or the popup closed is dropped, so the reward is
// not claimed twice. A failed video gives the button back and leaves both answers open. On success
// with 25 gold the callback gets 2.0, 50 and 25, and 50 fly to the bar.
void RewardPopup::OnRewardedClosed(bool isSuccessful) {
    if (_answered || _isPopupAlreadyClosed || IsPopupClosed())
        return;
    if (!isSuccessful) {
        _claimX2.SetInteractable(true);
        return;
    }
    _answered = true;
    SetButtonInteractableStatus(false);
    // The lock above has just turned the waiting sign on, but nothing is awaited any more.
    if (engine::GameObject* waiting = _claimX2.preloader.Get())
        waiting->SetActive(false);
    SetGoldBarFreezeStatus(true);
    VornActionExtension::SafeInvoke(_onClaimX2, 2.0f, _earnedGoldAmountX2, _earnedGoldAmountDiff);
    CollectGoldToGoldBar(_earnedGoldAmountX2);
}

// Multiplies the scale the frame already has: a full-size frame goes to 0.8, and a second call on
// the same frame would take it to 0.64.
void ScoreRewardPopup::FitToScreen() {
    if (!CommonUtil::IsTablet())
        return;
    if (engine::RectTransform* border = _popupBorderRectTransform.Get()) {
        const engine::Vector3 s = border->GetTransform().LocalScale();
        border->GetTransform().SetLocalScale({s.x * 0.8f, s.y * 0.8f, s.z * 0.8f});
    }
}

// popupArgs must not be null, as its OnPopupClose is read in both cases. A record of another type
// still opens the popup, with an empty reward and no bar, and declining then closes it at once.
void ScoreRewardPopup::ArrangePopup(const std::shared_ptr<S::PopupArgs>& popupArgs) {
    auto args = std::dynamic_pointer_cast<S::ScoreRewardPopupArgs>(popupArgs);
    if (!args) {
        Arrange({}, {}, {}, {}, popupArgs->OnPopupClose);
        return;
    }
    Arrange(args->ScoreRewardProgressReward, args->GoldBarUI, args->OnContinue, args->OnClaimX2,
            popupArgs->OnPopupClose);
}

// The scale is set outright, not multiplied as in ScoreRewardPopup, so repeated calls agree. Above
// the limit, scale times aspect stays 0.55592: an aspect of 0.75 gives a scale of about 0.741.
void StageRewardPopup::FitToScreen() {
    const float aspect = CommonUtil::AspectRatio();
    if (aspect <= 0.565f)
        return;
    if (engine::RectTransform* border = _popupBorderRectTransform.Get()) {
        const float scale = 0.55592f / aspect;
        border->GetTransform().SetLocalScale({scale, scale, scale});
    }
}

void StageRewardPopup::ArrangePopup(const std::shared_ptr<S::PopupArgs>& popupArgs) {
    auto args = std::dynamic_pointer_cast<S::StageRewardPopupArgs>(popupArgs);
    if (!args) {
        Arrange({}, {}, {}, {}, popupArgs->OnPopupClose);
        return;
    }
    const auto& stage = args->StageRewardProgressReward;
    Arrange({stage.GoldRewardAmount, stage.StarRewardAmount, stage.PowerUpRewards}, args->GoldBarUI,
            args->OnContinue, args->OnClaimX2, popupArgs->OnPopupClose);
}

// ---- Templates -------------------------------------------------------------------------------------

namespace {
// What a reward cell shows: its picture (gold is the game's coin) and the word under its amount.
struct CellLook {
    engine::IconShape shape;
    engine::Color color;
    const char* caption;
    // When set, Cell draws the coin and ignores shape and color.
    bool gold = false;
};

// Hands out the label and the picture through the pointers that are not null, for
// ArrangeAppropriateUI to fill later.
engine::GameObject& Cell(engine::GameObject& parent, const char* name, const CellLook& look,
                         engine::Handle<engine::Label>* amount,
                         engine::Handle<engine::Image>* icon = nullptr) {
    // The icon beside its amount and what the reward is, all inside the cell: two rows of cells lie only 18
    // apart.
    auto& cell = Ui::Node(parent, name, Ui::Place::Center({300, 170}));
    // Across the 300 wide cell the picture spans -140 to -44 and the texts -32 to 148, which
    // leaves 12 between them.
    const Ui::Place picture = Ui::Place::Center({96, 96}, {-92, 0});
    engine::Image& image =
        look.gold ? Ui::GoldIcon(cell, picture) : Ui::Icon(cell, picture, look.shape, look.color);
    if (icon != nullptr)
        *icon = &image;
    engine::Label& text = Ui::Text(cell, Ui::Place::Center({180, 70}, {58, 24}), "+0",
                                   Ui::TextStyle::Amount(), engine::TextAnchor::MiddleLeft);
    text.SetAutoSize(true);
    text.SetAutoSizeMin(Ui::FontSize::Caption);
    if (amount != nullptr)
        *amount = &text;
    Ui::Text(cell, Ui::Place::Center({180, 50}, {58, -36}), look.caption, Ui::TextStyle::Caption(),
             engine::TextAnchor::MiddleLeft);
    return cell;
}

// Builds the widget tree both popups share. The button callbacks hold a reference to the popup
// made on the root above them. The title is kept as a bare pointer, so it has to be a string that
// outlives the template, such as a literal.
template <class TPopup> engine::Template RewardPopupTemplate(const char* name, const char* title) {
    return {
        name, [title](engine::GameObject& root) {
            auto& popup = S::MakeViewRoot<TPopup>(root);
            auto& dialog = Ui::Dialog(root, {1000, 927.1f}, title);
            popup._popupBorderRectTransform = &dialog.GetRectTransform();
            engine::GameObject& box = dialog.GetGameObject();
            popup._closeButton = &Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
            auto& rewards = Ui::Node(box, "Rewards", Ui::Place::Center({900, 420}, {0, 70}));
            popup._verticalSeparator =
                &Ui::Panel(rewards, Ui::Place::Center({11, 160}), Ui::PanelStyle::Inset()).GetGameObject();
            popup._horizontalSeparator =
                &Ui::Panel(rewards, Ui::Place::Center({724, 11}), Ui::PanelStyle::Inset()).GetGameObject();
            const CellLook powerUp{engine::IconShape::Diamond, Ui::Palette::Secondary, "Power-up"};
            popup._goldRewardParent =
                &Cell(rewards, "Gold", {engine::IconShape::Ring, Ui::Palette::Gold, "Gold", true},
                      &popup._goldRewardAmountText);
            popup._starRewardParent =
                &Cell(rewards, "Stars", {engine::IconShape::Star, Ui::Palette::Star, "Stars"},
                      &popup._starRewardAmountText);
            popup._firstPowerUpRewardParent =
                &Cell(rewards, "FirstPowerUp", powerUp, &popup._firstPowerUpRewardAmountText,
                      &popup._firstPowerUpRewardImage);
            popup._secondPowerUpRewardParent =
                &Cell(rewards, "SecondPowerUp", powerUp, &popup._secondPowerUpRewardAmountText,
                      &popup._secondPowerUpRewardImage);
            popup._thirdPowerUpRewardParent =
                &Cell(rewards, "ThirdPowerUp", powerUp, nullptr, &popup._thirdPowerUpRewardImage);
            engine::Button& x2 =
                Ui::TextButton(box, Ui::Place::Bottom({560, 160}, 230), "GET x2", Ui::ButtonStyle::Gold,
                               [&popup] { popup.OnClaimX2ButtonClicked(); });
            popup._claimX2.button = &x2;
            popup._claimX2ButtonText = x2.GetGameObject().GetComponentInChildren<engine::Label>(true);
            // The badge at -190 and the waiting sign at 200 lie on either side of the caption,
            // within the 560 wide button.
            popup._claimX2.badge = &Ui::Icon(x2.GetGameObject(), Ui::Place::Center({64, 64}, {-190, 0}),
                                             engine::IconShape::Play, Ui::Palette::Text);
            popup._claimX2.preloader = &BuildWaitingSign(x2.GetGameObject(), {200, 0});
            engine::Button& next =
                Ui::TextButton(box, Ui::Place::Bottom({560, 140}, 70), "NO THANKS",
                               Ui::ButtonStyle::Secondary, [&popup] { popup.OnContinueButtonClicked(); });
            popup._continueButton = &next;
            popup._continueButtonText = next.GetGameObject().GetComponentInChildren<engine::Label>(true);
        }};
}
} // namespace

// The two templates differ in class, name and title; the class brings the screen fit, the record
// type and the log line.
engine::Template ScoreRewardPopupTemplate() {
    return RewardPopupTemplate<ScoreRewardPopup>("ScoreRewardPopup", "Checkpoint reached!");
}

engine::Template StageRewardPopupTemplate() {
    return RewardPopupTemplate<StageRewardPopup>("StageRewardPopup", "Stage complete!");
}

} // namespace Assets::VornGames::Game::Scripts
