/*
 * Builds the popup shown when gold runs short and handles its two buttons. The template function
 * creates the component and wires both buttons to it, while Awake fetches the popup queue from the
 * registry for the store button to use later.
 */
#include "framework/ui/views/FrameworkPopups.h"

#include "engine/Console.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PopupController.h"

namespace Assets::Scripts {

void NoGoldWarningPopup::Awake() {
    // Without a registry the handle stays empty, and the store button then does no more than the
    // close button.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _popupController = registry->PopupController;
    }
}

void NoGoldWarningPopup::OnCloseButtonClicked() {
    PlayClickButtonAudio();
    ClosePopup(true, {});
}

void NoGoldWarningPopup::OnStoreButtonClicked() {
    // Reuses the close handler, so the click sounds once, and the close is requested before the
    // store is asked for.
    OnCloseButtonClicked();
    if (PopupController* popups = _popupController.Get()) {
        popups->TriggerOpenStore();
    }
}

engine::Template NoGoldWarningPopupTemplate() {
    return {"NoGoldWarningPopup", [](engine::GameObject& root) {
                auto& popup = MakeViewRoot<NoGoldWarningPopup>(root);
                auto& box = Ui::Dialog(root, {860, 820}, "Low on gold").GetGameObject();
                Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                Ui::GoldIcon(box, Ui::Place::Center({170, 170}, {0, 150}));
                Ui::Text(box, Ui::Place::Center({740, 180}, {0, -40}),
                         "You need more gold for this. Get some in the store.", Ui::TextStyle::Body());
                Ui::TextButton(box, Ui::Place::Bottom({520, 160}, 70), "Store", Ui::ButtonStyle::Gold,
                               [&popup] { popup.OnStoreButtonClicked(); });
            }};
}

} // namespace Assets::Scripts
