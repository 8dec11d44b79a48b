#pragma once

namespace Assets::VornGames::Game::Scripts {
// Pitch of the block select sound: quick selects climb by 0.04 up to just above 1.2, a pause of half a
// second or more starts again at 1. Times are real seconds since start-up.
class BlockSelectPitch {
public:
    // Pitch for a select at real time now; remembers now as the last select.
    float Play(float now) {
        if (now - _lastBlockSelectTime < 0.5f) {
            if (_pitch < 1.2f)
                _pitch += 0.04f;
        } else {
            _pitch = 1.0f;
        }
        _lastBlockSelectTime = now;
        return _pitch;
    }

    void Reset() { _pitch = 1.0f; }
    float Pitch() const { return _pitch; }
    float LastBlockSelectTime() const { return _lastBlockSelectTime; }
    void ResetLastBlockSelectTime() { _lastBlockSelectTime = 0.0f; }

private:
    float _pitch = 1.0f;
    float _lastBlockSelectTime = 0.0f;
};
} // namespace Assets::VornGames::Game::Scripts
