/*
 * Declares the controller behind the seasonal offer: the questions views ask, the events they
 * subscribe to and the forwarders that raise them. The answers and show operations are inline
 * constants or empty bodies, so callers can use them without a special case.
 */
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "framework/models/ProductTypes.h"
#include "framework/models/SpecialOfferTypes.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class ConfigController;
class PopupController;
class NetworkController;
class AudioController;
class PurchaseController;
class TimeController;
class SessionDataController;

// The frame of a seasonal offer, switched off in this game: no offer is ever available, the show
// operations do nothing and no product is sold for it.
class SpecialOfferController : public engine::Component {
public:
    // These four events carry no value, and each has its own forwarder below.
    engine::Event<> OnSpecialOfferPurchaseStart;
    engine::Event<> OnSpecialOfferPurchaseSuccess;
    engine::Event<> OnSpecialOfferPopupOpen;
    engine::Event<> OnSpecialOfferPopupClose;
    // Unlike the others it names the season, and it has no forwarder in this class.
    engine::Event<SpecialOfferTypes> OnSpecialOfferPurchased;

    // Because this is constant, the offer bar deactivates its own object when it arranges itself.
    bool IsSpecialOfferAvailable() const { return false; }
    bool ShouldShowSpecialOfferPopupAutomatic() const { return false; }
    void ShowSpecialOfferPopup(SpecialOfferTypes /*type*/) {}
    void ShowSpecialOfferPopupAutomatic() {}
    // Target of the subscription made in Start, so each successful purchase reaches it, whatever
    // the product.
    void OnPurchaseItemSucceed(ProductTypes /*productType*/) {}

    void OnSpecialOfferPurchaseStartCallback();
    void OnSpecialOfferPurchaseSuccessCallback();
    void OnSpecialOfferPopupOpenCallback();
    void OnSpecialOfferPopupCloseCallback();

    // Every season, in the order of the enumeration.
    const std::vector<SpecialOfferTypes>& AllSpecialOfferTypes() const { return _allSpecialOfferTypes; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Empty until Start has run. The accessor returns a reference to this member, which is valid
    // only while the component lives.
    std::vector<SpecialOfferTypes> _allSpecialOfferTypes;
    engine::Handle<UserController> _userController;
    engine::Handle<ConfigController> _configController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<AudioController> _audioController;
    engine::Handle<PurchaseController> _purchaseController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<SessionDataController> _sessionDataController;
    // Holds a handler that captures this, so it must be reset before the component goes.
    engine::Subscription _purchaseSucceed;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "SpecialOfferController"};
};

} // namespace Assets::Scripts
