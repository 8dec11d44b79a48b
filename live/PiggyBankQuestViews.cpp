/*
 * Runs two piggy bank screens and builds their widgets. The popup compares the collected gold with
 * the required amount and shows either Continue or the purchase button; the outcome of a purchase
 * comes back through the callbacks given to _purchase.Listen, and success closes the popup. The
 * reward page has two states, kept in _isPiggyBankOpened: one timed sequence reveals the closed
 * bank, a tap sets the flag and starts a second sequence that reveals the gold, and the next tap
 * closes the page. Both sequences unlock the button as their last step. The template functions at
 * the end create the widgets and fill the handles these methods read.
 */
#include "live/PiggyBankQuestViews.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/InformationTextController.h"
#include "live/EconomyViewParts.h"
#include "live/PiggyBankQuestArgs.h"
#include "live/PiggyBankQuestController.h"
#include "player/NetworkController.h"
#include "player/UserController.h"
#include "services/PurchaseController.h"

namespace Assets::Scripts {

using EconomyView::SetShown;
using EconomyView::SetText;
using engine::Ease;

// --- Info popup ---------------------------------------------------------------------------------------

void PiggyBankQuestInfoPopup::Awake() {
    // Without a registry the handles stay empty, and the methods below check what Get() returns
    // before they use a controller.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _popupController = registry->PopupController;
        _piggyBankQuestController = registry->PiggyBankQuestController;
        _networkController = registry->NetworkController;
        _informationTextController = registry->InformationTextController;
    }
    if (UserController* user = _userController.Get()) {
        // The one place that assigns the progress data. ArrangeView reads this member, so Awake
        // has to run before ArrangePopup for the numbers to be real.
        _piggyBankQuestData = user->GetPiggyBankQuestData();
    }
}

// Ends the listening that ArrangePopup began, so the purchase link does not outlast the popup.
void PiggyBankQuestInfoPopup::OnDestroy() {
    _purchase.StopListening();
}

// Needs a non-null record: OnPopupClose is read from the base type whether or not the cast
// succeeds. A record of another kind is logged and leaves the three offer callbacks as they were,
// but the popup is still drawn and can be closed.
void PiggyBankQuestInfoPopup::ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) {
    if (auto args = std::dynamic_pointer_cast<PiggyBankQuestInfoPopupArgs>(popupArgs)) {
        _onContinue = args->OnContinue;
        _onPurchaseOfferStart = args->OnPurchaseOfferStart;
        _onPurchaseOfferSuccess = args->OnPurchaseOfferSuccess;
    } else {
        engine::Console::LogError("[PiggyBankQuestInfoPopup] -> arranged with a record of another kind");
    }
    _onPopupClose = popupArgs->OnPopupClose;
    // Covers the case where the store is ready already; the first callback given to Listen asks
    // for the price again later.
    RefreshPrice();
    ArrangeView();
    ControllerManager* registry = ControllerManager::Instance();
    // The callbacks hold a handle instead of this, because a store answer may arrive when the
    // popup is gone; Get() then gives null and the answer is dropped.
    engine::Handle<PiggyBankQuestInfoPopup> self(this);
    _purchase.Listen(registry != nullptr ? registry->PurchaseController.Get() : nullptr,
                     {[self] {
                          if (auto* popup = self.Get()) {
                              popup->RefreshPrice();
                          }
                      },
                      [self] {
                          if (auto* popup = self.Get(); popup != nullptr && popup->_onPurchaseOfferStart) {
                              popup->_onPurchaseOfferStart();
                          }
                      },
                      [self] {
                          // On success the preloader goes first, then the owner is told, then the
                          // popup closes. The owner's callback must leave the popup alive, since
                          // ClosePopup is called on the same pointer right after it.
                          if (auto* popup = self.Get()) {
                              popup->ShowPreloader(false);
                              if (popup->_onPurchaseOfferSuccess) {
                                  popup->_onPurchaseOfferSuccess();
                              }
                              popup->ClosePopup(true, popup->_onPopupClose);
                          }
                      },
                      [self] {
                          // A failed purchase leaves the popup open and the button usable again,
                          // so the player can retry.
                          if (auto* popup = self.Get()) {
                              popup->ShowPreloader(false);
                              EconomyView::ShowErrorToast(popup->_informationTextController,
                                                          "Please try again later!");
                          }
                      }});
}

// Writes the price only when the store is initialized. Until then the label keeps the text it was
// built with, "Buy".
void PiggyBankQuestInfoPopup::RefreshPrice() {
    ControllerManager* registry = ControllerManager::Instance();
    PurchaseController* purchases = registry != nullptr ? registry->PurchaseController.Get() : nullptr;
    if (purchases != nullptr && purchases->IsInitialized()) {
        SetText(_offerPriceText, purchases->GetProductPriceStringFromProductType(ProductTypes::PiggyBank));
    }
}

// Turns the stored progress into counter, bar, text and button. With 750 of 3000 collected the
// counter reads "750/3000", the bar is filled to 0.25 and the text asks for 2250 more coins.
void PiggyBankQuestInfoPopup::ArrangeView() {
    // A negative amount counts as zero in the counter and the bar.
    const int current = std::max(_piggyBankQuestData.CurrentGoldCollectAmount, 0);
    const int required = _piggyBankQuestData.RequiredGoldCollectAmount;
    const bool full = PiggyBankQuestRules::IsFinished(_piggyBankQuestData);
    SetText(_progressText, fmt::format("{}/{}", current, required));
    if (engine::Image* progress = _progressImage.Get()) {
        // The casts matter: integer division would give 0 for every amount below the goal. A goal
        // of zero or less gives an empty bar instead of a division by zero, and 3500 of 3000 is
        // cut from about 1.17 to 1.
        progress->SetFillAmount(
            required > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(required), 0.0f, 1.0f)
                         : 0.0f);
    }
    SetText(_descriptionText, full ? "Piggy Bank is full\nBreak it now for best deal!"
                                   : fmt::format("Collect {} more coins in levels to\nopen the Piggy Bank!",
                                                 required - _piggyBankQuestData.CurrentGoldCollectAmount));
    // The two buttons occupy the same place, so exactly one of them may be visible.
    SetShown(_continueButton, !full);
    SetShown(_purchaseButton, full);
}

// Ties the preloader to the purchase button: while it shows, the button is locked and a second tap
// cannot start another purchase.
void PiggyBankQuestInfoPopup::ShowPreloader(bool shown) {
    SetShown(_preloader, shown);
    SetPurchaseButtonInteractableStatus(!shown);
}

void PiggyBankQuestInfoPopup::SetPurchaseButtonInteractableStatus(bool interactable) {
    EconomyView::SetInteractable(_purchaseButton, interactable);
}

void PiggyBankQuestInfoPopup::OnCloseButtonClicked() {
    PlayClickButtonAudio();
    ClosePopup(true, _onPopupClose);
}

// The owner's callback runs before the close, so it too must not destroy the popup.
void PiggyBankQuestInfoPopup::OnContinueButtonClicked() {
    PlayClickButtonAudio();
    if (_onContinue) {
        _onContinue();
    }
    ClosePopup(true, _onPopupClose);
}

// Checks in order: the bank is full, the network is there, the purchase starts. Fullness is asked
// from the controller rather than taken from the data stored in Awake, and a missing controller
// counts as not full.
void PiggyBankQuestInfoPopup::OnPurchaseOfferButtonClicked() {
    PlayClickButtonAudio();
    PiggyBankQuestController* piggyBank = _piggyBankQuestController.Get();
    if (piggyBank == nullptr || !piggyBank->IsPiggyBankQuestFinished()) {
        EconomyView::ShowErrorToast(_informationTextController, "Not Available");
        return;
    }
    NetworkController* network = _networkController.Get();
    if (network != nullptr && network->IsNetworkConnectionAvailable()) {
        // The preloader goes up before Buy, so an answer that arrives during the call finds it
        // shown and can hide it. In the other order it would be raised after the answer and stay.
        ShowPreloader(true);
        // False is handled as a purchase that did not start, so the preloader is taken down here.
        // Otherwise the success or failure callback does that.
        if (!_purchase.Buy()) {
            ShowPreloader(false);
            EconomyView::ShowErrorToast(_informationTextController, "Please try again later!");
        }
        return;
    }
    // A second look: the connection may have come back meanwhile.
    const bool online = network != nullptr && network->IsNetworkConnectionAvailable();
    // A missing network controller counts as offline and gives the "No Connection!" text.
    EconomyView::ShowErrorToast(_informationTextController,
                                online ? "Server Error!\nTry Again Later" : "No Connection!");
}

// --- Reward page --------------------------------------------------------------------------------------

namespace {
// Rest and start positions, relative to the group nodes made in the page's template. The bank's
// group is at height 250, so the bank itself lands at 250 - 188 = 62 above the middle. ResetView
// and the template share these values, so change them here and not in one of the two.
constexpr engine::Vector2 kPiggyBankAt{0, -188};
constexpr engine::Vector2 kDescriptionAt{0, -293};
constexpr engine::Vector2 kGoldStart{0, -320};
} // namespace

// Kills whichever sequence is still running, so its remaining steps do not play after the page is
// gone.
void PiggyBankQuestRewardPage::OnDestroy() {
    StopShowPiggyBankSequence();
    StopOpenPiggyBankSequence();
}

// Needs a non-null record, as OnPageClose is read even after a failed cast. The opened flag is
// kept, so arranging the page again after the bank was broken selects the opened state without
// reporting the reward a second time.
void PiggyBankQuestRewardPage::ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) {
    if (auto args = std::dynamic_pointer_cast<PageArgs::PiggyBankQuestRewardPageArgs>(pageArgs)) {
        _piggyBankQuestReward = args->PiggyBankQuestReward;
        _onRewardPiggyBankOpen = args->OnRewardPiggyBankOpen;
    } else {
        engine::Console::LogError("[PiggyBankQuestRewardPage] -> arranged with a record of another kind");
    }
    _onPageClose = pageArgs->OnPageClose;
    ResetView();
    if (_isPiggyBankOpened) {
        ArrangeOpenedState();
    } else {
        ArrangeClosedState();
    }
}

// Puts the animated parts back to small, hidden starting values. It must run before a reveal
// sequence, which only shows the parts and grows them to full scale.
void PiggyBankQuestRewardPage::ResetView() {
    SetNextButtonInteractableStatus(false);
    if (engine::Image* bank = _piggyBankImage.Get()) {
        bank->SetSprite(_isPiggyBankOpened ? _openPiggyBankSprite : _closedPiggyBankSprite);
    }
    SetText(_descriptionText, _isPiggyBankOpened ? "Tap to continue" : "Tap to break");
    // Each entry is part, position and starting scale. The bank and the text start at a tenth of
    // their size, the gold at 0.04, and the gold also starts low because it rises while it grows.
    const std::tuple<engine::Handle<engine::RectTransform>, engine::Vector2, float> parts[] = {
        {_piggyBankImageRectTransform, kPiggyBankAt, 0.1f},
        {_descriptionRectTransform, kDescriptionAt, 0.1f},
        {_goldRewardRectTransform, kGoldStart, 0.04f}};
    // A part whose handle is empty is skipped, and the others are still reset.
    for (const auto& [part, at, scale] : parts) {
        if (engine::RectTransform* rect = part.Get()) {
            EconomyView::Place(*rect, at, scale);
            rect->GetGameObject().SetActive(false);
        }
    }
    SetShown(_glowEffect, false);
    SetShown(_breakEffect, false);
}

// Prepares the bank to be tapped. The button is locked here and unlocked by the end of the show
// sequence.
void PiggyBankQuestRewardPage::ArrangeClosedState() {
    SetShown(_breakEffect, false);
    SetNextButtonInteractableStatus(false);
    if (engine::Image* bank = _piggyBankImage.Get()) {
        bank->SetSprite(_closedPiggyBankSprite);
    }
    SetText(_descriptionText, "Tap to break");
    // The amount is written now although the gold is still hidden; the opened state does not set
    // it again.
    SetText(_goldAmountText, std::to_string(_piggyBankQuestReward.GoldRewardAmount));
    StartShowPiggyBankSequence();
}

// Reached from ArrangePage after a reset, but also straight from the tap, which skips ResetView.
// That is why sprite, text and button lock are set again here, and why the gold still has its low
// starting position when it appears.
void PiggyBankQuestRewardPage::ArrangeOpenedState() {
    // Hides the words at once, so the changed text is not seen until the sequence brings it back.
    SetShown(_descriptionRectTransform, false);
    SetShown(_glowEffect, false);
    SetNextButtonInteractableStatus(false);
    if (engine::Image* bank = _piggyBankImage.Get()) {
        bank->SetSprite(_openPiggyBankSprite);
    }
    SetText(_descriptionText, "Tap to continue");
    StartOpenPiggyBankSequence();
}

// Timeline: glow at 0.02, bank from 0.1 to 0.3, words from 0.2 to 0.4, then the button. The times
// are absolute, so a missing part does not shift the others.
void PiggyBankQuestRewardPage::StartShowPiggyBankSequence() {
    StopShowPiggyBankSequence();
    engine::TweenManager& tweens = GetRuntime().Tweens();
    _showSequence = tweens.CreateSequence();
    engine::Handle<PiggyBankQuestRewardPage> self(this);
    // A local copy lets the lambda capture just the handle and not the page.
    auto glow = _glowEffect;
    _showSequence.InsertCallback(0.02, [glow] { SetShown(glow, true); });
    const std::pair<engine::Handle<engine::RectTransform>, double> steps[] = {
        {_piggyBankImageRectTransform, 0.1}, {_descriptionRectTransform, 0.2}};
    for (const auto& [part, at] : steps) {
        if (engine::RectTransform* rect = part.Get()) {
            // The part is shown at the moment its growth starts, since ResetView left it inactive.
            _showSequence.InsertCallback(at, [part] { SetShown(part, true); });
            _showSequence.Insert(at, EconomyView::ScaleTo(tweens, *rect, 1.0f, 0.2, Ease::OutBack));
        }
    }
    // Appended rather than inserted, so it follows the last tween even if the times above change.
    // The button stays locked until then, and a tap cannot cut the reveal short.
    _showSequence.AppendCallback([self] {
        if (PiggyBankQuestRewardPage* page = self.Get()) {
            page->_showSequence = {};
            page->SetNextButtonInteractableStatus(true);
        }
    });
}

// Timeline: burst at 0, gold from 0.8 to 1.1, words from 1.5 to 1.7, then the button. The gap
// after the gold leaves it alone on the page for a moment.
void PiggyBankQuestRewardPage::StartOpenPiggyBankSequence() {
    StopOpenPiggyBankSequence();
    engine::TweenManager& tweens = GetRuntime().Tweens();
    _openSequence = tweens.CreateSequence();
    engine::Handle<PiggyBankQuestRewardPage> self(this);
    auto effect = _breakEffect;
    _openSequence.InsertCallback(0.0, [effect] { SetShown(effect, true); });
    if (engine::RectTransform* gold = _goldRewardRectTransform.Get()) {
        auto part = _goldRewardRectTransform;
        _openSequence.InsertCallback(0.8, [part] { SetShown(part, true); });
        _openSequence.Insert(0.8, EconomyView::ScaleTo(tweens, *gold, 1.0f, 0.3, Ease::OutQuad));
        // Runs alongside the scaling with the same start, length and easing, so the gold rises
        // from -320 to 45 as it grows.
        _openSequence.Insert(0.8, EconomyView::MoveTo(tweens, *gold, {0, 45}, 0.3, Ease::OutQuad));
    }
    if (engine::RectTransform* description = _descriptionRectTransform.Get()) {
        auto part = _descriptionRectTransform;
        _openSequence.InsertCallback(1.5, [part] { SetShown(part, true); });
        _openSequence.Insert(1.5, EconomyView::ScaleTo(tweens, *description, 1.0f, 0.2, Ease::OutBack));
    }
    _openSequence.AppendCallback([self] {
        if (PiggyBankQuestRewardPage* page = self.Get()) {
            // The finished sequence is dropped before the button is unlocked, so the member is
            // empty by the time the next tap can come.
            page->_openSequence = {};
            page->SetNextButtonInteractableStatus(true);
        }
    });
}

// Also runs before the first sequence is made, because the start method calls it to prevent two
// sequences from driving the same parts.
void PiggyBankQuestRewardPage::StopShowPiggyBankSequence() {
    _showSequence.Kill();
    _showSequence = {};
}

void PiggyBankQuestRewardPage::StopOpenPiggyBankSequence() {
    _openSequence.Kill();
    _openSequence = {};
}

void PiggyBankQuestRewardPage::SetNextButtonInteractableStatus(bool status) {
    EconomyView::SetInteractable(_nextButton, status);
}

// One button serves both taps, and the flag decides which one this is.
void PiggyBankQuestRewardPage::OnNextButtonClicked() {
    PlayClickButtonAudio();
    if (_isPiggyBankOpened) {
        ClosePage(true, _onPageClose);
        return;
    }
    // Set before the callback: if a tap were handled during it, that tap would take the closing
    // branch and the reward could not be reported twice.
    _isPiggyBankOpened = true;
    if (_onRewardPiggyBankOpen) {
        _onRewardPiggyBankOpen(_piggyBankQuestReward);
    }
    ArrangeOpenedState();
}

// --- Templates ----------------------------------------------------------------------------------------

engine::Template PiggyBankQuestInfoPopupTemplate() {
    // The button lambdas capture popup by reference, which holds because the buttons are built
    // below the root that carries the popup.
    return {"PiggyBankQuestInfoPopup", [](engine::GameObject& root) {
                auto& popup = MakeViewRoot<PiggyBankQuestInfoPopup>(root);
                auto& box = Ui::Dialog(root, {880, 1040}, "Piggy Bank").GetGameObject();
                popup._closeButton = &Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                Ui::Icon(box, Ui::Place::Center({240, 240}, {0, 200}), engine::IconShape::Heart,
                         Ui::Palette::Gold);
                popup._descriptionText =
                    &Ui::Text(box, Ui::Place::Center({780, 140}, {0, 10}), "", Ui::TextStyle::Muted());
                auto& well = Ui::Panel(box, Ui::Place::Center({700, 80}, {0, -120}), Ui::PanelStyle::Inset())
                                 .GetGameObject();
                auto& fill = Ui::Node(well, "Progress", Ui::Place::Fill(8)).AddComponent<engine::Image>();
                fill.SetSprite(engine::Sprite::RoundedRect("progress", 0.5f));
                fill.SetColor(Ui::Palette::Gold);
                // The fill amount set in ArrangeView works on an image of the Filled type.
                fill.SetImageType(engine::Image::Type::Filled);
                // The bar is only a display, so it must not catch taps.
                fill.RaycastTarget = false;
                popup._progressImage = &fill;
                // The counter sits on the fill and on the empty track alike: light letters with a dark rim
                // read on both.
                popup._progressText = &Ui::Text(well, Ui::Place::Fill(), "0/3000",
                                                {Ui::FontSize::Body, Ui::Palette::Text, true});
                auto& rim = popup._progressText->GetGameObject().AddComponent<engine::Outline>();
                rim.SetEffectColor(Ui::Palette::TextDark);
                rim.SetEffectDistance({4.0f, -4.0f});
                // Same size and place as the purchase button below; ArrangeView picks the visible
                // one.
                popup._continueButton =
                    &Ui::TextButton(box, Ui::Place::Bottom({520, 150}, 70), "Continue",
                                    Ui::ButtonStyle::Primary, [&popup] { popup.OnContinueButtonClicked(); });
                // The button's own caption is empty because a separate label on top of it carries
                // the price.
                auto& purchase =
                    Ui::TextButton(box, Ui::Place::Bottom({520, 150}, 70), "", Ui::ButtonStyle::Gold,
                                   [&popup] { popup.OnPurchaseOfferButtonClicked(); });
                popup._purchaseButton = &purchase;
                popup._offerPriceText = &Ui::Text(purchase.GetGameObject(), Ui::Place::Fill(), "Buy",
                                                  {Ui::FontSize::Button, Ui::Palette::TextDark, true});
                // Sits at the same height as the buttons, so it appears over the purchase button
                // it locks.
                popup._preloader = EconomyView::Preloader(box, Ui::Place::Bottom({150, 150}, 70));
            }};
}

engine::Template PiggyBankQuestRewardPageTemplate() {
    // Builds the groups first and then the parts inside them. The parts whose handles ResetView
    // places use the same constants, so it returns them to where they were built.
    return {"PiggyBankQuestRewardPage", [](engine::GameObject& root) {
                auto& page = MakeViewRoot<PiggyBankQuestRewardPage>(root);
                auto& frame = Ui::PageFrame(root, "Piggy Bank").GetGameObject();
                page._closedPiggyBankSprite = engine::Sprite::Icon("piggy-closed", engine::IconShape::Heart);
                page._openPiggyBankSprite = engine::Sprite::Icon("piggy-open", engine::IconShape::Diamond);
                // The art sits above the middle of the page and the text below it; the parts' own places are
                // relative to these.
                auto& art = Ui::Node(frame, "PiggyBankGroup", Ui::Place::Center({10, 10}, {0, 250}));
                auto& words = Ui::Node(frame, "DescriptionGroup", Ui::Place::Center({10, 10}, {0, -150}));
                // Glow, burst and bank share one centre. At 460 and 520 across, the first two
                // reach out beyond the bank's 300.
                auto& glow = Ui::Icon(art, Ui::Place::Center({460, 460}, kPiggyBankAt),
                                      engine::IconShape::Ring, Ui::Hex(0xFFE97A, 0.35f));
                page._glowEffect = glow.GetComponent<engine::RectTransform>();
                auto& burst = Ui::Icon(art, Ui::Place::Center({520, 520}, kPiggyBankAt),
                                       engine::IconShape::Star, Ui::Hex(0xFFC93C, 0.4f));
                page._breakEffect = burst.GetComponent<engine::RectTransform>();
                auto& bank = Ui::Icon(art, Ui::Place::Center({300, 300}, kPiggyBankAt),
                                      engine::IconShape::Heart, Ui::Palette::Gold);
                page._piggyBankImage = &bank;
                page._piggyBankImageRectTransform = bank.GetComponent<engine::RectTransform>();
                // With this group at 300, the gold starts at 300 - 320 = -20 and ends at 300 + 45
                // = 345 relative to the middle of the frame.
                auto& rewards = Ui::Node(frame, "Rewards", Ui::Place::Center({900, 300}, {0, 300}));
                page._rewardsRectTransform = rewards.GetComponent<engine::RectTransform>();
                auto& gold = Ui::Node(rewards, "GoldReward", Ui::Place::Center({300, 300}, kGoldStart));
                page._goldRewardRectTransform = gold.GetComponent<engine::RectTransform>();
                // Icon and amount are children of the gold node, so moving and scaling that node
                // carries both.
                page._goldRewardImage = &Ui::GoldIcon(gold, Ui::Place::Center({200, 200}, {0, 50}));
                page._goldAmountText =
                    &Ui::Text(gold, Ui::Place::Center({300, 90}, {0, -110}), "0", Ui::TextStyle::Amount());
                auto& description = Ui::Text(words, Ui::Place::Center({800, 100}, kDescriptionAt),
                                             "Tap to break", Ui::TextStyle::Heading());
                page._descriptionText = &description;
                page._descriptionRectTransform = description.GetComponent<engine::RectTransform>();
                // Tapping is not limited to the bank's picture. This button is what the sequences
                // lock and unlock.
                page._nextButton = &EconomyView::TapAnywhere(root, [&page] { page.OnNextButtonClicked(); });
            }};
}

} // namespace Assets::Scripts
