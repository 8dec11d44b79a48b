#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/models/DailyGiftTypes.h"
#include "framework/ui/ViewLayout.h"

namespace Assets::Scripts {

class TimeController;
class NetworkController;
class DailyGiftController;

// One kind of daily gift: its price while it is open today, otherwise the time to the next reset.
class DailyGiftOfferUI : public engine::Component {
public:
    DailyGiftTypes _dailyGiftType = DailyGiftTypes::OneTimeFree;
    engine::Handle<engine::Label> _priceText;
    engine::Handle<engine::Label> _timerText;
    engine::Handle<engine::RectTransform> _remainingUsagesUIRectTransform;
    engine::Handle<engine::Label> _remainingUsagesCountText;

    void ArrangeAppropriateUI();
    bool IsCountdownRunning() const { return _countdown.IsRunning(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StopCountdown();
    void WriteTimer();
    engine::Routine Countdown();

    engine::Handle<TimeController> _timeController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<DailyGiftController> _dailyGiftController;
    engine::Subscription _claimed;
    engine::Subscription _finished;
    engine::RoutineHandle _countdown;
};

// A gift widget under `parent`, with `price` as its price text.
DailyGiftOfferUI& BuildDailyGiftOffer(engine::GameObject& parent, const Ui::Place& place, DailyGiftTypes type,
                                      std::string title, std::string price);

} // namespace Assets::Scripts
