/*
 * Ties the purchase of one product to a set of handlers by subscribing to the purchase
 * controller's events and filtering them by product. Listen has to come before Buy, because it
 * supplies the controller that Buy asks. The pending flag set in Buy and the last started product
 * together decide whether a failure belongs here.
 */
#include "live/OfferPurchase.h"

#include <string>

#include "services/PurchaseController.h"

namespace Assets::Scripts {

void OfferPurchase::Listen(PurchaseController* purchases, Handlers handlers) {
    // Dropping the earlier subscriptions first means that a call with a null controller leaves
    // none behind and makes Buy return false.
    StopListening();
    _handlers = std::move(handlers);
    _purchaseController = purchases;
    if (purchases == nullptr) {
        return;
    }
    _initialized = purchases->OnPurchaseInitialized.Subscribe([this] {
        if (_handlers.onInitialized) {
            _handlers.onInitialized();
        }
    });
    _started = purchases->OnPurchaseItemStarted.Subscribe([this](ProductTypes product) {
        // Recorded before the filter, so another product's start replaces this one's.
        _purchaseStartedProductType = product;
        if (product == _productType && _handlers.onStarted) {
            _handlers.onStarted();
        }
    });
    _succeed = purchases->OnPurchaseItemSucceed.Subscribe([this](ProductTypes product, const std::string&,
                                                                 const std::string&, const std::string&,
                                                                 const std::string&, double, float, bool) {
        if (product != _productType) {
            return;
        }
        _isPending = false;
        if (_handlers.onSucceed) {
            _handlers.onSucceed();
        }
    });
    _failed = purchases->OnPurchaseItemFailed.Subscribe([this](PurchaseController::FailureReason) {
        // The event carries a reason but no product. A pending Buy covers a failure before the
        // start event, the last started product one after it.
        if (!_isPending && _purchaseStartedProductType != _productType) {
            return; // another screen's purchase
        }
        _isPending = false;
        if (_handlers.onFailed) {
            _handlers.onFailed();
        }
    });
}

void OfferPurchase::StopListening() {
    _initialized.Reset();
    _started.Reset();
    _succeed.Reset();
    _failed.Reset();
}

bool OfferPurchase::Buy() {
    PurchaseController* purchases = _purchaseController.Get();
    if (purchases == nullptr) {
        return false;
    }
    // Set before the call, so that a failure raised inside BuyProduct already counts as this
    // purchase's.
    _isPending = true;
    purchases->BuyProduct(_productType);
    return true;
}

} // namespace Assets::Scripts
