/*
 * Turns presses and the interactable flags into one selection state and shows it on the target
 * graphic. The setters, the pointer handlers and the frame update all meet in Refresh, which
 * starts a transition just when the resulting state differs from the one shown. A group above
 * sends no notice when it changes, so the polling in Update is what picks that up.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <iterator>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _target = graphic;
}

void Selectable::SetInteractable(bool value) {
    _interactable = value;
    if (!value) {
        // Dropped here so that switching back on with the finger still down shows the normal
        // state, not a stale press.
        _pressed = false;
    }
    Refresh(false);
}

bool Selectable::IsInteractable() const {
    if (!_interactable) {
        return false;
    }
    // Asked by every selectable every frame: the walk up for groups runs only after a change it reads.
    const Runtime& runtime = GetRuntime();
    const std::uint64_t now[3] = {CanvasGroup::Changes(), runtime.HierarchyVersion(),
                                  runtime.ActivationVersion()};
    // The stamp starts as zeros while the group counter starts at 1, so the first call is sure to
    // walk the groups.
    if (!std::equal(std::begin(now), std::end(now), std::begin(_groupsAsked))) {
        _groupsAllow = CanvasGroup::EffectiveInteractable(GetGameObject());
        std::copy(std::begin(now), std::end(now), std::begin(_groupsAsked));
    }
    return _groupsAllow;
}

void Selectable::Awake() {
    if (!_target) {
        _target = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    _pressed = false;
    Refresh(true);
}

void Selectable::Update() {
    Refresh(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) {
        _pressed = true;
        Refresh(false);
    }
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Not gated by IsInteractable: a press has to end even if the element was disabled meanwhile.
    _pressed = false;
    Refresh(false);
}

void Selectable::Refresh(bool instant) {
    const SelectionState state = !IsInteractable() ? SelectionState::Disabled
                                 : _pressed        ? SelectionState::Pressed
                                                   : SelectionState::Normal;
    // _state starts as Normal, so without _shown an element that begins as Normal would not get
    // its first tint.
    if (_shown && state == _state) {
        return;
    }
    _state = state;
    _shown = true;
    DoStateTransition(state, instant);
}

Color Selectable::StateColor(SelectionState state) const {
    switch (state) {
    case SelectionState::Normal:
        return Colors.NormalColor;
    case SelectionState::Highlighted:
        return Colors.HighlightedColor;
    case SelectionState::Pressed:
        return Colors.PressedColor;
    case SelectionState::Selected:
        return Colors.SelectedColor;
    case SelectionState::Disabled:
        return Colors.DisabledColor;
    }
    return Color::White();
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (Graphic* g = _target.Get()) {
        g->CrossFadeColor(StateColor(state) * Colors.ColorMultiplier, instant ? 0.0f : Colors.FadeDuration,
                          true, true);
    }
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        OnClick.Invoke();
    }
}

} // namespace engine
