#pragma once

#include <cstdint>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    Color NormalColor = Color::White();
    Color HighlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color SelectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float ColorMultiplier = 1.0f;
    float FadeDuration = 0.1f;
};

// An element that can be pressed: it follows the finger through its selection states and tints its
// target graphic with the state's colour (cross-fading on unscaled time). Not interactable, or under a
// canvas group that is not, it shows the disabled state and ignores presses.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    ColorBlock Colors;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Interactable itself and under interactable groups.
    bool IsInteractable() const;
    SelectionState CurrentState() const { return _state; }

    Graphic* TargetGraphic() const { return _target.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Shows a state; the default tints the target graphic. `instant` skips the fade.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // The state's colour from the colour block.
    Color StateColor(SelectionState state) const;

private:
    void Refresh(bool instant);

    bool _interactable = true;
    // The groups' answer, good while no group's flags, no enabling or activation and no change of the
    // tree happened since it was asked.
    mutable bool _groupsAllow = true;
    mutable std::uint64_t _groupsAsked[3] = {};
    bool _pressed = false;
    SelectionState _state = SelectionState::Normal;
    bool _shown = false;
    Handle<Graphic> _target;
};

// Raises OnClick when a press on it is released over it, while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;
    void OnPointerClick(PointerEventData& data) override;
};

} // namespace engine
