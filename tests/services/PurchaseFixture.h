/*
 * Sets up a scriptable store and the controllers around it for purchase tests. A fresh key pair
 * links the two sides: the store signs receipts with the private key, and the project
 * configuration in the registry holds the public key. The constructor does the wiring, and a test
 * then calls SignInAndStart, or StartPurchases alone, before it buys anything. From there
 * StoreFrames moves store and game forward together, and the event listeners write each outcome to
 * one log that the tests compare.
 */
#pragma once

// The purchase flow wired as the start-up wires it, over the scriptable store, with a signed-in player
// on the manual clock.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../player/GameServerFixture.h"
#include "framework/config/ProjectConfigController.h"
#include "platform/PurchaseStore.h"
#include "platform/ReceiptSigning.h"
#include "player/CurrencyDataController.h"
#include "player/PowerUpController.h"
#include "services/InAppPurchaseConfigController.h"
#include "services/InAppPurchaseRewardController.h"
#include "services/PurchaseController.h"

namespace purchasetest {

using namespace Assets::Scripts;
using ::Assets::VornGames::Common::Scripts::PowerUpTypes;
using platform::PurchaseFailureReason;
using platform::PurchaseStore;
using platform::StoreProductKind;

inline std::string IdOf(ProductTypes type) {
    // Catalogue and store both take their ids from here, so they match: GoldPack10 becomes
    // "test.GoldPack10". A value without a name gives just the prefix.
    return "test." + std::string(ToString(type));
}

// One catalogue entry and the store's price for it.
struct Listed {
    ProductTypes type;
    StoreProductKinds kind = StoreProductKinds::Consumable;
    bool oneTime = false;
    // Zero or less keeps the product in the catalogue but out of the store's list.
    double price = 1.99;
};

// Built on the first call and shared from then on. The fixture takes its catalogue by value, so no
// test can alter this list.
inline const std::vector<Listed>& DefaultCatalogue() {
    static const std::vector<Listed> catalogue = {
        {ProductTypes::GoldPack10, StoreProductKinds::Consumable, false, 1.99},
        {ProductTypes::GoldPack11, StoreProductKinds::Consumable, false, 7.99},
        {ProductTypes::RemoveAds, StoreProductKinds::NonConsumable, true, 5.99},
        {ProductTypes::WelcomeOffer, StoreProductKinds::NonConsumable, true, 5.99},
        {ProductTypes::StarterBundle, StoreProductKinds::NonConsumable, true, 1.99},
        {ProductTypes::LegendaryBundle, StoreProductKinds::Consumable, false, 99.99},
        {ProductTypes::PiggyBank, StoreProductKinds::Consumable, false, 1.99},
    };
    return catalogue;
}

// What the purchase events said, in order, as short lines ("started GoldPack10", "failed 0").
struct EventLog {
    std::vector<std::string> lines;
    struct Success {
        // The strings are copies, since the listener receives references and the tests read them
        // after the event is over.
        ProductTypes product;
        std::string storeId, transactionId, receipt, currency;
        double localizedPrice;
        float usd;
        bool alreadyPurchased;
    };
    std::vector<Success> successes;
};

class PurchaseFixture : public playertest::GameServerFixture {
protected:
    // StoreSettings receives the catalogue by reference, so the loop in the body still finds it
    // whole. The store settings are moved, as nothing needs them afterwards.
    explicit PurchaseFixture(std::vector<Listed> catalogue = DefaultCatalogue(),
                             PurchaseStore::Settings storeSettings = {})
        : keys(platform::GenerateSigningKeyPair()),
          purchaseStore(StoreSettings(catalogue, std::move(storeSettings))) {
        auto& project =
            engine::GameObject::Create("ProjectConfigController").AddComponent<ProjectConfigController>();
        // The public half of the pair the store signs with; any other key here would make genuine
        // deliveries fail.
        project.ProjectConfig.GooglePublicKey = keys.PublicKeyBase64;
        registry.ProjectConfigController = &project;
        catalogueHolder = &engine::GameObject::Create("InAppPurchaseConfigController")
                               .AddComponent<InAppPurchaseConfigController>();
        catalogueHolder->InAppPurchaseConfig.IsInAppPurchaseEnabled = true;
        for (const Listed& item : catalogue) {
            catalogueHolder->InAppPurchaseConfig.InAppPurchaseItemConfigList.push_back(
                {item.type, item.kind, std::string(ToString(item.type)), IdOf(item.type), IdOf(item.type), 1,
                 item.oneTime});
        }
        // The store has to be in place before StartPurchases creates the controller that uses it.
        catalogueHolder->UsePurchaseStore(purchaseStore);
        registry.InAppPurchaseConfigController = catalogueHolder;
        rewards = &engine::GameObject::Create("InAppPurchaseRewardController")
                       .AddComponent<InAppPurchaseRewardController>();
        registry.InAppPurchaseRewardController = rewards;
        currency =
            &engine::GameObject::Create("CurrencyDataController").AddComponent<CurrencyDataController>();
        registry.CurrencyDataController = currency;
        powerUps = &engine::GameObject::Create("PowerUpController").AddComponent<PowerUpController>();
        registry.PowerUpController = powerUps;
        VornLog::VornLogController::IsLoggingEnabled = true; // so that the console lines are checked too
    }
    // The flag is static and would otherwise stay on for the tests that run after this one.
    ~PurchaseFixture() override { VornLog::VornLogController::IsLoggingEnabled = false; }

    // Fills in the key, the clock and the products, and keeps whatever else the caller set, such
    // as the platform.
    PurchaseStore::Settings StoreSettings(const std::vector<Listed>& catalogue,
                                          PurchaseStore::Settings settings) {
        settings.SigningKeyPem = keys.PrivateKeyPem;
        // Reads the clock at each call, so purchase times follow the test's manual clock as it
        // advances.
        settings.NowMilliseconds = [this] { return clock->UtcNowMilliseconds(); };
        for (const Listed& item : catalogue) {
            if (item.price <= 0) {
                continue; // listed in the catalogue, not sold by the store
            }
            // Catalogue and store use separate enums for the kind; whatever is neither
            // non-consumable nor a subscription is sold as consumable.
            const auto kind = item.kind == StoreProductKinds::NonConsumable  ? StoreProductKind::NonConsumable
                              : item.kind == StoreProductKinds::Subscription ? StoreProductKind::Subscription
                                                                             : StoreProductKind::Consumable;
            settings.Products.push_back({IdOf(item.type), kind, item.price, "USD"});
        }
        return settings;
    }

    // The controller comes to life and the store answers its start.
    void StartPurchases() {
        purchases = &engine::GameObject::Create("PurchaseController").AddComponent<PurchaseController>();
        registry.PurchaseController = purchases;
        // The listeners are added before any frame runs, so nothing raised during the start is
        // missed.
        purchases->OnPurchaseItemStarted.Add(
            [this](ProductTypes p) { events.lines.push_back("started " + std::string(ToString(p))); });
        purchases->OnPurchaseItemStartFailed.Add(
            [this](PurchaseFailureReason r) { events.lines.push_back("start failed " + Number(r)); });
        purchases->OnPurchaseItemFailed.Add(
            [this](PurchaseFailureReason r) { events.lines.push_back("failed " + Number(r)); });
        purchases->OnPurchaseItemSucceed.Add(
            [this](ProductTypes p, const std::string& id, const std::string& tx, const std::string& receipt,
                   const std::string& currencyCode, double localized, float usd, bool already) {
                events.lines.push_back("succeeded " + std::string(ToString(p)));
                events.successes.push_back({p, id, tx, receipt, currencyCode, localized, usd, already});
            });
        // Each round polls the store before it runs the frame, so a request made in the first
        // frame is answered by the poll of the second.
        StoreFrames(2);
    }

    // A signed-in player whose account flow has completed, then the purchase controller.
    void SignInAndStart() {
        std::optional<bool> initialised;
        // Comes before the account flow and is awaited, so that the flow does not run against an
        // unfinished start.
        firebase->InitializeFirebase([&](bool ok) { initialised = ok; });
        ASSERT_TRUE(RunUntil([&] { return initialised.has_value(); }));
        std::optional<bool> signedIn;
        user->StartUserAuthFlow([&](bool ok) { signedIn = ok; });
        ASSERT_TRUE(RunUntil([&] { return signedIn.has_value(); }));
        // Having a value only means that the flow has answered; this checks that it answered with
        // success.
        ASSERT_TRUE(*signedIn);
        StartPurchases();
        ASSERT_TRUE(purchases->IsInitialized());
    }

    void StoreFrames(int count, double seconds = playertest::kFrame) {
        for (int i = 0; i < count; ++i) {
            purchaseStore.Poll();
            Frame(seconds);
        }
    }

    // Buys and lets the store answer.
    void Buy(ProductTypes type) {
        purchases->BuyProduct(type);
        // Two rounds are enough for the answer and what follows from it, so tests can check the
        // result straight after Buy.
        StoreFrames(2);
    }

    static std::string Number(PurchaseFailureReason reason) {
        // The log shows the enum's number, so renumbering PurchaseFailureReason would change the
        // lines the tests expect.
        return std::to_string(static_cast<int>(reason));
    }

    int PowerUpAmount(PowerUpTypes type) {
        return powerUps->GetAppropriatePowerUpDataFromType(type).PowerUpAmount;
    }

    // Must stay above purchaseStore: members are built in the order of declaration, and the
    // store's settings read the private key.
    platform::SigningKeyPair keys;
    PurchaseStore purchaseStore;
    InAppPurchaseConfigController* catalogueHolder = nullptr;
    InAppPurchaseRewardController* rewards = nullptr;
    CurrencyDataController* currency = nullptr;
    PowerUpController* powerUps = nullptr;
    // Null until StartPurchases has run, so Buy must not be called earlier.
    PurchaseController* purchases = nullptr;
    EventLog events;
};

} // namespace purchasetest
