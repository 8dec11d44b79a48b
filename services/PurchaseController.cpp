/*
 * Carries an in-app purchase from the buy request to the reward. Start binds the other controllers
 * and hands the product list to the store; once OnInitialized has set _storeController, BuyProduct
 * checks the conditions and opens one purchase at a time. The store answers through
 * ProcessPurchase, which verifies the receipt and queues the item, or through OnPurchaseFailed.
 * The grant loop then pays the reward, records the transaction, commits the player's data and
 * confirms the purchase to the store, in that order. A purchase left unconfirmed stays open there
 * and can be delivered again.
 */
#include "services/PurchaseController.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "framework/config/ProjectConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "platform/PreferenceStore.h"
#include "platform/ReceiptSigning.h"
#include "player/CurrencyDataController.h"
#include "player/FirebaseController.h"
#include "player/NetworkController.h"
#include "player/PowerUpController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/InAppPurchaseConfigController.h"
#include "services/InAppPurchaseRewardController.h"

namespace Assets::Scripts {

namespace {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornLog::VornLogLevels;

constexpr const char* kSource = "PurchaseController";
// The share of the price that counts towards lifetime value: a purchase of 10.00 adds 10.00 to the
// total payment and 7.00 to the lifetime value.
constexpr float kLifeTimeValueShare = 0.7f;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Consumable leaves the switch for the final return, which also serves a value outside the enum.
// Without a default label the compiler can still warn when a new kind is not handled.
platform::StoreProductKind KindOf(StoreProductKinds kind) {
    switch (kind) {
    case StoreProductKinds::NonConsumable:
        return platform::StoreProductKind::NonConsumable;
    case StoreProductKinds::Subscription:
        return platform::StoreProductKind::Subscription;
    case StoreProductKinds::Consumable:
        break;
    }
    return platform::StoreProductKind::Consumable;
}

} // namespace

PurchaseController::PurchaseController() = default;

PurchaseController::~PurchaseController() {
    ForgetStore();
}

// Ends the tie to the store. The listener is removed only while the life token holds, since _store
// dangles after that. Clearing _store makes a second call do nothing more, which matters because
// both OnDestroy and the destructor come here.
void PurchaseController::ForgetStore() {
    if (_store != nullptr && !_storeLife.expired()) {
        _store->RemoveListener(*this);
    }
    _store = nullptr;
    _storeController = nullptr;
}

void PurchaseController::BindInto(ControllerManager& registry) {
    registry.PurchaseController = this;
}

// Takes the handles from the current registry; without one the earlier handles stay. A repeated
// call renews the handles but keeps the store, and with it the initialised state, as long as the
// config offers the same store.
void PurchaseController::InitializeControllers() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    _userController = registry->UserController;
    _networkController = registry->NetworkController;
    _firebaseController = registry->FirebaseController;
    _currencyDataController = registry->CurrencyDataController;
    _powerUpController = registry->PowerUpController;
    _inAppPurchaseConfigController = registry->InAppPurchaseConfigController;
    _inAppPurchaseRewardController = registry->InAppPurchaseRewardController;
    _supportLogController = registry->SupportLogController;
    if (const ProjectConfigController* project = registry->ProjectConfigController.Get()) {
        _storePublicKey = project->ProjectConfig.GooglePublicKey;
    }
    if (const InAppPurchaseConfigController* config = _inAppPurchaseConfigController.Get()) {
        // ForgetStore also clears _storeController, so running it for an unchanged store would
        // throw away a finished initialisation.
        if (config->PurchaseStore() != nullptr && config->PurchaseStore() != _store) {
            ForgetStore();
            _store = config->PurchaseStore();
            _storeLife = _store->LifeToken();
        }
    }
}

// The bindings come first because InitializePurchasing reads the config and the store from them.
// The purchase state is cleared before the store is started, since the store may deliver purchases
// as soon as it has a listener.
void PurchaseController::Start() {
    InitializeControllers();
    _isInitializing = false;
    _isPurchasing = false;
    _purchaseQueue.clear();
    _currentProduct.reset();
    InitializePurchasing();
}

void PurchaseController::OnDestroy() {
    ForgetStore();
}

void PurchaseController::SupportLog(std::string_view message, bool isError) const {
    if (SupportLogController* supportLog = _supportLogController.Get()) {
        supportLog->Log(message, kSource, isError ? SupportLogType::ERROR : SupportLogType::INFO);
    }
}

// May be called again, for instance after a failed initialisation: it returns at once when the
// store is ready or still starting, and otherwise tries anew. The product list is merged, not
// rebuilt.
void PurchaseController::InitializePurchasing() {
    if (IsInitialized()) {
        return;
    }
    if (const InAppPurchaseConfigController* config = _inAppPurchaseConfigController.Get()) {
        _isInAppPurchaseEnabled = config->InAppPurchaseConfig.IsInAppPurchaseEnabled;
        for (StoreProduct& product : BuildStoreProducts(config->InAppPurchaseConfig)) {
            // A product type that is already listed keeps its first entry, so a repeated call adds
            // no duplicates, and a changed config entry for that type is not taken over.
            const bool known =
                std::any_of(_storeProducts.begin(), _storeProducts.end(),
                            [&](const StoreProduct& p) { return p.ProductType == product.ProductType; });
            if (!known) {
                _storeProducts.push_back(std::move(product));
            }
        }
    }
    // Tested after the list has been filled, so looking up products by id or type works even when
    // purchases are disabled or there is no store.
    if (!_isInAppPurchaseEnabled || _isInitializing || _store == nullptr) {
        return;
    }
    // Set before Initialize, because a store may answer inside that call. The answer clears the
    // flag; setting it afterwards would leave it true and block later tries.
    _isInitializing = true;
    _isAppleStore = _store->Platform() == platform::StorePlatform::AppleAppStore;
    _isGooglePlayStore = _store->Platform() == platform::StorePlatform::GooglePlay;
    std::vector<platform::StoreProductDefinition> definitions;
    definitions.reserve(_storeProducts.size());
    for (const StoreProduct& product : _storeProducts) {
        // ProductIdGoogle serves as the definition id whatever the store's platform is, and
        // FindStoreProductFromProductId compares the same field when a purchase comes back.
        definitions.push_back({product.ProductIdGoogle, KindOf(product.StoreProductType)});
    }
    _store->Initialize(std::move(definitions), *this);
}

void PurchaseController::OnInitialized() {
    _logger.Log(VornLogLevels::Log, "Initialized successfully");
    SupportLog("In app purchase initialized successfully", false);
    // Set before the event is raised, so that listeners can ask for prices right away.
    _storeController = _store;
    _isInitializing = false;
    VornActionExtension::SafeInvoke(OnPurchaseInitialized);
}

void PurchaseController::OnInitializeFailed(platform::InitializationFailureReason reason,
                                            const std::string&) {
    const std::string line =
        fmt::format("OnInitializeFailed InitializationFailureReason:{}", platform::ToString(reason));
    _logger.Log(VornLogLevels::Error, line);
    SupportLog(line, true);
    // With the flag cleared and _storeController still unset, a later InitializePurchasing can try
    // again.
    _isInitializing = false;
    VornActionExtension::SafeInvoke(OnPurchaseInitializeFailed);
}

// The result points into _storeProducts and becomes invalid when that vector grows, so use it at
// once or copy the product, as GrantPurchase does.
const StoreProduct* PurchaseController::FindStoreProductFromProductId(const std::string& storeId) const {
    auto found = std::find_if(_storeProducts.begin(), _storeProducts.end(),
                              [&](const StoreProduct& p) { return p.ProductIdGoogle == storeId; });
    return found == _storeProducts.end() ? nullptr : &*found;
}

// An unknown type gives an empty string, which CheckBuyRequirements reports as an invalid product
// and the price lookup answers with an empty price.
std::string PurchaseController::GetProductIdFromProductType(ProductTypes productType) const {
    auto found = std::find_if(_storeProducts.begin(), _storeProducts.end(),
                              [&](const StoreProduct& p) { return p.ProductType == productType; });
    return found == _storeProducts.end() ? std::string() : found->ProductIdGoogle;
}

std::string PurchaseController::GetProductPriceStringFromProductId(const std::string& storeId) const {
    if (!IsInitialized() || storeId.empty()) {
        return {};
    }
    const platform::StoreItem* item = _storeController->FindProduct(storeId);
    return item == nullptr ? std::string() : item->Metadata.LocalizedPriceString;
}

std::string PurchaseController::GetProductPriceStringFromProductType(ProductTypes productType) const {
    return GetProductPriceStringFromProductId(GetProductIdFromProductType(productType));
}

// Also false before initialisation, so false alone does not prove that a product is no
// subscription. CheckBuyRequirements tests the initialisation first for this reason.
bool PurchaseController::IsSubscriptionProduct(ProductTypes productType) const {
    if (!IsInitialized()) {
        return false;
    }
    auto found = std::find_if(_storeProducts.begin(), _storeProducts.end(),
                              [&](const StoreProduct& p) { return p.ProductType == productType; });
    return found != _storeProducts.end() && found->StoreProductType == StoreProductKinds::Subscription;
}

std::optional<platform::SubscriptionInfo>
PurchaseController::GetSubscriptionInfo(ProductTypes productType) const {
    // This test also covers initialisation, which is why _storeController is used below without a
    // check of its own.
    if (!IsSubscriptionProduct(productType)) {
        return std::nullopt;
    }
    const platform::StoreItem* item = _storeController->FindProduct(GetProductIdFromProductType(productType));
    if (item == nullptr || !item->AvailableToPurchase || !item->HasReceipt) {
        return std::nullopt;
    }
    std::optional<platform::SubscriptionInfo> info = _storeController->ReadSubscription(*item);
    if (!info) {
        _logger.Log(VornLogLevels::Log,
                    "The subscription information of this product could not be retrieved.");
        return std::nullopt;
    }
    _logger.Log(
        VornLogLevels::Warning,
        fmt::format("Is Subscribed -> {} - Is Expired -> {} - Is Cancelled -> {} - Remaining Time -> {} - "
                    "Expire Date -> {}",
                    TrueFalse(info->IsSubscribed), TrueFalse(info->IsExpired), TrueFalse(info->IsCancelled),
                    info->RemainingSeconds, info->ExpireDateMs));
    return info;
}

// Not null only while GrantQueuedPurchases is handing out an item, so a success listener can read
// it. The pointer must not be kept, because the item is reset right after its grant.
const platform::StoreItem* PurchaseController::GetCurrentProduct() const {
    return _currentProduct ? &*_currentProduct : nullptr;
}

const StoreProduct* PurchaseController::FindStoreProductFromCurrentProduct() const {
    return _currentProduct ? FindStoreProductFromProductId(_currentProduct->DefinitionId) : nullptr;
}

// Raises two events: the first says that the purchase did not start, the second is shared with
// failures at later stages. A listener to both hears one refusal twice. A product that BuyProduct
// then finds missing at the store raises just the second.
void PurchaseController::FailBuyCheck(std::string_view line, VornLogLevels level, FailureReason reason) {
    _logger.Log(level, line);
    SupportLog(line, true);
    VornActionExtension::SafeInvoke(OnPurchaseItemStartFailed, reason);
    VornActionExtension::SafeInvoke(OnPurchaseItemFailed, reason);
}

// The tests run in a fixed order and the first that fails decides the reported reason; with
// neither a connection nor a token, the connection is reported. A missing controller counts as a
// failed condition. Each refusal has raised its events before false is returned, so the caller has
// nothing left to report.
bool PurchaseController::CheckBuyRequirements(ProductTypes productType) {
    const UserController* user = _userController.Get();
    const NetworkController* network = _networkController.Get();
    const FirebaseController* firebase = _firebaseController.Get();
    if (!IsInitialized()) {
        FailBuyCheck("CheckBuyRequirements -> Not initialized!", VornLogLevels::Error,
                     FailureReason::PurchasingUnavailable);
        return false;
    }
    if (network == nullptr || !network->IsNetworkConnectionAvailable()) {
        FailBuyCheck("CheckBuyRequirements -> No Internet Connection!", VornLogLevels::Log,
                     FailureReason::PurchasingUnavailable);
        return false;
    }
    if (firebase == nullptr || firebase->Token().empty()) {
        FailBuyCheck("CheckBuyRequirements -> No Token!", VornLogLevels::Log,
                     FailureReason::PurchasingUnavailable);
        return false;
    }
    if (user == nullptr || !user->IsUserAuthFlowCompleted()) {
        FailBuyCheck("CheckBuyRequirements -> Auth flow not completed!", VornLogLevels::Log,
                     FailureReason::PurchasingUnavailable);
        return false;
    }
    // BuyProduct sets this flag; a delivery, a failure or the time-out clears it.
    if (_isPurchasing) {
        FailBuyCheck("CheckBuyRequirements -> Other Product Buying!", VornLogLevels::Warning,
                     FailureReason::ExistingPurchasePending);
        return false;
    }
    const std::string storeId = GetProductIdFromProductType(productType);
    if (storeId.empty()) {
        FailBuyCheck("CheckBuyRequirements -> Invalid Product Type!", VornLogLevels::Warning,
                     FailureReason::ProductUnavailable);
        return false;
    }
    if (!IsSubscriptionProduct(productType)) {
        return true;
    }
    bool subscribed = GetSubscriptionInfo(productType).has_value();
    // The queue can hold items here when a listener asks to buy during a running grant. A queued
    // subscription is already paid for, so it blocks this one, even if it is a different
    // subscription.
    for (const platform::StoreItem& queued : _purchaseQueue) {
        const StoreProduct* product = FindStoreProductFromProductId(queued.DefinitionId);
        if (product != nullptr && product->StoreProductType == StoreProductKinds::Subscription) {
            subscribed = true;
            break;
        }
    }
    if (subscribed) {
        FailBuyCheck("CheckBuyRequirements -> Already Have Subscription!", VornLogLevels::Warning,
                     FailureReason::ProductUnavailable);
        return false;
    }
    return true;
}

void PurchaseController::BuyProduct(ProductTypes productType) {
    if (!CheckBuyRequirements(productType)) {
        return;
    }
    const std::string storeId = GetProductIdFromProductType(productType);
    const platform::StoreItem* item = _storeController->FindProduct(storeId);
    // The checks above prove that the product is in the config's list, not that the store knows it
    // or offers it now.
    if (item == nullptr || !item->AvailableToPurchase) {
        const char* line = "BuyProductID: FAIL. Not purchasing product, either is not found or is not "
                           "available for purchase";
        _logger.Log(VornLogLevels::Error, line);
        SupportLog(line, true);
        VornActionExtension::SafeInvoke(OnPurchaseItemFailed, FailureReason::ProductUnavailable);
        return;
    }
    VornActionExtension::SafeInvoke(OnPurchaseItemStarted, productType);
    const std::string line = fmt::format("Purchasing product asychronously: '{}'", storeId);
    _logger.Log(VornLogLevels::Warning, line);
    SupportLog(line, false);
    // The flag and the timer are in place before InitiatePurchase, because a store may answer
    // inside that call. Setting the flag afterwards would leave an answered purchase marked as
    // open.
    _isPurchasing = true;
    // The number ties the timer to this purchase. If attempt 1 was answered and attempt 2 is open
    // when the first timer ends, 1 differs from 2 and the timer leaves the second purchase alone.
    const int attempt = ++_purchaseAttempt;
    StartRoutine(WaitForAnswer(attempt));
    _storeController->InitiatePurchase(storeId);
}

// A store that never answers would leave the purchase open, the screens waiting and every later buy
// refused; after the time-out the purchase counts as failed. A late delivery is still granted.
engine::Routine PurchaseController::WaitForAnswer(int attempt) {
    co_await engine::WaitForSecondsRealtime(kPurchaseAnswerTimeoutSeconds);
    if (!_isPurchasing || attempt != _purchaseAttempt) {
        co_return;
    }
    _isPurchasing = false;
    const std::string line =
        fmt::format("Purchase not answered in {} s: FAIL.", kPurchaseAnswerTimeoutSeconds);
    _logger.Log(VornLogLevels::Error, line);
    SupportLog(line, true);
    VornActionExtension::SafeInvoke(OnPurchaseItemFailed, FailureReason::Unknown);
}

// Gives the purchase time in seconds when the receipt is correctly signed and belongs to this
// purchase, and nothing otherwise. The receipt is JSON whose Payload is itself JSON held as text,
// so it is parsed in two stages with the signature check between them. ProcessPurchase uses the
// result as a yes or no, GrantPurchase needs the time.
std::optional<int64_t> PurchaseController::VerifiedPurchaseTime(const platform::StoreItem& purchase) const {
    // With the last argument false the parser does not throw: malformed text gives a discarded
    // value, which is not an object and so fails the next test.
    const auto receipt = nlohmann::json::parse(purchase.Receipt, nullptr, false);
    if (!receipt.is_object() || !receipt.contains("Payload") || !receipt.contains("Signature") ||
        !receipt["Payload"].is_string() || !receipt["Signature"].is_string()) {
        return std::nullopt;
    }
    const std::string payloadText = receipt["Payload"].get<std::string>();
    // The signature covers the exact payload text, so the string is checked as received. Writing
    // parsed JSON out again could change spacing or key order and make a good signature fail.
    if (!platform::VerifyPayload(_storePublicKey, payloadText, receipt["Signature"].get<std::string>())) {
        return std::nullopt;
    }
    const auto payload = nlohmann::json::parse(payloadText, nullptr, false);
    // Product and order have to match the delivered item, so a signed payload of one purchase does
    // not count for another.
    if (!payload.is_object() || !payload.contains("productId") || !payload.contains("orderId") ||
        !payload.contains("purchaseTime") || payload["productId"] != purchase.DefinitionId ||
        payload["orderId"] != purchase.TransactionId || !payload["purchaseTime"].is_number_integer()) {
        return std::nullopt;
    }
    // From milliseconds to whole seconds: 1700000000999 becomes 1700000000.
    return payload["purchaseTime"].get<int64_t>() / 1000;
}

// Takes a delivery from the store, whether or not a buy is open. Both results are Pending:
// completion is reported separately, through ConfirmPendingPurchase once the grant is saved, and a
// rejected purchase is left unconfirmed.
platform::PurchaseProcessingResult PurchaseController::ProcessPurchase(const platform::StoreItem& purchase) {
    // Cleared before any event is raised, so a listener that reacts to a rejection can start a new
    // purchase.
    _isPurchasing = false;
    const std::string arrived = fmt::format("OnProcessPurchase -> Definition ID: {}", purchase.DefinitionId);
    _logger.Log(VornLogLevels::Warning, arrived);
    SupportLog(arrived, false);

    // Pairs the reason for the event with the text for the logs. The tests form one chain, so the
    // first that applies is the one reported.
    std::optional<std::pair<FailureReason, const char*>> rejection;
    if (!purchase.HasReceipt) {
        rejection = {FailureReason::Unknown, "No Receipt"};
    } else if (!purchase.AvailableToPurchase) {
        rejection = {FailureReason::PurchasingUnavailable, "Not Available To Purchase"};
    } else if (FindStoreProductFromProductId(purchase.DefinitionId) == nullptr) {
        rejection = {FailureReason::ProductUnavailable, "Invalid Store Product"};
    } else if (!VerifiedPurchaseTime(purchase)) {
        rejection = {FailureReason::SignatureInvalid, "Invalid Receipt"};
    }
    if (rejection) {
        _logger.Log(VornLogLevels::Error, rejection->second);
        SupportLog(rejection->second, true);
        VornActionExtension::SafeInvoke(OnPurchaseItemFailed, rejection->first);
        return platform::PurchaseProcessingResult::Pending;
    }
    // The receipt stays out of every log: the transaction id identifies the purchase.
    const std::string accepted = fmt::format("OnProcessPurchase: {} - Transaction ID: {}",
                                             purchase.DefinitionId, purchase.TransactionId);
    _logger.Log(VornLogLevels::Log, accepted);
    SupportLog(accepted, false);
    // The queue holds a copy, since a grant that is already running may take the item after this
    // call has returned.
    _purchaseQueue.push_back(purchase);
    GrantQueuedPurchases();
    return platform::PurchaseProcessingResult::Pending;
}

// Empties the queue in order of arrival. A listener called during a grant may cause another
// delivery; that nested call adds its item and returns, and the outer loop picks it up. This keeps
// _currentProduct unchanged until its own grant has ended.
void PurchaseController::GrantQueuedPurchases() {
    if (_isGranting) {
        return; // the running loop below takes it
    }
    _isGranting = true;
    while (!_purchaseQueue.empty()) {
        _currentProduct = std::move(_purchaseQueue.front());
        _purchaseQueue.pop_front();
        GrantPurchase(*_currentProduct);
        _currentProduct.reset();
    }
    _isGranting = false;
}

// Ends in one of four ways: silently when a controller, the product or the verified time is
// absent; with a failure event when there is no reward row; with just a confirmation for a
// repeated purchase that is not one-time; or with the full grant. In the first two the store is
// not told and the purchase stays open.
void PurchaseController::GrantPurchase(const platform::StoreItem& purchase) {
    UserController* user = _userController.Get();
    const InAppPurchaseRewardController* rewards = _inAppPurchaseRewardController.Get();
    const StoreProduct* found = FindStoreProductFromProductId(purchase.DefinitionId);
    const std::optional<int64_t> purchaseTime = VerifiedPurchaseTime(purchase);
    if (found == nullptr || user == nullptr || rewards == nullptr || !purchaseTime) {
        return;
    }
    // A copy, so that it stays valid whatever the calls and listeners below do to _storeProducts.
    const StoreProduct storeProduct = *found;
    if (!rewards->HasProductRow(storeProduct.ProductType)) {
        // Left open at the store: a build that knows the product grants it when it is delivered again.
        const std::string line =
            fmt::format("Claim FAIL. No reward for product {} ({}).",
                        static_cast<int>(storeProduct.ProductType), purchase.TransactionId);
        _logger.Log(VornLogLevels::Error, line);
        SupportLog(line, true);
        VornActionExtension::SafeInvoke(OnPurchaseItemFailed, FailureReason::Unknown);
        return;
    }
    const bool seen = user->IsPurchaseTransactionGranted(purchase.TransactionId);
    // A purchase whose grant was saved but whose confirmation was lost arrives again and ends
    // here: the goods are not given twice, and the confirmation is made up for. A one-time product
    // goes on, because its claim has to set the lasting flags again.
    if (seen && !storeProduct.OneTimeOnly) {
        const std::string line =
            fmt::format("Claim skipped. Transaction {} was granted before.", purchase.TransactionId);
        _logger.Log(VornLogLevels::Warning, line);
        SupportLog(line, false);
        _storeController->ConfirmPendingPurchase(purchase.DefinitionId);
        return;
    }
    // A one-time product counts as owned by its transaction or by its type, so a restore that
    // brings a new transaction id is still recognised as a repeat.
    const bool isAlreadyPurchased =
        seen || (storeProduct.OneTimeOnly && user->IsGivenProductTypePurchased(storeProduct.ProductType));
    const float price = rewards->GetAppropriateIAPPriceFromProductType(storeProduct.ProductType);
    ClaimPurchasedProducts(storeProduct, price, *purchaseTime, isAlreadyPurchased,
                           rewards->GetAppropriateIAPRewardFromProductType(storeProduct.ProductType));
    // Recorded after isAlreadyPurchased has been worked out. Adding the type earlier would make a
    // first one-time purchase look like a repeat and withhold its goods.
    user->AddPurchasedProductType(storeProduct.ProductType);
    user->AddGrantedPurchaseTransactionId(purchase.TransactionId, storeProduct.OneTimeOnly);
    // On disk before the store forgets the purchase, so that no crash loses what was paid for.
    if (platform::PreferenceStore* store = user->GetPreferenceStore();
        store != nullptr && store->HasPendingWrites()) {
        (void)store->CommitPending(); // a failed commit is logged by the store and retried at frame end
    }
    _storeController->ConfirmPendingPurchase(purchase.DefinitionId);
    // Raised last, when the reward is recorded and the store has been told. It is also raised for
    // a repeated one-time product, so listeners that count revenue need isAlreadyPurchased to tell
    // the two apart.
    VornActionExtension::SafeInvoke(OnPurchaseItemSucceed, storeProduct.ProductType, purchase.DefinitionId,
                                    purchase.TransactionId, purchase.Receipt,
                                    purchase.Metadata.IsoCurrencyCode, purchase.Metadata.LocalizedPrice,
                                    price, isAlreadyPurchased);
}

// Applies a reward in two parts. The payer and no-ads flags are set on a repeat as well, so a
// restore brings them back. Payment totals, the purchase time, gold and power-ups are for a first
// claim: at a price of 5.00, that adds 5.00 to the payments and 3.50 to the lifetime value, while
// a repeat adds nothing.
void PurchaseController::ClaimPurchasedProducts(const StoreProduct& storeProduct, float priceInUsd,
                                                int64_t purchaseTimestampInSeconds, bool isAlreadyPurchased,
                                                const Reward& reward) {
    UserController* user = _userController.Get();
    if (user == nullptr) {
        return;
    }
    _logger.Log(VornLogLevels::Warning, fmt::format("Claiming -> {}", ToString(storeProduct.ProductType)));
    SupportLog(fmt::format("Claim Purchased Products -> Gold Amount: {} - Earn Gold Amount: {}",
                           user->GetGold(), reward.goldAmount),
               false);
    user->LogUserDataSimplify();
    const bool isRepeat = storeProduct.OneTimeOnly && isAlreadyPurchased;
    if (!isRepeat) {
        user->IncreaseTotalPaymentInUsd(priceInUsd);
        user->AddTotalLifeTimeValue(priceInUsd * kLifeTimeValueShare);
        user->SetLastPurchaseTimestamp(purchaseTimestampInSeconds);
    }
    user->SetIsPayer(true);
    if (reward.isAdsRemoved) {
        user->SetIsAdsRemoved(true);
    }
    // What follows can be spent, so giving it again on a restore would pay out a one-time product
    // twice.
    if (isRepeat) {
        return;
    }
    if (reward.goldAmount > 0) {
        if (CurrencyDataController* currency = _currencyDataController.Get()) {
            currency->EarnGoldFromInAppPurchase(reward.goldAmount);
        }
    }
    if (PowerUpController* powerUps = _powerUpController.Get()) {
        for (const auto& powerUp : reward.powerUpRewards) {
            powerUps->EarnPowerUpFromInAppPurchase(powerUp.powerUpType, powerUp.powerUpAmount);
        }
    }
}

void PurchaseController::OnPurchaseFailed(const platform::StoreItem& product,
                                          platform::PurchaseFailureReason reason) {
    // With the flag cleared, the timer of this attempt ends without raising a second failure.
    _isPurchasing = false;
    const std::string line = fmt::format("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}",
                                         product.StoreSpecificId, platform::ToString(reason));
    _logger.Log(VornLogLevels::Error, line);
    SupportLog(line, true);
    VornActionExtension::SafeInvoke(OnPurchaseItemFailed, reason);
}

// Asks the store to deliver earlier purchases again. onComplete gets false at once when the store
// is not ready or the platform has no restore, and otherwise the store's own result. As the log
// line below says, success does not mean that there was something to restore.
void PurchaseController::RestorePurchases(std::function<void(bool)> onComplete) {
    SupportLog(fmt::format("Restore Purchased Clicked. Is Apple Store: {} - Is Google Play Store: {}",
                           TrueFalse(_isAppleStore), TrueFalse(_isGooglePlayStore)),
               false);
    if (!IsInitialized()) {
        const char* line = "RestorePurchases FAIL. Not initialized.";
        _logger.Log(VornLogLevels::Error, line);
        SupportLog(line, true);
        VornActionExtension::SafeInvoke(onComplete, false);
        return;
    }
    // Both flags are set in InitializePurchasing, so they mean something only after the
    // initialisation test above.
    if (!_isAppleStore && !_isGooglePlayStore) {
        const std::string line =
            fmt::format("RestorePurchases FAIL. Not supported on this platform. Current = {}",
                        platform::ToString(_storeController->Platform()));
        _logger.Log(VornLogLevels::Error, line);
        SupportLog(line, true);
        VornActionExtension::SafeInvoke(onComplete, false);
        return;
    }
    // Just the log lines differ here; both platforms go through the same restore call.
    if (_isAppleStore) {
        _logger.Log(VornLogLevels::Log, "RestorePurchases started ...");
        SupportLog("RestorePurchases started ...", false);
    }
    _storeController->RestoreTransactions(
        [this, life = LifeToken(), onComplete = std::move(onComplete)](bool success, const std::string&) {
            // The store may answer after this controller is gone. The captured token shows that
            // without touching a member, so it has to be tested before anything else. In that case
            // onComplete is not called.
            if (life.expired()) {
                return;
            }
            const std::string line = fmt::format(
                "RestorePurchases continuing: {}. If no further messages, no purchases available to restore.",
                TrueFalse(success));
            _logger.Log(VornLogLevels::Log, line);
            SupportLog(line, false);
            VornActionExtension::SafeInvoke(onComplete, success);
        });
}

void PurchaseController::InvokeActionAfterGivenTime(double seconds, std::function<void()> action) {
    // The delay and the action are passed as arguments, not captured. A coroutine copies its
    // parameters into its own frame, while captures live in the lambda object, a temporary that is
    // destroyed at the end of this statement, long before the wait is over.
    StartRoutine([](double wait, std::function<void()> run) -> engine::Routine {
        co_await engine::WaitForSeconds(wait);
        VornActionExtension::SafeInvoke(run);
    }(seconds, std::move(action)));
}

} // namespace Assets::Scripts
