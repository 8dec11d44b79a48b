/*
 * Draws one gift card that shows either its price or a ticking time to the next reset. Start, a
 * claim event, a finish event and the end of the countdown all lead to ArrangeAppropriateUI, which
 * asks the gift controller again and redraws the card from the answer, so the widget keeps no copy
 * of the gift's state. The builder fills in the gift type and the labels, which must be set before
 * Start draws with them.
 */
#include "live/DailyGiftOfferUI.h"

#include <cmath>

#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "live/DailyGiftController.h"
#include "live/EconomyViewParts.h"

namespace Assets::Scripts {

using EconomyView::SetShown;
using EconomyView::SetText;

void DailyGiftOfferUI::Start() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _timeController = registry->TimeController;
        _networkController = registry->NetworkController;
        _dailyGiftController = registry->DailyGiftController;
    }
    ArrangeAppropriateUI();
    if (DailyGiftController* gift = _dailyGiftController.Get()) {
        _claimed = gift->OnClaimDailyGift.Subscribe([this](DailyGiftTypes) { ArrangeAppropriateUI(); });
        _finished = gift->OnDailyGiftFinish.Subscribe([this] { ArrangeAppropriateUI(); });
    }
}

// Both event callbacks capture this widget, so the subscriptions must end with it.
void DailyGiftOfferUI::OnDestroy() {
    _claimed.Reset();
    _finished.Reset();
    StopCountdown();
}

void DailyGiftOfferUI::ArrangeAppropriateUI() {
    // Stopped before anything is decided, so a card that turns back to its price keeps no
    // countdown, and a redraw of a closed one does not leave two running.
    StopCountdown();
    DailyGiftController* gift = _dailyGiftController.Get();
    if (gift == nullptr) {
        return;
    }
    if (gift->IsDailyGiftOfferAvailable(_dailyGiftType)) {
        SetShown(_priceText, true);
        SetShown(_timerText, false);
        const bool threeTimes = _dailyGiftType == DailyGiftTypes::ThreeTimeWithAd;
        SetShown(_remainingUsagesUIRectTransform, threeTimes);
        if (threeTimes) {
            SetText(_remainingUsagesCountText,
                    std::to_string(gift->GetThreeTimeWithAdDailyGiftRemainingUsageCount()));
        }
        return;
    }
    SetShown(_priceText, false);
    SetShown(_remainingUsagesUIRectTransform, false);
    SetShown(_timerText, true);
    // Written at once, because the countdown first waits up to a second and the label would show
    // old text until then.
    WriteTimer();
    if (!_countdown.IsRunning()) {
        _countdown = StartRoutine(Countdown());
    }
}

void DailyGiftOfferUI::StopCountdown() {
    StopRoutine(_countdown);
}

void DailyGiftOfferUI::WriteTimer() {
    if (DailyGiftController* gift = _dailyGiftController.Get()) {
        SetText(_timerText, TimeController::GetPrettyTimeTextAlternate(
                                gift->GetRemainingTimestampToDailyGiftFinish(), true));
    }
}

engine::Routine DailyGiftOfferUI::Countdown() {
    const double now = GetRuntime().GetTime().UnscaledTimeSinceStartup();
    // Waits for the next whole second, so cards opened at different moments tick together: at 12.3
    // the wait is 0.7, at exactly 12.0 it is a full 1.0.
    co_await engine::WaitForSecondsRealtime(1.0 - (now - std::floor(now)));
    for (;;) {
        // Looked up again on each tick, as the controller may go away during a wait.
        DailyGiftController* gift = _dailyGiftController.Get();
        if (gift == nullptr) {
            co_return;
        }
        // The finished test starts the new day and raises the finish event, which arranges us again.
        if (gift->IsDailyGiftFinished()) {
            // The latch raises its event only on the first finished test, so the card is also
            // redrawn directly here. That pass starts a countdown of its own if the gift is still
            // closed, which is why this one ends.
            ArrangeAppropriateUI();
            co_return;
        }
        WriteTimer();
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

DailyGiftOfferUI& BuildDailyGiftOffer(engine::GameObject& parent, const Ui::Place& place, DailyGiftTypes type,
                                      std::string title, std::string price) {
    auto& card = Ui::Panel(parent, place, Ui::PanelStyle::Inset()).GetGameObject();
    card.SetName("DailyGiftOfferUI");
    Ui::Icon(card, Ui::Place::Center({130, 130}, {-250, 0}), engine::IconShape::Heart, Ui::Palette::Gold);
    Ui::Text(card, Ui::Place::Center({300, 80}, {-40, 25}), std::move(title), Ui::TextStyle::Heading());
    auto& widget = card.AddComponent<DailyGiftOfferUI>();
    widget._dailyGiftType = type;
    widget._priceText =
        &Ui::Text(card, Ui::Place::Center({240, 80}, {230, 0}), std::move(price), Ui::TextStyle::Amount());
    // Shares its centre with the price, which works because only one of the two is shown at a
    // time.
    widget._timerText = &Ui::Text(card, Ui::Place::Center({260, 80}, {230, 0}), "", Ui::TextStyle::Muted());
    auto& uses = Ui::Node(card, "RemainingUsages", Ui::Place::Center({300, 60}, {-40, -40}));
    widget._remainingUsagesUIRectTransform = uses.GetComponent<engine::RectTransform>();
    Ui::Text(uses, Ui::Place::Center({200, 60}, {-50, 0}), "Left today:", Ui::TextStyle::Caption());
    // The "3" is a placeholder that the first arrange overwrites for the three-times gift; for the
    // other types the whole node is hidden while the price shows.
    widget._remainingUsagesCountText =
        &Ui::Text(uses, Ui::Place::Center({80, 60}, {100, 0}), "3", Ui::TextStyle::Caption());
    return widget;
}

} // namespace Assets::Scripts
