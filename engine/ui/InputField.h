#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Label;

// The on-screen keyboard that a text field opens. The desktop has none, so typed keys stand in for it;
// tests drive it directly.
class TouchScreenKeyboard {
public:
    enum class Status { Visible, Done, Canceled, LostFocus };

    Status GetStatus() const { return _status; }
    bool WasCanceled() const { return _status == Status::Canceled; }
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    void Done() { _status = Status::Done; }
    void Cancel() { _status = Status::Canceled; }

private:
    friend class InputField;
    Status _status = Status::Visible;
    std::string _text;
};

// A single-line text field: a tap focuses it and opens the keyboard; typed text goes in (Backspace
// removes, Return finishes), and it shows its text, or the placeholder when empty, in its label.
class InputField : public Component, public IPointerClickHandler {
public:
    int CharacterLimit = 0; // 0: no limit
    bool Interactable = true;

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    void SetTextComponent(Label* label);
    void SetPlaceholder(Label* label);

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // The keyboard while the field is (or was last) focused; null before the first focus.
    TouchScreenKeyboard* Keyboard() { return _keyboardOpened ? &_keyboard : nullptr; }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void Update() override;

private:
    void Show();

    std::string _text;
    Handle<Label> _label;
    Handle<Label> _placeholder;
    TouchScreenKeyboard _keyboard;
    bool _keyboardOpened = false;
    bool _focused = false;
};

} // namespace engine
