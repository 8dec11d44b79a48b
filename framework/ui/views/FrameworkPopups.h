#pragma once

#include <memory>

#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "framework/ui/views/Popup.h"

namespace Assets::Scripts {

class PopupController;

// Gold is short: the close button and the back key close it; the store button closes it and then asks
// the popup queue to open the store.
class NoGoldWarningPopup : public Popup {
public:
    engine::Handle<PopupController> _popupController;

    void OnCloseButtonClicked() override;
    void OnStoreButtonClicked();

protected:
    void Awake() override;
};

// The no-gold popup's template, in the game's look. It has no queue method: a caller puts this template
// in its record's `PopupPrefab`.
engine::Template NoGoldWarningPopupTemplate();

} // namespace Assets::Scripts
