/*
 * Drives the star chest's progress popup and its full-screen reward page, and builds the widgets
 * of both. A template's lambda makes the widgets and stores handles to them in the view; the
 * arranging method then fills them from the record the caller queued. The reward page has two
 * states held in one flag: closed, where a short sequence brings in the chest, and opened, where a
 * second one flies the rewards out. The tap button is off while either sequence plays, and the
 * sequence's last callback turns it on.
 */
#include "live/StarChestQuestViews.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PopupController.h"
#include "live/EconomyViewParts.h"
#include "live/StarChestQuestArgs.h"
#include "player/PowerUpController.h"
#include "player/UserController.h"

namespace Assets::Scripts {

using EconomyView::SetShown;
using EconomyView::SetText;
using engine::Ease;

// --- Info popup ---------------------------------------------------------------------------------------

void StarChestQuestInfoPopup::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _popupController = registry->PopupController;
    }
    if (UserController* user = _userController.Get()) {
        // The progress is copied here, so the popup shows the stars as they stood when it woke,
        // and stars added later do not move the bar. With no user controller the default data
        // stays in place.
        _starChestQuestData = user->GetStarChestQuestData();
    }
}

// The record must not be null: its close callback is read even when the cast fails. A record of
// another kind is logged, and the popup still shows its progress, but takes no continue callback
// from it.
void StarChestQuestInfoPopup::ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) {
    if (auto args = std::dynamic_pointer_cast<StarChestQuestInfoPopupArgs>(popupArgs)) {
        _onContinue = args->OnContinue;
    } else {
        engine::Console::LogError("[StarChestQuestInfoPopup] -> arranged with a record of another kind");
    }
    _onPopupClose = popupArgs->OnPopupClose;
    // A negative count is shown as 0. The text keeps an overfull count while the bar stops at its
    // end: 120 of 100 reads "120/100" with a fill of 1.0, and 25 of 100 gives 0.25. A required
    // amount of 0 or less gives an empty bar instead of a division by zero.
    const int current = std::max(_starChestQuestData.CurrentStarCollectAmount, 0);
    const int required = _starChestQuestData.RequiredStarCollectAmount;
    SetText(_progressText, fmt::format("{}/{}", current, required));
    if (engine::Image* progress = _progressImage.Get()) {
        progress->SetFillAmount(
            required > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(required), 0.0f, 1.0f)
                         : 0.0f);
    }
}

void StarChestQuestInfoPopup::OnCloseButtonClicked() {
    PlayClickButtonAudio();
    ClosePopup(true, _onPopupClose);
}

// The continue callback runs before the popup is asked to close. The close button leaves it out,
// and both buttons hand over the same close callback.
void StarChestQuestInfoPopup::OnContinueButtonClicked() {
    PlayClickButtonAudio();
    if (_onContinue) {
        _onContinue();
    }
    ClosePopup(true, _onPopupClose);
}

// --- Reward page --------------------------------------------------------------------------------------

namespace {
// Places are offsets inside a part's own group, which the template sets apart from the page's
// middle. The chest's group is at 250, so the chest rests at 250 - 188 = 62 above the middle. The
// rewards' group is at 300, so they start at 440 - 300 = 140 below the middle and later fly to 300
// + 45 = 345 above it.
constexpr engine::Vector2 kChestAt{0, -188};
constexpr engine::Vector2 kDescriptionAt{0, -293};
constexpr engine::Vector2 kRewardStart{0, -440};
constexpr float kHiddenScale = 0.1f;
} // namespace

void StarChestQuestRewardPage::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _powerUpController = registry->PowerUpController;
    }
    _isChestOpened = false;
}

// Both sequences hold tweens on this page's own transforms, so they are killed before the page
// goes.
void StarChestQuestRewardPage::OnDestroy() {
    StopShowChestSequence();
    StopOpenChestSequence();
}

// Gold is flown out in either case, so a power-up amount above 0 means two rewards. The answer
// decides which texts are filled in and where the gold lands.
bool StarChestQuestRewardPage::IsRewardChestContainsTwoReward() const {
    return _chestQuestReward.PowerUpReward.PowerUpAmount > 0;
}

void StarChestQuestRewardPage::ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) {
    if (auto args = std::dynamic_pointer_cast<PageArgs::StarChestQuestRewardPageArgs>(pageArgs)) {
        _chestQuestReward = args->ChestQuestReward;
        _onRewardChestOpen = args->OnRewardChestOpen;
    } else {
        engine::Console::LogError("[StarChestQuestRewardPage] -> arranged with a record of another kind");
    }
    _onPageClose = pageArgs->OnPageClose;
    ResetView();
    if (_isChestOpened) {
        ArrangeOpenedState();
    } else {
        ArrangeClosedState();
    }
}

// Puts the parts back at their starting places, shrunken and inactive, so it has to run before a
// sequence is started: the sequences show, scale and move the parts from there.
void StarChestQuestRewardPage::ResetView() {
    SetNextButtonInteractableStatus(false);
    if (engine::Image* chest = _chestImage.Get()) {
        chest->SetSprite(_isChestOpened ? _openChestSprite : _closedChestSprite);
    }
    SetText(_descriptionText, _isChestOpened ? "Tap to continue" : "Tap to claim");
    const std::pair<engine::Handle<engine::RectTransform>, engine::Vector2> parts[] = {
        {_chestImageRectTransform, kChestAt},
        {_descriptionRectTransform, kDescriptionAt},
        {_goldRewardRectTransform, kRewardStart},
        {_powerUpRewardRectTransform, kRewardStart}};
    for (const auto& [part, at] : parts) {
        if (engine::RectTransform* rect = part.Get()) {
            EconomyView::Place(*rect, at, kHiddenScale);
            rect->GetGameObject().SetActive(false);
        }
    }
}

// The reward texts and the power-up picture are filled in while their parts are still hidden, so
// opening the chest has only to animate them.
void StarChestQuestRewardPage::ArrangeClosedState() {
    SetNextButtonInteractableStatus(false);
    if (engine::Image* chest = _chestImage.Get()) {
        chest->SetSprite(_closedChestSprite);
    }
    SetText(_descriptionText, "Tap to claim");
    SetText(_goldAmountText, fmt::format("+{}", _chestQuestReward.GoldRewardAmount));
    if (IsRewardChestContainsTwoReward()) {
        const auto type = _chestQuestReward.PowerUpReward.PowerUpType;
        PowerUpController* powerUps = _powerUpController.Get();
        // The picture changes only for a type that has a configuration; otherwise the template's
        // diamond stays. The amount is written in either case, so 2 power-ups still read "+2".
        if (engine::Image* image = _powerUpRewardImage.Get();
            image != nullptr && powerUps != nullptr &&
            powerUps->GetAppropriatePowerUpConfigFromType(type) != nullptr) {
            image->SetSprite(EconomyView::PowerUpSprite(type));
        }
        SetText(_powerUpAmountText, fmt::format("+{}", _chestQuestReward.PowerUpReward.PowerUpAmount));
    }
    StartShowChestSequence();
}

void StarChestQuestRewardPage::ArrangeOpenedState() {
    SetShown(_descriptionRectTransform, false);
    SetNextButtonInteractableStatus(false);
    if (engine::Image* chest = _chestImage.Get()) {
        chest->SetSprite(_openChestSprite);
    }
    SetText(_descriptionText, "Tap to continue");
    StartOpenChestSequence();
}

// The chest comes in from 0.1 to 0.3 and the description from 0.2 to 0.4, so they overlap. The
// callback appended at the end lets the player tap from 0.4 on. A missing transform is skipped,
// and the appended callback still turns the button on.
void StarChestQuestRewardPage::StartShowChestSequence() {
    StopShowChestSequence();
    engine::TweenManager& tweens = GetRuntime().Tweens();
    _showSequence = tweens.CreateSequence();
    // The callbacks run in later frames, so they hold handles and look the page up again instead
    // of keeping a raw pointer.
    engine::Handle<StarChestQuestRewardPage> self(this);
    const std::pair<engine::Handle<engine::RectTransform>, double> steps[] = {
        {_chestImageRectTransform, 0.1}, {_descriptionRectTransform, 0.2}};
    for (const auto& [part, at] : steps) {
        if (engine::RectTransform* rect = part.Get()) {
            _showSequence.InsertCallback(at, [part] { SetShown(part, true); });
            _showSequence.Insert(at, EconomyView::ScaleTo(tweens, *rect, 1.0f, 0.2, Ease::OutBack));
        }
    }
    _showSequence.AppendCallback([self] {
        if (StarChestQuestRewardPage* page = self.Get()) {
            page->_showSequence = {};
            page->SetNextButtonInteractableStatus(true);
        }
    });
}

// The rewards grow and travel together from 0.1 to 0.4, the description returns at 0.8, and the
// button comes back on at 1.0, when the last tween ends. Until then a second tap cannot close the
// page.
void StarChestQuestRewardPage::StartOpenChestSequence() {
    StopOpenChestSequence();
    engine::TweenManager& tweens = GetRuntime().Tweens();
    _openSequence = tweens.CreateSequence();
    engine::Handle<StarChestQuestRewardPage> self(this);
    const bool two = IsRewardChestContainsTwoReward();
    // Runs at once for each reward, so it may capture locals by reference; the callback it inserts
    // runs after this method has returned and therefore copies its handle.
    auto fly = [&](const engine::Handle<engine::RectTransform>& part, engine::Vector2 to) {
        if (engine::RectTransform* rect = part.Get()) {
            _openSequence.InsertCallback(0.1, [part] { SetShown(part, true); });
            _openSequence.Insert(0.1, EconomyView::ScaleTo(tweens, *rect, 1.0f, 0.3, Ease::OutQuad));
            _openSequence.Insert(0.1, EconomyView::MoveTo(tweens, *rect, to, 0.3, Ease::OutQuad));
        }
    };
    if (two) {
        fly(_goldRewardRectTransform, {-160, 45});
        fly(_powerUpRewardRectTransform, {230, 45});
    } else {
        // A single gold reward lands in the middle, and the power-up part keeps the hidden state
        // that the reset gave it.
        fly(_goldRewardRectTransform, {0, 45});
    }
    if (engine::RectTransform* description = _descriptionRectTransform.Get()) {
        auto part = _descriptionRectTransform;
        _openSequence.InsertCallback(0.8, [part] { SetShown(part, true); });
        _openSequence.Insert(0.8, EconomyView::ScaleTo(tweens, *description, 1.0f, 0.2, Ease::OutBack));
    }
    _openSequence.AppendCallback([self] {
        if (StarChestQuestRewardPage* page = self.Get()) {
            page->_openSequence = {};
            page->SetNextButtonInteractableStatus(true);
        }
    });
}

// Each start calls this first, so one show sequence at most is running, and the member may still
// be an empty sequence at that point.
void StarChestQuestRewardPage::StopShowChestSequence() {
    _showSequence.Kill();
    _showSequence = {};
}

void StarChestQuestRewardPage::StopOpenChestSequence() {
    _openSequence.Kill();
    _openSequence = {};
}

void StarChestQuestRewardPage::SetNextButtonInteractableStatus(bool status) {
    EconomyView::SetInteractable(_nextButton, status);
}

// The flag is set before the callback, so the page already counts as opened while the reward is
// being handed over. The callback does not wait for the animation. A later tap takes the first
// branch and only closes the page.
void StarChestQuestRewardPage::OnNextButtonClicked() {
    PlayClickButtonAudio();
    if (_isChestOpened) {
        ClosePage(true, _onPageClose);
        return;
    }
    _isChestOpened = true;
    if (_onRewardChestOpen) {
        _onRewardChestOpen(_chestQuestReward);
    }
    ArrangeOpenedState();
}

// --- Templates ----------------------------------------------------------------------------------------

engine::Template StarChestQuestInfoPopupTemplate() {
    return {"StarChestQuestInfoPopup", [](engine::GameObject& root) {
                auto& popup = MakeViewRoot<StarChestQuestInfoPopup>(root);
                auto& box = Ui::Dialog(root, {880, 980}, "Star Chest").GetGameObject();
                popup._closeButton = &Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                Ui::Icon(box, Ui::Place::Center({240, 240}, {0, 170}), engine::IconShape::Star,
                         Ui::Palette::Star);
                Ui::Text(box, Ui::Place::Center({760, 120}, {0, -10}),
                         "Checkpoint rewards drop a star per coin into the chest. Fill it to open it!",
                         Ui::TextStyle::Muted());
                auto& well = Ui::Panel(box, Ui::Place::Center({700, 80}, {0, -130}), Ui::PanelStyle::Inset())
                                 .GetGameObject();
                auto& fill = Ui::Node(well, "Progress", Ui::Place::Fill(8)).AddComponent<engine::Image>();
                fill.SetSprite(engine::Sprite::RoundedRect("progress", 0.5f));
                fill.SetColor(Ui::Palette::Star);
                fill.SetImageType(engine::Image::Type::Filled);
                fill.RaycastTarget = false;
                popup._progressImage = &fill;
                // The counter sits on the fill and on the empty track alike: light letters with a dark rim
                // read on both.
                popup._progressText = &Ui::Text(well, Ui::Place::Fill(), "0/100",
                                                {Ui::FontSize::Body, Ui::Palette::Text, true});
                auto& rim = popup._progressText->GetGameObject().AddComponent<engine::Outline>();
                rim.SetEffectColor(Ui::Palette::TextDark);
                rim.SetEffectDistance({4.0f, -4.0f});
                popup._continueButton =
                    &Ui::TextButton(box, Ui::Place::Bottom({520, 150}, 70), "Continue",
                                    Ui::ButtonStyle::Primary, [&popup] { popup.OnContinueButtonClicked(); });
            }};
}

engine::Template StarChestQuestRewardPageTemplate() {
    return {"StarChestQuestRewardPage", [](engine::GameObject& root) {
                auto& page = MakeViewRoot<StarChestQuestRewardPage>(root);
                auto& frame = Ui::PageFrame(root, "Star Chest").GetGameObject();
                page._closedChestSprite = engine::Sprite::Icon("chest-closed", engine::IconShape::Lock);
                page._openChestSprite = engine::Sprite::Icon("chest-open", engine::IconShape::Star);
                // The art sits above the middle of the page and the text below it; the parts' own places are
                // relative to these.
                auto& art = Ui::Node(frame, "ChestGroup", Ui::Place::Center({10, 10}, {0, 250}));
                auto& words = Ui::Node(frame, "DescriptionGroup", Ui::Place::Center({10, 10}, {0, -150}));
                auto& chest = Ui::Icon(art, Ui::Place::Center({300, 300}, kChestAt), engine::IconShape::Lock,
                                       Ui::Palette::Gold);
                page._chestImage = &chest;
                page._chestImageRectTransform = chest.GetComponent<engine::RectTransform>();
                auto& rewards = Ui::Node(frame, "Rewards", Ui::Place::Center({900, 300}, {0, 300}));
                page._rewardsRectTransform = rewards.GetComponent<engine::RectTransform>();
                // Gold is drawn as the game's coin; the shape only names it here.
                constexpr engine::IconShape kGold = engine::IconShape::Ring;
                // Builds one reward and writes its picture, amount and group into the page's
                // handles through the reference parameters. The colour is not used for gold, which
                // has its own icon.
                auto reward = [&](const char* name, engine::IconShape shape, engine::Color color,
                                  engine::Handle<engine::Image>& image, engine::Handle<engine::Label>& amount,
                                  engine::Handle<engine::RectTransform>& group) {
                    auto& node = Ui::Node(rewards, name, Ui::Place::Center({300, 300}, kRewardStart));
                    group = node.GetComponent<engine::RectTransform>();
                    const Ui::Place picture = Ui::Place::Center({200, 200}, {0, 50});
                    image = shape == kGold ? &Ui::GoldIcon(node, picture)
                                           : &Ui::Icon(node, picture, shape, color);
                    amount = &Ui::Text(node, Ui::Place::Center({300, 90}, {0, -110}), "+0",
                                       Ui::TextStyle::Amount());
                };
                reward("GoldReward", kGold, Ui::Palette::Gold, page._goldRewardImage, page._goldAmountText,
                       page._goldRewardRectTransform);
                reward("PowerUpReward", engine::IconShape::Diamond, Ui::Palette::Text,
                       page._powerUpRewardImage, page._powerUpAmountText, page._powerUpRewardRectTransform);
                auto& description = Ui::Text(words, Ui::Place::Center({800, 100}, kDescriptionAt),
                                             "Tap to claim", Ui::TextStyle::Heading());
                page._descriptionText = &description;
                page._descriptionRectTransform = description.GetComponent<engine::RectTransform>();
                // One button serves both taps; the page's flag decides what a tap does.
                page._nextButton = &EconomyView::TapAnywhere(root, [&page] { page.OnNextButtonClicked(); });
            }};
}

} // namespace Assets::Scripts
