/*
 * Polls touch 0 once per Update and turns its phases into events for the board. An accepted Began
 * sets _isTouchDown, and until that flag is set later phases are dropped, so a refused press stays
 * silent to its end. Drag deltas come from the previous normalised position, which each move
 * replaces. SimulateTouchUp and a pause end the press without the finger lifting.
 */
#include "board/InputGameplayController.h"

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace Assets::VornGames::Game::Scripts {
// Reads _input unchecked, so Update tests it first. On a 1080 pixel wide screen, (540, 960)
// becomes (0.5, 0.889, 0).
engine::Vector3 InputGameplayController::Normalised(engine::Vector2 pixel) const {
    const float width = _input->ScreenSize().x > 0.0f ? _input->ScreenSize().x : 1.0f;
    return {pixel.x / width, pixel.y / width, 0.0f};
}

void InputGameplayController::Update() {
    if (!_isInputDetectionActive || !_input || _input->TouchCount() == 0)
        return;
    const engine::Touch& touch = _input->GetTouch(0);
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        // A Began while a touch still counts as down changes nothing, so the drag under way keeps
        // its total.
        if (_isTouchDown)
            return;
        if (_isInputCameraEnabled && !_isInputCameraEnabled())
            return;
        if (_isOverInterface && _isOverInterface(touch.position))
            return;
        _isTouchDown = true;
        _touchTotalDragDelta = {};
        _touchPreviousPos = Normalised(touch.position);
        OnTouchDown.Invoke();
        return;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary: {
        if (!_isTouchDown)
            return;
        _touchCurrentPos = Normalised(touch.position);
        const engine::Vector3 delta = _touchCurrentPos - _touchPreviousPos;
        _touchTotalDragDelta += delta;
        // Moved on before the event is raised, so the next delta starts from this position
        // whatever a handler does.
        _touchPreviousPos = _touchCurrentPos;
        OnTouchDrag.Invoke(delta, _touchTotalDragDelta, touch.position);
        return;
    }
    case engine::TouchPhase::Ended:
        if (!_isTouchDown)
            return;
        // Cleared before the event, so a handler that asks IsTouchDown already gets false.
        _isTouchDown = false;
        _touchTotalDragDelta = {};
        OnTouchUp.Invoke();
        return;
    case engine::TouchPhase::Canceled:
        // The touch stays down: the next finger's moves carry on the drag until one ends.
        return;
    }
}

// A finger still on the screen is ignored from here on, until a new Began is accepted.
void InputGameplayController::SimulateTouchUp() {
    _isTouchDown = false;
    _touchTotalDragDelta = {};
    OnTouchUp.Invoke();
}

void InputGameplayController::SimulateTouchDownForTheFirstTime() {
    engine::PointerEventData data;
    data.pressed = &GetGameObject();
    for (engine::IPointerDownHandler* handler : GetGameObject().GetComponents<engine::IPointerDownHandler>())
        handler->OnPointerDown(data);
}

void InputGameplayController::OnApplicationPause(bool paused) {
    if (paused)
        SimulateTouchUp();
}
} // namespace Assets::VornGames::Game::Scripts
