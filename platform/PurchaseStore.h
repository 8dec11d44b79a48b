#pragma once

// The store purchasing service. The desktop has no store and no money moves: this stand-in sells the
// products of its settings (id, kind, price, currency) and answers every purchase as the settings or a
// test script say. Each completed purchase comes with a receipt whose payload the store signs with
// its signing key (a test key, a setting); the game verifies it with the matching public key.
// Answers are queued and delivered from Poll(), on the main thread, never inside the call.
//
//   PurchaseStore store({.Products = {{"calvix.gold.1", StoreProductKind::Consumable, 1.99, "USD"}},
//                        .SigningKeyPem = testKey});
//   store.Initialize({{"calvix.gold.1", StoreProductKind::Consumable}}, listener);
//   store.Poll();                                  // listener.OnInitialized()
//   store.InitiatePurchase("calvix.gold.1");
//   store.Poll();                                  // listener.ProcessPurchase(product with receipt)
//   store.ConfirmPendingPurchase("calvix.gold.1"); // the game has granted it
//
// With AskPlayer set (the desktop game), a purchase that no script answers waits for the player: the
// store raises OnConfirmationRequested and the game's sheet answers with AnswerConfirmation(buy).
// The store remembers what was bought only while the game runs: a restore delivers again this run's
// one-time products and subscriptions, and any purchase not yet confirmed.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PendingAnswers.h"
#include "platform/RecordFields.h"

namespace platform {

enum class StoreProductKind { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// Why a purchase failed; the numbers are the store's own.
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
std::string_view ToString(PurchaseFailureReason reason);

enum class InitializationFailureReason {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2
};
std::string_view ToString(InitializationFailureReason reason);

// Which store the device has; only the two mobile stores can restore purchases.
enum class StorePlatform { None, AppleAppStore, GooglePlay };
std::string_view ToString(StorePlatform platform);

struct StoreProductMetadata {
    std::string LocalizedPriceString; // "$1.99"
    double LocalizedPrice = 0;
    std::string IsoCurrencyCode; // "USD"
};

// A product as the store reports it, with the receipt and transaction of its latest delivery.
struct StoreItem {
    std::string DefinitionId;    // the id the game declared
    std::string StoreSpecificId; // the store's own id (the same here)
    StoreProductKind Kind = StoreProductKind::Consumable;
    bool AvailableToPurchase = true;
    StoreProductMetadata Metadata;
    bool HasReceipt = false;
    std::string Receipt;
    std::string TransactionId;
};

// What the store knows of a subscription the player holds.
struct SubscriptionInfo {
    bool IsSubscribed = false;
    bool IsExpired = false;
    bool IsCancelled = false;
    std::int64_t RemainingSeconds = 0;
    std::int64_t ExpireDateMs = 0; // Unix milliseconds
};

// What the game declares when it starts the store.
struct StoreProductDefinition {
    std::string Id;
    StoreProductKind Kind = StoreProductKind::Consumable;
};

// What the game tells the store about a delivered purchase.
enum class PurchaseProcessingResult { Complete, Pending };

// The game's side of the store. The store calls it only from Poll().
class PurchaseStoreListener {
public:
    virtual ~PurchaseStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    // A completed purchase, new or delivered again. Pending keeps the transaction open until the game
    // confirms it; an unconfirmed purchase is delivered again by the next restore.
    virtual PurchaseProcessingResult ProcessPurchase(const StoreItem& purchase) = 0;
    virtual void OnPurchaseFailed(const StoreItem& product, PurchaseFailureReason reason) = 0;
};

// The store's settings as the configuration writes them (section "PurchaseStore"). Platform is
// "GooglePlay", "AppleAppStore" or "None"; each product's Kind is 0 consumable, 1 one-time,
// 2 subscription.
struct PurchaseStoreProductConfig {
    std::string Id;
    int Kind = 0;
    double Price = 0;
    std::string Currency = "USD";
    RECORD_FIELDS(Id, Kind, Price, Currency)
};
struct PurchaseStoreConfig {
    std::string Platform = "GooglePlay";
    bool AskPlayer = true;
    std::string SigningKeyPem;
    std::vector<PurchaseStoreProductConfig> Products;
    RECORD_FIELDS(Platform, AskPlayer, SigningKeyPem, Products)
};

class PurchaseStore {
public:
    // One product the store sells.
    struct Product {
        std::string Id;
        StoreProductKind Kind = StoreProductKind::Consumable;
        double Price = 0;
        std::string Currency = "USD";
    };

    struct Settings {
        std::vector<Product> Products;
        std::string SigningKeyPem; // PKCS#8 PEM of the Ed25519 key that signs receipts
        StorePlatform Platform = StorePlatform::GooglePlay;
        bool AskPlayer = false; // unscripted purchases wait for AnswerConfirmation
        std::function<std::int64_t()> NowMilliseconds = [] { return std::int64_t{0}; };
    };

    // How the store answers one purchase.
    enum class Outcome {
        Succeed,
        Fail,          // with the scripted reason
        Cancel,        // the player closed the store's sheet: UserCancelled
        NoReceipt,     // completes without a receipt
        Unsigned,      // the receipt carries no signature
        ForgedReceipt, // signed by a key that is not the store's
        NeverAnswer,   // the purchase stays open for good
    };

    explicit PurchaseStore(Settings settings);
    // The settings of the configuration's record, telling the time with `nowMilliseconds`.
    static Settings SettingsOf(const PurchaseStoreConfig& config,
                               std::function<std::int64_t()> nowMilliseconds);

    // Starts the store with the game's products; the products the store does not sell are left out of
    // its collection. Fails (at the next Poll) when the store sells none of them or a failure is
    // scripted.
    void Initialize(std::vector<StoreProductDefinition> products, PurchaseStoreListener& listener);
    // The listener is forgotten and hears nothing more; its owner calls this when it goes.
    void RemoveListener(const PurchaseStoreListener& listener);
    // Expires when the store goes: whoever may outlive it checks this before touching it.
    std::weak_ptr<const void> LifeToken() const { return _life; }
    bool IsInitialized() const { return _initialized; }
    StorePlatform Platform() const { return _settings.Platform; }

    // The collection: a product of the game that the store sells, or nothing.
    const StoreItem* FindProduct(std::string_view id) const;
    std::vector<const StoreItem*> AllProducts() const;

    // Starts a purchase; the answer comes through the listener.
    void InitiatePurchase(std::string_view id);
    // The game has granted the purchase delivered for this product: its transaction is closed.
    void ConfirmPendingPurchase(std::string_view id);
    // Delivers again, through ProcessPurchase, every one-time product and subscription bought this
    // run and every purchase not confirmed, then answers (success, error text). Only the two mobile
    // stores restore; elsewhere the game never calls it.
    void RestoreTransactions(std::function<void(bool, const std::string&)> done);

    // The subscription bought this run for a subscription product that holds a receipt: subscribed
    // for kSubscriptionPeriodMs from its purchase; nothing for any other product.
    static constexpr std::int64_t kSubscriptionPeriodMs = 30LL * 24 * 60 * 60 * 1000;
    std::optional<SubscriptionInfo> ReadSubscription(const StoreItem& product) const;

    // The receipt the store writes for a purchase, signed with its key.
    std::string BuildReceipt(const std::string& productId, const std::string& transactionId,
                             std::int64_t purchaseTimeMs) const;

    // Delivers queued answers; the start-up calls it once a frame.
    void Poll();

    // The player's answer on the store's sheet.
    std::function<void(const StoreItem& product)> OnConfirmationRequested;
    void AnswerConfirmation(bool buy);
    // The product whose sheet waits for the player, if any.
    std::optional<std::string> AwaitingConfirmation() const { return _awaitingPlayer; }

    // --- Scripting, for tests ---------------------------------------------------------------------
    void ScriptInitializeFailure(InitializationFailureReason reason) { _initializeFailure = reason; }
    // The answer to the next purchase; later ones follow in order, then the default.
    void ScriptNextPurchase(Outcome outcome,
                            PurchaseFailureReason reason = PurchaseFailureReason::PaymentDeclined);
    void SetAvailableToPurchase(std::string_view id, bool available);
    // Delivers the latest purchase of the product once more, as a store may after a lost confirmation.
    void DeliverAgain(std::string_view id);
    int PurchaseCount() const { return _purchaseCount; }
    // Transactions the game confirmed, in order.
    const std::vector<std::string>& ConfirmedTransactions() const { return _confirmed; }
    // Purchases delivered and not yet confirmed.
    std::vector<std::string> PendingTransactions() const;

private:
    struct Scripted {
        Outcome outcome;
        PurchaseFailureReason reason;
    };
    struct Delivery {
        std::string productId;
        std::string transactionId;
        std::int64_t purchaseTimeMs = 0;
        bool confirmed = false;
        bool withReceipt = true;
        std::string receipt;
    };

    void Answer(const std::string& id, Scripted scripted);
    void Deliver(const Delivery& delivery);
    StoreItem* Find(std::string_view id);

    Settings _settings;
    PurchaseStoreListener* _listener = nullptr;
    bool _initialized = false;
    std::optional<InitializationFailureReason> _initializeFailure;
    std::map<std::string, StoreItem, std::less<>> _collection;
    std::vector<std::string> _order; // the collection in declared order
    std::deque<Scripted> _script;
    std::vector<Delivery> _deliveries;
    std::vector<std::string> _confirmed;
    std::optional<std::string> _awaitingPlayer;
    PendingAnswers _pending;
    int _purchaseCount = 0;
    std::shared_ptr<const int> _life = std::make_shared<const int>(0);
};

} // namespace platform
