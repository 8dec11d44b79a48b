/*
 * Builds and drives five blocking dialogs, each with a title, a message and one button. A template
 * function builds the objects through BuildWarning and wires the button to the class's handler.
 * ArrangeWarning later takes what it needs from the record, a close callback, a replacement text
 * or both, and a button press acts on what was kept, so arranging has to come before the press.
 * Only the no-connection handler asks for its own dialog to close; the other four make no close
 * call.
 */
#include "framework/ui/views/CommonWarnings.h"

#include "engine/Console.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/WarningController.h"

namespace Assets::Scripts {

namespace {
// A non-empty message replaces the template's text.
void ApplyMessage(const WarningArgs& args, const engine::Handle<engine::Label>& label) {
    if (!args.Message.empty() && label) {
        label->SetText(args.Message);
    }
}

// Tests the record's dynamic type. A null record fails the cast too and gets the same log line, so
// a caller may dereference `args` after a true result.
template <class TArgs> bool Accepts(const std::shared_ptr<WarningArgs>& args, const char* warning) {
    if (std::dynamic_pointer_cast<TArgs>(args)) {
        return true;
    }
    engine::Console::LogError(std::string("[") + warning + "] -> arranged with a record of another kind");
    return false;
}

// One warning's picture: a dialog with its title, its message and its one button.
template <class TWarning>
TWarning& BuildWarning(engine::GameObject& root, const char* title, const char* message, const char* button,
                       Ui::ButtonStyle style, void (TWarning::*onClick)(),
                       engine::Label** messageLabel = nullptr) {
    // Made first because the button's lambda below captures this component by reference; the
    // reference holds only while the component lives.
    TWarning& warning = MakeViewRoot<TWarning>(root);
    auto& box = Ui::Dialog(root, {880, 820}, title).GetGameObject();
    engine::Label& text =
        Ui::Text(box, Ui::Place::Center({760, 330}, {0, 30}), message, Ui::TextStyle::Body());
    // Only warnings that can rewrite their text pass a pointer; the others leave it null and keep
    // the text built here.
    if (messageLabel != nullptr) {
        *messageLabel = &text;
    }
    Ui::TextButton(box, Ui::Place::Bottom({540, 160}, 70), button, style,
                   [&warning, onClick] { (warning.*onClick)(); });
    return warning;
}
} // namespace

void NoConnectionWarning::ArrangeWarning(const std::shared_ptr<WarningArgs>& warningArgs) {
    // A refused record leaves `_onClose` and the built text as they were; a retry press would
    // still ask to close, with whatever callback is held.
    if (!Accepts<NoConnectionWarningArgs>(warningArgs, "NoConnectionWarning")) {
        return;
    }
    _onClose = warningArgs->OnWarningClose;
    ApplyMessage(*warningArgs, _messageText);
}

void NoConnectionWarning::OnRetryButtonClicked() {
    PlayClickButtonAudio();
    CloseWarning(true, _onClose);
}

void MaintenanceWarning::ArrangeWarning(const std::shared_ptr<WarningArgs>& warningArgs) {
    // Reads only the base record, so any kind of record will do, but it must not be null. Its
    // Message has no effect on this warning.
    _onClose = warningArgs->OnWarningClose;
}

void MaintenanceWarning::OnRetryButtonClicked() {
    PlayClickButtonAudio();
    // Nothing here closes the warning or clears `_onClose`, so each press calls it again; with no
    // callback set, a press only plays the click.
    if (_onClose) {
        _onClose();
    }
}

void UpdateWarning::ArrangeWarning(const std::shared_ptr<WarningArgs>& warningArgs) {
    _onClose = warningArgs->OnWarningClose;
}

void UpdateWarning::OnUpdateButtonClicked() {
    PlayClickButtonAudio();
    if (_onClose) {
        _onClose();
    }
}

void RestartWarning::ArrangeWarning(const std::shared_ptr<WarningArgs>& warningArgs) {
    // Only the text is taken. The record's close callback is not kept, since the button goes to
    // the registry instead.
    ApplyMessage(*warningArgs, _messageText);
}

void RestartWarning::OnRestartButtonClicked() {
    PlayClickButtonAudio();
    if (ControllerManager* registry = ControllerManager::Instance()) {
        registry->RestartGame();
    }
}

void BannedAccountWarning::ArrangeWarning(const std::shared_ptr<WarningArgs>& warningArgs) {
    // Looked up before the kind check, so the support button has its controller even when the
    // record is refused.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _supportLogController = registry->SupportLogController;
    }
    if (!Accepts<BannedAccountWarningArgs>(warningArgs, "BannedAccountWarning")) {
        return;
    }
    ApplyMessage(*warningArgs, _messageText);
}

void BannedAccountWarning::OnSupportButtonClicked() {
    PlayClickButtonAudio();
    if (SupportLogController* log = _supportLogController.Get()) {
        log->SendMail(kMailTitle);
    }
}

engine::Template NoConnectionWarningTemplate() {
    return {"NoConnectionWarning", [](engine::GameObject& root) {
                // BuildWarning fills this pointer before it returns, so the handle set below
                // refers to the label just built, which ArrangeWarning can then rewrite.
                engine::Label* message = nullptr;
                auto& w = BuildWarning<NoConnectionWarning>(
                    root, "No connection", "Check your internet connection and try again.", "Retry",
                    Ui::ButtonStyle::Primary, &NoConnectionWarning::OnRetryButtonClicked, &message);
                w._messageText = message;
            }};
}

engine::Template MaintenanceWarningTemplate() {
    return {"MaintenanceWarning", [](engine::GameObject& root) {
                BuildWarning<MaintenanceWarning>(
                    root, "Maintenance", "We are improving the game. Please come back in a little while.",
                    "Retry", Ui::ButtonStyle::Primary, &MaintenanceWarning::OnRetryButtonClicked);
            }};
}

engine::Template UpdateWarningTemplate() {
    return {"UpdateWarning", [](engine::GameObject& root) {
                BuildWarning<UpdateWarning>(
                    root, "Update needed", "A new version of the game is out. Update to keep playing.",
                    "Update", Ui::ButtonStyle::Gold, &UpdateWarning::OnUpdateButtonClicked);
            }};
}

engine::Template RestartWarningTemplate() {
    return {"RestartWarning", [](engine::GameObject& root) {
                engine::Label* message = nullptr;
                auto& w = BuildWarning<RestartWarning>(
                    root, "Restart", "Something went wrong. Restart the game.", "Restart",
                    Ui::ButtonStyle::Primary, &RestartWarning::OnRestartButtonClicked, &message);
                w._messageText = message;
            }};
}

engine::Template BannedAccountWarningTemplate() {
    return {"BannedAccountWarning", [](engine::GameObject& root) {
                engine::Label* message = nullptr;
                auto& w = BuildWarning<BannedAccountWarning>(
                    root, "Account blocked",
                    "This account has been blocked. Write to us if you think this is a mistake.",
                    "Contact support", Ui::ButtonStyle::Secondary,
                    &BannedAccountWarning::OnSupportButtonClicked, &message);
                w._messageText = message;
            }};
}

} // namespace Assets::Scripts
