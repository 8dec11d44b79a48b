/*
 * Edits a line of text while the field has focus and mirrors it in a label. A click or a direct
 * call opens the keyboard state; each Update then builds the new text from the keyboard's copy and
 * the typed bytes, and passes it to SetText, which brings keyboard, label and listeners into step.
 * Leaving the Visible status, by key or from the keyboard, ends the edit through
 * DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include "engine/GameObject.h"
#include "engine/Stage.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// Drops the last UTF-8 character.
void PopCharacter(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        // Continuation bytes are dropped until the character's first byte has gone too, so no
        // partial character remains.
        if ((c & 0xC0) != 0x80) {
            break;
        }
    }
}
std::size_t Characters(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        n += (c & 0xC0) != 0x80;
    }
    return n;
}
} // namespace

void InputField::SetTextComponent(Label* label) {
    _label = label;
}

void InputField::SetPlaceholder(Label* label) {
    _placeholder = label;
}

void InputField::SetText(std::string text) {
    // Update calls this every focused frame; stopping here keeps OnValueChanged for real changes.
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    _keyboard._text = _text;
    Show();
    OnValueChanged.Invoke(_text);
}

void InputField::ActivateInputField() {
    if (!Interactable) {
        return;
    }
    _focused = true;
    _keyboardOpened = true;
    _keyboard._status = TouchScreenKeyboard::Status::Visible;
    _keyboard._text = _text;
}

void InputField::DeactivateInputField() {
    if (!_focused) {
        return;
    }
    _focused = false;
    // Done or Canceled, set before the call, must survive, so only a keyboard still open counts as
    // having lost focus.
    if (_keyboard._status == TouchScreenKeyboard::Status::Visible) {
        _keyboard._status = TouchScreenKeyboard::Status::LostFocus;
    }
    OnEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::Update() {
    if (!_focused) {
        return;
    }
    if (_keyboard._status != TouchScreenKeyboard::Status::Visible) { // finished from the keyboard itself
        SetText(_keyboard._text);
        DeactivateInputField();
        return;
    }
    const Stage* stage = Stage::Of(GetRuntime());
    if (!stage) {
        return;
    }
    Input& input = const_cast<Stage*>(stage)->GetInput();
    std::string text = _keyboard._text;
    bool skipping = false;
    for (char c : input.TypedText()) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) { // a character starts
            // The limit is checked only where a character starts, so its bytes are kept or dropped
            // together. With limit 3 and text "ab", typing "éx" adds the é and skips the x. Zero
            // or less means no limit.
            skipping = CharacterLimit > 0 && Characters(text) >= static_cast<std::size_t>(CharacterLimit);
        }
        if (!skipping) {
            text += c;
        }
    }
    if (input.GetKeyDown(KeyCode::Backspace)) {
        PopCharacter(text);
    }
    SetText(text);
    if (input.GetKeyDown(KeyCode::Return)) {
        _keyboard._status = TouchScreenKeyboard::Status::Done;
        DeactivateInputField();
    } else if (input.GetKeyDown(KeyCode::Escape)) {
        _keyboard._status = TouchScreenKeyboard::Status::Canceled;
        DeactivateInputField();
    }
}

void InputField::Show() {
    if (Label* label = _label.Get()) {
        label->SetText(_text);
    }
    if (Label* placeholder = _placeholder.Get()) {
        placeholder->SetEnabled(_text.empty());
    }
}

} // namespace engine
