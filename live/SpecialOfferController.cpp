/*
 * Connects the seasonal offer to the other controllers and to the store. Start gathers the handles
 * and subscribes to finished purchases, and OnDestroy ends that subscription. The callback methods
 * turn plain calls into events, so views such as the offer bar need to know only this controller.
 */
#include "live/SpecialOfferController.h"

#include "framework/registry/ControllerManager.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/PurchaseController.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;

// The season list is filled outside the registry check, so it is complete even when no registry
// exists.
void SpecialOfferController::Start() {
    _allSpecialOfferTypes = {SpecialOfferTypes::Christmas, SpecialOfferTypes::ValentinesDay,
                             SpecialOfferTypes::Halloween, SpecialOfferTypes::Easter};
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _configController = registry->ConfigController;
        _popupController = registry->PopupController;
        _networkController = registry->NetworkController;
        _audioController = registry->AudioController;
        _purchaseController = registry->PurchaseController;
        _timeController = registry->TimeController;
        _sessionDataController = registry->SessionDataController;
        if (PurchaseController* purchases = _purchaseController.Get()) {
            // Of the eight values the event carries, only the product is passed on. The handler
            // captures this and so depends on the reset in OnDestroy.
            _purchaseSucceed = purchases->OnPurchaseItemSucceed.Subscribe(
                [this](ProductTypes product, const std::string&, const std::string&, const std::string&,
                       const std::string&, double, float, bool) { OnPurchaseItemSucceed(product); });
        }
    }
}

void SpecialOfferController::OnDestroy() {
    _purchaseSucceed.Reset();
}

// The four forwarders raise one event each and change no state here.
void SpecialOfferController::OnSpecialOfferPurchaseStartCallback() {
    VornActionExtension::SafeInvoke(OnSpecialOfferPurchaseStart);
}
void SpecialOfferController::OnSpecialOfferPurchaseSuccessCallback() {
    VornActionExtension::SafeInvoke(OnSpecialOfferPurchaseSuccess);
}
void SpecialOfferController::OnSpecialOfferPopupOpenCallback() {
    VornActionExtension::SafeInvoke(OnSpecialOfferPopupOpen);
}
void SpecialOfferController::OnSpecialOfferPopupCloseCallback() {
    VornActionExtension::SafeInvoke(OnSpecialOfferPopupClose);
}

} // namespace Assets::Scripts
