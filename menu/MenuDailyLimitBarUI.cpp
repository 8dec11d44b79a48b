/*
 * Shows how long is left of a daily limit, as text on a progress bar. Start, both user events and
 * the end of a countdown all lead to ArrangeAppropriateUI, which decides afresh whether a
 * countdown has to run. The countdown refreshes the text once a second until the limit is
 * finished, then hands back to ArrangeAppropriateUI. `_countdown` holds the running routine, so
 * that it can be stopped before another starts.
 */
#include "menu/MenuDailyLimitBarUI.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "framework/ui/ViewLayout.h"
#include "live/DailyLimitController.h"
#include "player/NetworkController.h"
#include "player/UserController.h"

namespace Assets::Scripts {

void MenuDailyLimitBarUI::Start() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _timeController = registry->TimeController;
        _networkController = registry->NetworkController;
        _dailyLimitController = registry->DailyLimitController;
    }
    // Comes after the handles are filled: without a DailyLimitController it returns before any
    // countdown starts.
    ArrangeAppropriateUI();
    if (UserController* user = _userController.Get()) {
        // The numbers the event carries are ignored, as the state is read anew from the
        // controllers.
        _crystals = user->OnCollectedCrystalUpdated.Subscribe([this](int, int) { ArrangeAppropriateUI(); });
        _pet = user->OnEquippedPetChanged.Subscribe([this] { ArrangeAppropriateUI(); });
    }
}

void MenuDailyLimitBarUI::OnDestroy() {
    _crystals.Reset();
    _pet.Reset();
    StopRoutine(_countdown);
}

void MenuDailyLimitBarUI::ArrangeAppropriateUI() {
    // Stopped first, or an event arriving during a countdown would leave two routines writing the
    // same labels.
    StopRoutine(_countdown);
    if (engine::RectTransform* bar = _progressBar.Get()) {
        bar->GetGameObject().SetActive(true);
    }
    DailyLimitController* limit = _dailyLimitController.Get();
    if (limit == nullptr || !limit->IsDailyLimitPassed()) {
        return;
    }
    const NetworkController* network = _networkController.Get();
    const bool online = network != nullptr && network->IsNetworkConnectionAvailable();
    // Finished counts as over only with a connection. Offline, a countdown starts again, breaks at
    // its first check and comes back here, until the network is available or the limit no longer
    // counts as passed.
    if (limit->IsDailyLimitFinished() && online) {
        return;
    }
    // Countdown waits before its first refresh, so without this call the old text would stay until
    // then.
    ShowRemainingTime();
    _countdown = StartRoutine(Countdown());
}

void MenuDailyLimitBarUI::ShowRemainingTime() {
    const DailyLimitController* limit = _dailyLimitController.Get();
    if (limit != nullptr) {
        SetProgressText(TimeController::GetPrettyTimeTextAlternate(
            limit->GetRemainingTimestampToDailyLimitFinish(), true));
    }
}

engine::Routine MenuDailyLimitBarUI::Countdown() {
    // In step with the other countdowns: first at the next whole second of the game's clock.
    const double now = GetTime().UnscaledTimeSinceStartup();
    co_await engine::WaitForSecondsRealtime(now - std::floor(now));
    for (;;) {
        ShowRemainingTime();
        DailyLimitController* limit = _dailyLimitController.Get();
        if (limit == nullptr || limit->IsDailyLimitFinished()) {
            break;
        }
        co_await engine::WaitForSecondsRealtime(1.0);
    }
    // Cleared before the call below, whose first step stops `_countdown`: that would otherwise be
    // the very routine still running this line.
    _countdown = {};
    ArrangeAppropriateUI();
}

void MenuDailyLimitBarUI::SetProgressText(const std::string& text) {
    for (auto& label : _progressTexts) {
        if (engine::Label* l = label.Get()) {
            l->SetText(text);
        }
    }
}

void MenuDailyLimitBarUI::SetProgressFillAmount(float fraction) {
    if (engine::Image* fill = _progressFillImage.Get()) {
        fill->SetFillAmount(fraction);
    }
}

MenuDailyLimitBarUI& BuildMenuDailyLimitBar(engine::GameObject& parent) {
    engine::GameObject& root = Ui::Node(parent, "MenuDailyLimitBar", Ui::Place::Center({600, 90}));
    auto& bar = root.AddComponent<MenuDailyLimitBarUI>();
    engine::GameObject& progress = Ui::Node(root, "ProgressBar", Ui::Place::Fill());
    bar._progressBar = progress.GetComponent<engine::RectTransform>();
    Ui::Panel(progress, Ui::Place::Fill(), Ui::PanelStyle::Inset());
    auto& fill = Ui::Node(progress, "Fill", Ui::Place::Fill(10)).AddComponent<engine::Image>();
    fill.SetColor(Ui::Palette::Primary);
    // Filled and Horizontal together let SetProgressFillAmount uncover the bar sideways without
    // resizing it.
    fill.SetImageType(engine::Image::Type::Filled);
    fill.SetMethod(engine::Image::FillMethod::Horizontal);
    bar._progressFillImage = &fill;
    bar._progressTexts.emplace_back(&Ui::Text(progress, Ui::Place::Fill(), "", Ui::TextStyle::Body()));
    return bar;
}

} // namespace Assets::Scripts
