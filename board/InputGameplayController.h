#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Vector3.h"
#include "engine/input/Input.h"

#include <functional>

namespace Assets::VornGames::Game::Scripts {
// Turns the first finger on the screen into touch-down, drag and touch-up events for the board.
// Positions are screen pixels divided by the screen width on both axes. A touch that begins over the
// interface belongs to the interface and raises nothing at all.
class InputGameplayController : public engine::Component {
public:
    engine::Event<> OnTouchDown;
    engine::Event<> OnTouchUp;
    // Delta and total delta (normalised as above), and the finger itself in screen pixels.
    engine::Event<engine::Vector3, engine::Vector3, engine::Vector2> OnTouchDrag;

    void SetInput(const engine::Input* input) { _input = input; }
    // The input camera: whether it is enabled, and whether a pixel lies over the interface along its
    // ray (length 100 against the interface layer). Without them every touch reaches the board.
    void SetInputCamera(std::function<bool()> isEnabled,
                        std::function<bool(engine::Vector2 pixel)> isOverInterface) {
        _isInputCameraEnabled = std::move(isEnabled);
        _isOverInterface = std::move(isOverInterface);
    }

    bool IsInputDetectionActive() const { return _isInputDetectionActive; }
    void SetInputDetectionStatus(bool active) { _isInputDetectionActive = active; }
    bool IsTouchDown() const { return _isTouchDown; }

    // Lifts the finger as far as the board is concerned, whether or not one was down.
    void SimulateTouchUp();
    // A pointer-down interface event to this object's own handlers.
    void SimulateTouchDownForTheFirstTime();

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Vector3 Normalised(engine::Vector2 pixel) const;

    const engine::Input* _input = nullptr;
    std::function<bool()> _isInputCameraEnabled;
    std::function<bool(engine::Vector2)> _isOverInterface;
    bool _isInputDetectionActive = false;
    bool _isTouchDown = false;
    engine::Vector3 _touchCurrentPos;
    engine::Vector3 _touchPreviousPos;
    engine::Vector3 _touchTotalDragDelta;
};
} // namespace Assets::VornGames::Game::Scripts
