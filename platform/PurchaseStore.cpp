/*
 * Simulates an in-app purchase store inside the process: it sells the products in its settings,
 * builds signed receipts and answers one listener. InitiatePurchase picks an outcome from the
 * script, the player or a default success; Answer turns it into a queued failure or a recorded
 * delivery, and Deliver puts that on the item and calls ProcessPurchase. Listener calls wait as
 * closures in _pending until Poll, so the listener is not called from inside Initialize or
 * InitiatePurchase. Those closures capture this, so the store must outlive them. _deliveries is
 * the shared history that confirming, restoring, redelivering and subscription reads work from.
 */
#include "platform/PurchaseStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/Crypto.h"
#include "platform/ReceiptSigning.h"

namespace platform {

std::string_view ToString(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
        return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
        return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
        return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
        return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
        return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
        return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
        return "Unknown";
    }
    // Reached only by a value that has no case above; the switch has no default, so a compiler can
    // warn about a missing enumerator.
    return "Unknown";
}

std::string_view ToString(InitializationFailureReason reason) {
    switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
        return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
        return "AppNotKnown";
    }
    return "PurchasingUnavailable";
}

std::string_view ToString(StorePlatform platform) {
    switch (platform) {
    case StorePlatform::AppleAppStore:
        return "AppleAppStore";
    case StorePlatform::GooglePlay:
        return "GooglePlay";
    case StorePlatform::None:
        // None and values without a case share the text below, which BuildReceipt also writes into
        // the receipt's "Store" field.
        break;
    }
    return "None";
}

namespace {

// Three currencies get a leading symbol, the rest a trailing code, with two decimals throughout:
// 4.99 USD gives "$4.99", 500 JPY gives "500.00 JPY".
std::string PriceText(double price, const std::string& currency) {
    if (currency == "USD") {
        return fmt::format("${:.2f}", price);
    }
    if (currency == "EUR") {
        return fmt::format("\u20ac{:.2f}", price);
    }
    if (currency == "GBP") {
        return fmt::format("\u00a3{:.2f}", price);
    }
    return fmt::format("{:.2f} {}", price, currency);
}

} // namespace

PurchaseStore::PurchaseStore(Settings settings) : _settings(std::move(settings)) {}

PurchaseStore::Settings PurchaseStore::SettingsOf(const PurchaseStoreConfig& config,
                                                  std::function<std::int64_t()> nowMilliseconds) {
    Settings settings;
    for (const PurchaseStoreProductConfig& product : config.Products) {
        // A number other than 1 or 2, including 0, makes the product a consumable.
        const auto kind = product.Kind == 1   ? StoreProductKind::NonConsumable
                          : product.Kind == 2 ? StoreProductKind::Subscription
                                              : StoreProductKind::Consumable;
        settings.Products.push_back({product.Id, kind, product.Price, product.Currency});
    }
    settings.SigningKeyPem = config.SigningKeyPem;
    // The match is exact; text that is neither "AppleAppStore" nor "None", even empty, selects
    // Google Play.
    settings.Platform = config.Platform == "AppleAppStore" ? StorePlatform::AppleAppStore
                        : config.Platform == "None"        ? StorePlatform::None
                                                           : StorePlatform::GooglePlay;
    settings.AskPlayer = config.AskPlayer;
    // Each delivery and subscription read calls this clock, and calling an empty std::function
    // throws, so it must be set.
    settings.NowMilliseconds = std::move(nowMilliseconds);
    return settings;
}

// The listener is kept as a plain pointer and must stay alive until RemoveListener or another
// Initialize replaces it. Clearing the catalogue invalidates item pointers handed out earlier,
// while _deliveries stays, so earlier purchases can still be restored.
void PurchaseStore::Initialize(std::vector<StoreProductDefinition> products,
                               PurchaseStoreListener& listener) {
    _listener = &listener;
    _collection.clear();
    _order.clear();
    for (const StoreProductDefinition& definition : products) {
        auto sold = std::find_if(_settings.Products.begin(), _settings.Products.end(),
                                 [&](const Product& p) { return p.Id == definition.Id; });
        // Ids that the settings do not sell are dropped, and a repeated id counts once, which
        // keeps _order free of duplicates.
        if (sold == _settings.Products.end() || _collection.contains(definition.Id)) {
            continue;
        }
        StoreItem item;
        item.DefinitionId = definition.Id;
        item.StoreSpecificId = definition.Id;
        item.Kind = sold->Kind;
        item.Metadata = {PriceText(sold->Price, sold->Currency), sold->Price, sold->Currency};
        _collection.emplace(definition.Id, std::move(item));
        // _order keeps the request order for AllProducts, which looks up each id unchecked, so
        // both containers must change together.
        _order.push_back(definition.Id);
    }
    // A preset failure wins over an empty catalogue. The result is fixed now and captured by
    // value, though it is reported later.
    std::optional<InitializationFailureReason> failure = _initializeFailure;
    if (!failure && _collection.empty()) {
        failure = InitializationFailureReason::NoProductsAvailable;
    }
    _pending.emplace_back([this, failure] {
        if (_listener == nullptr) {
            return;
        }
        if (failure) {
            _listener->OnInitializeFailed(*failure, std::string(ToString(*failure)));
            return;
        }
        // Set before the callback, so that FindProduct already works inside OnInitialized.
        _initialized = true;
        _listener->OnInitialized();
    });
}

void PurchaseStore::RemoveListener(const PurchaseStoreListener& listener) {
    // Only the current listener can detach itself; one that has been replaced leaves its successor
    // in place. Queued closures stay and check for null when they run.
    if (_listener == &listener) {
        _listener = nullptr;
    }
}

StoreItem* PurchaseStore::Find(std::string_view id) {
    auto found = _collection.find(id);
    return found == _collection.end() ? nullptr : &found->second;
}

// Returns null until the queued initialization has succeeded, whereas the internal Find sees the
// catalogue as soon as Initialize fills it.
const StoreItem* PurchaseStore::FindProduct(std::string_view id) const {
    if (!_initialized) {
        return nullptr;
    }
    auto found = _collection.find(id);
    return found == _collection.end() ? nullptr : &found->second;
}

std::vector<const StoreItem*> PurchaseStore::AllProducts() const {
    std::vector<const StoreItem*> all;
    for (const std::string& id : _order) {
        all.push_back(&_collection.find(id)->second);
    }
    return all;
}

// Entries are used first in, first out, one per InitiatePurchase. The reason matters only for
// Outcome::Fail; a cancel reports UserCancelled whatever is passed.
void PurchaseStore::ScriptNextPurchase(Outcome outcome, PurchaseFailureReason reason) {
    _script.push_back({outcome, reason});
}

void PurchaseStore::SetAvailableToPurchase(std::string_view id, bool available) {
    if (StoreItem* item = Find(id)) {
        item->AvailableToPurchase = available;
    }
}

void PurchaseStore::InitiatePurchase(std::string_view id) {
    const std::string productId(id);
    ++_purchaseCount;
    // A scripted outcome comes before the player prompt, so a script runs unattended even with
    // AskPlayer on.
    if (!_script.empty()) {
        Scripted next = _script.front();
        _script.pop_front();
        Answer(productId, next);
        return;
    }
    if (_settings.AskPlayer) {
        // Stored before the callback, so the handler may call AnswerConfirmation straight away.
        // There is one slot: a further purchase replaces an id still waiting.
        _awaitingPlayer = productId;
        if (OnConfirmationRequested) {
            if (const StoreItem* item = Find(productId)) {
                OnConfirmationRequested(*item);
            }
        }
        return;
    }
    Answer(productId, {Outcome::Succeed, PurchaseFailureReason::Unknown});
}

void PurchaseStore::AnswerConfirmation(bool buy) {
    if (!_awaitingPlayer) {
        return;
    }
    // Copied before the reset destroys it; with the slot empty, a second answer does nothing.
    const std::string id = *_awaitingPlayer;
    _awaitingPlayer.reset();
    Answer(id, buy ? Scripted{Outcome::Succeed, PurchaseFailureReason::Unknown}
                   : Scripted{Outcome::Cancel, PurchaseFailureReason::UserCancelled});
}

std::string PurchaseStore::BuildReceipt(const std::string& productId, const std::string& transactionId,
                                        std::int64_t purchaseTimeMs) const {
    // The payload is serialized once and embedded as a string, so the signature covers exactly the
    // bytes a verifier reads. Nesting it as an object could change those bytes.
    const std::string payload =
        nlohmann::json{{"orderId", transactionId}, {"productId", productId}, {"purchaseTime", purchaseTimeMs}}
            .dump();
    nlohmann::json receipt{
        {"Store", ToString(_settings.Platform)}, {"TransactionID", transactionId}, {"Payload", payload}};
    // When signing fails, the receipt is still returned, without a "Signature" field.
    if (Result<std::string> signature = SignPayload(_settings.SigningKeyPem, payload)) {
        receipt["Signature"] = signature.Value();
    }
    return receipt.dump();
}

std::optional<SubscriptionInfo> PurchaseStore::ReadSubscription(const StoreItem& product) const {
    if (product.Kind != StoreProductKind::Subscription || !product.HasReceipt) {
        return std::nullopt;
    }
    // Finds the delivery behind the item's current transaction, newest first, because its purchase
    // time starts the period.
    for (auto it = _deliveries.rbegin(); it != _deliveries.rend(); ++it) {
        if (it->transactionId == product.TransactionId) {
            SubscriptionInfo info;
            info.ExpireDateMs = it->purchaseTimeMs + kSubscriptionPeriodMs;
            const std::int64_t remaining = info.ExpireDateMs - _settings.NowMilliseconds();
            // The period ends exactly at zero remaining. Seconds round down: 1500 ms gives 1, 999
            // ms gives 0 while still subscribed, and negative time is clamped to 0.
            info.IsExpired = remaining <= 0;
            info.IsSubscribed = !info.IsExpired;
            info.RemainingSeconds = std::max<std::int64_t>(0, remaining / 1000);
            return info;
        }
    }
    return std::nullopt;
}

void PurchaseStore::Answer(const std::string& id, Scripted scripted) {
    switch (scripted.outcome) {
    case Outcome::NeverAnswer:
        // Nothing is queued or recorded, so the listener never hears of this purchase.
        return;
    case Outcome::Fail:
    case Outcome::Cancel: {
        const PurchaseFailureReason reason =
            scripted.outcome == Outcome::Cancel ? PurchaseFailureReason::UserCancelled : scripted.reason;
        _pending.emplace_back([this, id, reason] {
            const StoreItem* item = Find(id);
            if (_listener != nullptr) {
                StoreItem unknown;
                unknown.DefinitionId = id;
                unknown.StoreSpecificId = id;
                _listener->OnPurchaseFailed(item != nullptr ? *item : unknown, reason);
            }
        });
        return;
    }
    default:
        break;
    }
    Delivery delivery;
    delivery.productId = id;
    delivery.transactionId = "DS." + NewGuid();
    delivery.purchaseTimeMs = _settings.NowMilliseconds();
    // The remaining outcomes are all delivered as purchases and differ only in their receipt;
    // NoReceipt leaves it empty.
    delivery.withReceipt = scripted.outcome != Outcome::NoReceipt;
    if (delivery.withReceipt) {
        delivery.receipt = BuildReceipt(id, delivery.transactionId, delivery.purchaseTimeMs);
        auto receipt = nlohmann::json::parse(delivery.receipt);
        if (scripted.outcome == Outcome::Unsigned) {
            receipt.erase("Signature");
        } else if (scripted.outcome == Outcome::ForgedReceipt) {
            // Signs the same payload with a freshly generated key, so the signature does not match
            // the key in the settings.
            const SigningKeyPair other = GenerateSigningKeyPair();
            receipt["Signature"] =
                SignPayload(other.PrivateKeyPem, receipt["Payload"].get<std::string>()).ValueOr("");
        }
        delivery.receipt = receipt.dump();
    }
    // Recorded before the listener hears of it, so PendingTransactions lists it at once. The
    // closure holds its own copy, whose confirmed flag is not updated later.
    _deliveries.push_back(delivery);
    _pending.emplace_back([this, delivery] { Deliver(delivery); });
}

void PurchaseStore::Deliver(const Delivery& delivery) {
    StoreItem* item = Find(delivery.productId);
    // Without an item or a listener the recorded delivery keeps its state, and DeliverAgain or
    // RestoreTransactions can queue it again.
    if (item == nullptr || _listener == nullptr) {
        return;
    }
    // The item is filled in first because the listener reads it and ConfirmPendingPurchase matches
    // on its TransactionId.
    item->HasReceipt = delivery.withReceipt;
    item->Receipt = delivery.receipt;
    item->TransactionId = delivery.transactionId;
    // Any other result leaves the transaction pending until ConfirmPendingPurchase is called.
    if (_listener->ProcessPurchase(*item) == PurchaseProcessingResult::Complete) {
        ConfirmPendingPurchase(delivery.productId);
    }
}

void PurchaseStore::ConfirmPendingPurchase(std::string_view id) {
    const StoreItem* item = Find(id);
    if (item == nullptr) {
        return;
    }
    for (Delivery& delivery : _deliveries) {
        // Only the item's latest transaction is confirmed: if T1 and then T2 were delivered for
        // one product, T2 is confirmed and T1 stays as it was. The flag check keeps a repeated
        // call from listing an id twice in _confirmed.
        if (delivery.transactionId == item->TransactionId && !delivery.confirmed) {
            delivery.confirmed = true;
            _confirmed.push_back(delivery.transactionId);
        }
    }
}

std::vector<std::string> PurchaseStore::PendingTransactions() const {
    std::vector<std::string> pending;
    for (const Delivery& delivery : _deliveries) {
        if (!delivery.confirmed) {
            pending.push_back(delivery.transactionId);
        }
    }
    return pending;
}

// Queues the product's newest delivery again, confirmed or not, with its old transaction id and
// receipt and no new entry in _deliveries. An id never delivered is ignored.
void PurchaseStore::DeliverAgain(std::string_view id) {
    for (auto it = _deliveries.rbegin(); it != _deliveries.rend(); ++it) {
        if (it->productId == id) {
            const Delivery again = *it;
            _pending.emplace_back([this, again] { Deliver(again); });
            return;
        }
    }
}

void PurchaseStore::RestoreTransactions(std::function<void(bool, const std::string&)> done) {
    std::vector<Delivery> again;
    for (const Delivery& delivery : _deliveries) {
        const StoreItem* item = Find(delivery.productId);
        // Non-consumables and subscriptions come back every time, a consumable only while
        // unconfirmed, so a confirmed consumable is not granted twice.
        const bool owned = item != nullptr && item->Kind != StoreProductKind::Consumable;
        if (owned || !delivery.confirmed) {
            again.push_back(delivery);
        }
    }
    // Works on copies taken at the request, oldest first, and calls done after the last one.
    // _initialized is read when this runs, not when the restore was requested.
    _pending.emplace_back([this, again = std::move(again), done = std::move(done)] {
        for (const Delivery& delivery : again) {
            Deliver(delivery);
        }
        if (done) {
            done(_initialized, _initialized ? std::string() : std::string("the store is not initialised"));
        }
    });
}

// Answers wait in the queue until the owner calls this.
void PurchaseStore::Poll() {
    DeliverPending(_pending);
}

} // namespace platform
