#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Assets::Scripts {

class TimeController;
class UserController;
class NotificationController;

// The lives of the economy, switched off in this game: always 5 of 5, and every change is ignored.
class LifeController : public engine::Component {
public:
    static constexpr int MaxLife = 5;

    int GetCurrentLife() const { return MaxLife; }
    bool IsLifeFull() const { return true; }
    bool IsLifeEmpty() const { return false; }
    // Seconds a life takes to refill: 30 minutes, set when the controller starts.
    int64_t TimestampUnitFill = 0;

    int64_t CalculateTimestampToFullLife() const { return 0; }
    int64_t CalculateTimestampToNextLife() const { return 0; }
    int64_t CalculateTimestampToEndInfiniteLife() const { return 0; }

    void ChangeLife(int /*amount*/) {}
    void EarnLife(int /*amount*/) {}
    void LooseLife(int /*amount*/) {}
    void FullLife() {}
    void InfiniteLifeWithFullLife(int /*minutes*/) {}
    void InfiniteLifeWithoutFullLife(int /*minutes*/) {}
    // The change that keeps the lives within 0..MaxLife: none up (the lives are full), down to -MaxLife.
    static int CalculateAppropriateLifeChangeAmount(int change);

protected:
    void Start() override;

private:
    engine::Handle<TimeController> _timeController;
    engine::Handle<UserController> _userController;
    engine::Handle<NotificationController> _notificationController;
};

} // namespace Assets::Scripts
