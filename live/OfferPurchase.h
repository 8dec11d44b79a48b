#pragma once

#include <functional>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "framework/models/ProductTypes.h"

namespace Assets::Scripts {

class PurchaseController;

// The purchase of one product from an offer popup: it follows the purchase flow's events while the
// popup is open and keeps track of its own pending purchase, so that a failure before the store's
// purchase began (refused requirements, a product the store does not sell) ends it like a store
// failure does.
class OfferPurchase {
public:
    struct Handlers {
        std::function<void()> onInitialized; // the store has come up: the price text can be written
        std::function<void()> onStarted;     // the store's purchase of this product began
        std::function<void()> onSucceed;     // this product was bought and granted
        std::function<void()> onFailed;      // this popup's purchase failed, before or after its start
    };

    explicit OfferPurchase(ProductTypes productType) : _productType(productType) {}
    // Its listeners point at it: it stays where its popup made it.
    OfferPurchase(const OfferPurchase&) = delete;
    OfferPurchase& operator=(const OfferPurchase&) = delete;

    void Listen(PurchaseController* purchases, Handlers handlers);
    void StopListening();

    // Starts the purchase; false when there is no store to ask.
    bool Buy();
    bool IsPending() const { return _isPending; }
    // The product of the last purchase start heard, or none (0).
    ProductTypes PurchaseStartedProductType() const { return _purchaseStartedProductType; }

private:
    ProductTypes _productType;
    ProductTypes _purchaseStartedProductType{};
    bool _isPending = false;
    engine::Handle<PurchaseController> _purchaseController;
    Handlers _handlers;
    engine::Subscription _initialized;
    engine::Subscription _started;
    engine::Subscription _succeed;
    engine::Subscription _failed;
};

} // namespace Assets::Scripts
