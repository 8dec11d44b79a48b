#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Assets::Scripts {

class UserController;
class TimeController;

// How long the game has been played: the player record's lifetime play time plus the current stretch
// in the foreground. Each loss of focus adds the stretch to the record; time without focus is not
// counted.
class PlayTimeController : public engine::Component {
public:
    // Seconds: the stored lifetime play time plus the current stretch.
    int32_t GetCurrentTotalPlayTime() const;
    // Client UTC seconds since the current stretch began.
    int32_t GetCurrentSessionPlayTime() const;

protected:
    void Start() override;
    void OnApplicationFocus(bool focused) override;

private:
    int64_t Now() const;

    int64_t _sessionStartTimestamp = 0;
    engine::Handle<UserController> _userController;
    engine::Handle<TimeController> _timeController;
};

} // namespace Assets::Scripts
