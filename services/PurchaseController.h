#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "framework/config/InAppPurchaseConfig.h"
#include "framework/models/ProductTypes.h"
#include "framework/registry/RegistryBoundController.h"
#include "platform/PurchaseStore.h"
#include "player/model/dto/RewardDTOs.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class NetworkController;
class FirebaseController;
class CurrencyDataController;
class PowerUpController;
class InAppPurchaseConfigController;
class InAppPurchaseRewardController;
class SupportLogController;

// The one service between the game and the store. Created by the never-destroyed manager, it binds
// itself into every new registry; the registry's `InAppPurchaseConfigController` hands it the catalogue
// and the store.
//
// Every screen that sells calls BuyProduct and follows the events:
//   OnPurchaseItemStarted(product)        the store's purchase has begun (freeze the gold bar)
//   OnPurchaseItemStartFailed(reason)     the purchase could not begin; OnPurchaseItemFailed follows
//   OnPurchaseItemFailed(reason)          any failure: not begun, refused, cancelled, unanswered,
//                                         or a delivery that did not prove genuine
//   OnPurchaseItemSucceed(product, ...)   granted: the ledgers already hold the reward
// Reason PurchasingUnavailable (0) means "no connection" to the player; any other is "purchase
// failed". Whether the player owns ad removal is `UserController::GetIsAdsRemoved()`.
//
// A delivered purchase is granted only when its receipt's signature verifies against the store's
// public key (`ProjectConfig.GooglePublicKey`) and the signed payload names the same product and
// transaction. Granted transactions are kept in the player record, so a delivery seen before never
// grants again. A purchase the store leaves unanswered fails after kPurchaseAnswerTimeoutSeconds.
class PurchaseController : public RegistryBoundController, public platform::PurchaseStoreListener {
public:
    using FailureReason = platform::PurchaseFailureReason;
    using Reward = Model::DTO::Reward::IAPRewardDTO;

    // Seconds of real time a started purchase waits for the store's answer.
    static constexpr double kPurchaseAnswerTimeoutSeconds = 60.0;

    PurchaseController();
    ~PurchaseController() override;

    engine::Event<> OnPurchaseInitialized;
    engine::Event<> OnPurchaseInitializeFailed;
    engine::Event<ProductTypes> OnPurchaseItemStarted;
    engine::Event<FailureReason> OnPurchaseItemStartFailed;
    engine::Event<FailureReason> OnPurchaseItemFailed;
    // product, store product id, transaction id, receipt, ISO currency code, localized price,
    // price in USD, already purchased
    engine::Event<ProductTypes, const std::string&, const std::string&, const std::string&,
                  const std::string&, double, float, bool>
        OnPurchaseItemSucceed;

    void Start() override;
    void OnDestroy() override;

    // Starts the purchase of one product; the answer comes as events.
    void BuyProduct(ProductTypes productType);
    // Asks the store to deliver earlier purchases again; onComplete(false) when it cannot.
    void RestorePurchases(std::function<void(bool)> onComplete);

    bool IsInitialized() const { return _storeController != nullptr; }
    // The store's price text of the product ("$1.99"); empty before the store has started or for a
    // product the store does not sell.
    std::string GetProductPriceStringFromProductType(ProductTypes productType) const;
    std::string GetProductPriceStringFromProductId(const std::string& storeId) const;
    // The product's store id; empty for a type without a store product.
    std::string GetProductIdFromProductType(ProductTypes productType) const;
    bool IsSubscriptionProduct(ProductTypes productType) const;
    std::optional<platform::SubscriptionInfo> GetSubscriptionInfo(ProductTypes productType) const;
    const StoreProduct* FindStoreProductFromProductId(const std::string& storeId) const;
    // The purchase being granted and its store product; none when no grant runs.
    const platform::StoreItem* GetCurrentProduct() const;
    const StoreProduct* FindStoreProductFromCurrentProduct() const;

    // Whether a purchase may begin; a failing check raises the start-failed and failed events.
    bool CheckBuyRequirements(ProductTypes productType);
    // Grants one purchase: payment totals, payer and ads-removed flags, gold, power-ups.
    void ClaimPurchasedProducts(const StoreProduct& storeProduct, float priceInUsd,
                                int64_t purchaseTimestampInSeconds, bool isAlreadyPurchased,
                                const Reward& reward);
    void InvokeActionAfterGivenTime(double seconds, std::function<void()> action);

    // The store's side.
    void OnInitialized() override;
    void OnInitializeFailed(platform::InitializationFailureReason reason,
                            const std::string& message) override;
    platform::PurchaseProcessingResult ProcessPurchase(const platform::StoreItem& purchase) override;
    void OnPurchaseFailed(const platform::StoreItem& product,
                          platform::PurchaseFailureReason reason) override;

    bool IsPurchasing() const { return _isPurchasing; }

protected:
    void BindInto(ControllerManager& registry) override;
    void InitializeControllers() override;

private:
    void InitializePurchasing();
    void FailBuyCheck(std::string_view line, VornLog::VornLogLevels level, FailureReason reason);
    void GrantQueuedPurchases();
    void GrantPurchase(const platform::StoreItem& purchase);
    // The signed payload's purchase time in whole seconds, when the receipt is genuine.
    std::optional<int64_t> VerifiedPurchaseTime(const platform::StoreItem& purchase) const;
    void SupportLog(std::string_view message, bool isError) const;
    void ForgetStore();
    engine::Routine WaitForAnswer(int attempt);

    engine::Handle<UserController> _userController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<FirebaseController> _firebaseController;
    engine::Handle<CurrencyDataController> _currencyDataController;
    engine::Handle<PowerUpController> _powerUpController;
    engine::Handle<InAppPurchaseConfigController> _inAppPurchaseConfigController;
    engine::Handle<InAppPurchaseRewardController> _inAppPurchaseRewardController;
    engine::Handle<SupportLogController> _supportLogController;
    VornLog::VornLogController _logger{VornLog::VornLogLevels::Log, "PurchaseController"};

    platform::PurchaseStore* _store = nullptr;           // handed over by the catalogue's holder
    std::weak_ptr<const void> _storeLife;                // the store may go first
    platform::PurchaseStore* _storeController = nullptr; // set once the store has started
    std::string _storePublicKey;

    bool _isInAppPurchaseEnabled = false;
    bool _isAppleStore = false;
    bool _isGooglePlayStore = false;
    bool _isInitializing = false;
    bool _isPurchasing = false;
    int _purchaseAttempt = 0;

    std::vector<StoreProduct> _storeProducts; // in catalogue order, one per product type
    std::deque<platform::StoreItem> _purchaseQueue;
    std::optional<platform::StoreItem> _currentProduct;
    bool _isGranting = false;
};

} // namespace Assets::Scripts
