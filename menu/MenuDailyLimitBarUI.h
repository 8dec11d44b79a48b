#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Assets::Scripts {

class UserController;
class TimeController;
class NetworkController;
class DailyLimitController;

// A bar with a countdown to the end of the day's limit. With the daily limit switched off it only shows
// its progress bar and never counts down.
class MenuDailyLimitBarUI : public engine::Component {
public:
    engine::Handle<engine::RectTransform> _progressBar;
    std::vector<engine::Handle<engine::Label>> _progressTexts;
    engine::Handle<engine::Image> _progressFillImage;

    void ArrangeAppropriateUI();
    void SetProgressText(const std::string& text);
    void SetProgressFillAmount(float fraction);
    void UpdateProgressBar() {}
    bool IsCountingDown() const { return _countdown.IsRunning(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Countdown();
    void ShowRemainingTime();

    engine::Handle<UserController> _userController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<DailyLimitController> _dailyLimitController;
    engine::RoutineHandle _countdown;
    engine::Subscription _crystals;
    engine::Subscription _pet;
};

MenuDailyLimitBarUI& BuildMenuDailyLimitBar(engine::GameObject& parent);

} // namespace Assets::Scripts
