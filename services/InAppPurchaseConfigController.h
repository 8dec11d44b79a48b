#pragma once

#include "engine/Component.h"
#include "framework/config/InAppPurchaseConfig.h"

namespace platform {
class Configuration;
class PurchaseStore;
} // namespace platform

namespace Assets::Scripts {

// Holds the store products of the shipped configuration, and the device's store that sells them,
// which the start-up hands over; the purchase controller takes both from here.
class InAppPurchaseConfigController : public engine::Component {
public:
    ::Assets::Scripts::InAppPurchaseConfig InAppPurchaseConfig;

    void UsePurchaseStore(platform::PurchaseStore& store) { _purchaseStore = &store; }
    platform::PurchaseStore* PurchaseStore() const { return _purchaseStore; }

    // Reads each record from its section of the shipped configuration; a section that is missing or
    // unreadable is reported on the console and leaves that record at its defaults.
    void LoadFrom(const platform::Configuration& configuration);

private:
    platform::PurchaseStore* _purchaseStore = nullptr;
};

} // namespace Assets::Scripts
