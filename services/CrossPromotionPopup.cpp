/*
 * Fills and closes the level-end promotion popup, runs its play action and builds its view. The
 * template creates the view and binds both buttons; ArrangePopup takes the callbacks from the
 * arguments and parses the remote text into the record. A press on play reports the click, runs
 * the caller's action and hands the record's address to the promotion controller, which decides
 * whether to open it. Controllers are looked up in the registry at each use, and a missing one
 * skips its own step.
 */
#include "services/CrossPromotionPopup.h"

#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "platform/JsonRecord.h"
#include "services/AnalyticsController.h"
#include "services/CrossPromotionArgs.h"
#include "services/CrossPromotionController.h"

namespace Assets::Scripts {

void CrossPromotionPopup::ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) {
    // Arguments of another type leave the promotion type and the play action as they were; the
    // close callback comes from the base arguments either way, so popupArgs must not be null.
    if (auto* args = dynamic_cast<CrossPromotionPopupArgs*>(popupArgs.get())) {
        _crossPromotionType = args->CrossPromotionType;
        _onPlay = args->OnPlay;
    }
    _onClose = popupArgs->OnPopupClose;
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    if (AnalyticsController* analytics = registry->AnalyticsController.Get()) {
        analytics->SendCrossPromoLevelEndShowedEvent(_crossPromotionType);
    }
    // Cleared before the read, so a missing or unreadable text cannot leave an earlier promotion's
    // address behind.
    _record = {};
    if (const ConfigController* config = registry->ConfigController.Get()) {
        const std::string text = config->GetStringConfig(kConfigKey);
        if (!text.empty()) {
            // A text that is not the record leaves the popup empty rather than half-filled.
            if (auto parsed = platform::FromJson<LevelEndRecord>(text)) {
                _record = std::move(parsed).Value();
            }
        }
    }
}

void CrossPromotionPopup::OnCloseButtonClicked() {
    if (_isPressed) {
        return;
    }
    _isPressed = true;
    PlayClickButtonAudio();
    // Both buttons go dead, so play cannot be pressed while the popup closes.
    for (auto* button : {_playButton.Get(), _closeButton.Get()}) {
        if (button != nullptr) {
            button->SetInteractable(false);
        }
    }
    ClosePopup(true, _onClose);
}

void CrossPromotionPopup::OnPlayButtonClicked() {
    PlayClickButtonAudio();
    ControllerManager* registry = ControllerManager::Instance();
    if (AnalyticsController* analytics =
            registry != nullptr ? registry->AnalyticsController.Get() : nullptr) {
        analytics->SendCrossPromoLevelEndClickedEvent(_crossPromotionType);
    }
    if (_onPlay) {
        _onPlay();
    }
    if (CrossPromotionController* promotion =
            registry != nullptr ? registry->CrossPromotionController.Get() : nullptr) {
        promotion->OpenAddressIfAllowed(_record.googlePlayURL);
    }
}

// Only 4 selects the type 4 name; 3 and any other number give the type 3 name. The number sent
// with the events comes from the popup's arguments, not from here.
engine::Template CrossPromotionPopupTemplate(int crossPromotionType) {
    return {crossPromotionType == 4 ? "CrossPromotionType4Popup" : "CrossPromotionType3Popup",
            [](engine::GameObject& root) {
                auto& popup = MakeViewRoot<CrossPromotionPopup>(root);
                auto& box = Ui::Dialog(root, {860, 900}, "Try our new game").GetGameObject();
                popup._closeButton = &Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                Ui::Icon(box, Ui::Place::Center({220, 220}, {0, 150}), engine::IconShape::Star,
                         Ui::Palette::Star);
                Ui::Text(box, Ui::Place::Center({740, 180}, {0, -60}), "A new puzzle from us is out now.",
                         Ui::TextStyle::Body());
                popup._playButton =
                    &Ui::TextButton(box, Ui::Place::Bottom({520, 160}, 70), "Play", Ui::ButtonStyle::Primary,
                                    [&popup] { popup.OnPlayButtonClicked(); });
            }};
}

} // namespace Assets::Scripts
