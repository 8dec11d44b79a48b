/*
 * Buys, refuses and restores products against a scriptable store and checks what the player ends
 * up with. A purchase passes the buy checks, is answered by the store in a later frame, has its
 * receipt verified, and only then changes gold, flags and payment totals. The tests compare the
 * fixture's event lines with those values and with the store's confirmed or pending transactions.
 * Balances are measured against a value read beforehand, so the starting gold does not matter.
 */
#include "services/PurchaseController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PurchaseFixture.h"

using namespace purchasetest;

namespace {

using Lines = std::vector<std::string>;

// Keeps the fixture's default catalogue and store settings; the suite further down passes its own.
class PurchaseControllerTest : public PurchaseFixture {};

TEST_F(PurchaseControllerTest, ABoughtGoldPackIsGrantedOnceConfirmedAndAnnouncedAfterTheGrant) {
    SignInAndStart();
    const int before = user->GetGold();
    // If the listener never runs, this stays at -1 and the comparison below fails.
    int goldSeenBySuccessListener = -1;
    purchases->OnPurchaseItemSucceed.Add([&](ProductTypes, const std::string&, const std::string&,
                                             const std::string&, const std::string&, double, float,
                                             bool) { goldSeenBySuccessListener = user->GetGold(); });

    Buy(ProductTypes::GoldPack10);

    EXPECT_EQ(events.lines, (Lines{"started GoldPack10", "succeeded GoldPack10"}));
    EXPECT_EQ(user->GetGold(), before + 1000);
    EXPECT_EQ(goldSeenBySuccessListener, before + 1000);
    ASSERT_EQ(events.successes.size(), 1u);
    const auto& success = events.successes[0];
    EXPECT_EQ(success.storeId, IdOf(ProductTypes::GoldPack10));
    EXPECT_EQ(success.currency, "USD");
    EXPECT_DOUBLE_EQ(success.localizedPrice, 1.99);
    EXPECT_FLOAT_EQ(success.usd, 1.99f);
    EXPECT_FALSE(success.alreadyPurchased);
    // The store lists exactly one confirmed transaction, and it is the one that was announced to
    // the listeners.
    EXPECT_EQ(purchaseStore.ConfirmedTransactions(), Lines{success.transactionId});
    EXPECT_TRUE(user->IsGivenProductTypePurchased(ProductTypes::GoldPack10));
    EXPECT_FLOAT_EQ(user->GetTotalPaymentInUsd(), 1.99f);
    const auto receipt = nlohmann::json::parse(success.receipt);
    // The receipt is JSON whose Payload field is a string holding JSON again, so it takes a second
    // parse.
    const auto payload = nlohmann::json::parse(receipt["Payload"].get<std::string>());
    // The payload counts milliseconds and the player data seconds: 1700000000123 becomes
    // 1700000000, the integer division dropping the rest.
    EXPECT_EQ(user->GetLastPurchaseTimestamp(), payload["purchaseTime"].get<int64_t>() / 1000);
    // The logs name the transaction and never show the receipt.
    EXPECT_NE(supportLog->CachedText().find("Transaction ID: " + success.transactionId), std::string::npos);
    // The signature serves as the mark of a receipt: if it turned up in a log line, the receipt
    // would have been written out.
    EXPECT_EQ(EverythingLogged().find(receipt["Signature"].get<std::string>()), std::string::npos);
    EXPECT_FALSE(purchases->IsPurchasing());

    // The store delivers the same transaction again (a confirmation it did not hear): nothing more.
    purchaseStore.DeliverAgain(IdOf(ProductTypes::GoldPack10));
    StoreFrames(2);
    EXPECT_EQ(user->GetGold(), before + 1000);
    EXPECT_EQ(events.successes.size(), 1u);
    // A second credit would show here as 3.98.
    EXPECT_FLOAT_EQ(user->GetTotalPaymentInUsd(), 1.99f);
}

TEST_F(PurchaseControllerTest, GrantsCreditPaymentsGoldPowerUpsAndFlagsPerTheRewardTable) {
    SignInAndStart();
    const int gold = user->GetGold();
    const int type1 = PowerUpAmount(PowerUpTypes::Type1);
    std::vector<PowerUpTypes> earned;
    // The event fires once for each power-up type and not for each unit: the 39 units of Type1
    // give a single entry.
    powerUps->OnPowerUpEarn.Add([&](PowerUpTypes type) { earned.push_back(type); });

    Buy(ProductTypes::LegendaryBundle);
    EXPECT_EQ(user->GetGold(), gold + 65000);
    EXPECT_EQ(PowerUpAmount(PowerUpTypes::Type1), type1 + 39);
    EXPECT_EQ(earned,
              (std::vector<PowerUpTypes>{PowerUpTypes::Type1, PowerUpTypes::Type2, PowerUpTypes::Type3}));
    EXPECT_TRUE(user->GetIsPayer());
    // Checked before RemoveAds is bought, so that the change of this flag further down can only
    // come from that purchase.
    EXPECT_FALSE(user->GetIsAdsRemoved());

    Buy(ProductTypes::RemoveAds);
    EXPECT_EQ(user->GetGold(), gold + 65000);
    EXPECT_TRUE(user->GetIsAdsRemoved());
    EXPECT_FLOAT_EQ(user->GetTotalPaymentInUsd(), 99.99f + 5.99f);
    // Lifetime value takes 0.7 of each payment: 69.993 for the bundle and 4.193 for RemoveAds make
    // 74.186, against 105.98 paid.
    EXPECT_FLOAT_EQ(user->GetTotalLifeTimeValue(), 99.99f * 0.7f + 5.99f * 0.7f);
}

TEST_F(PurchaseControllerTest, EachBuyCheckRefusesWithItsReasonUntilItsConditionHolds) {
    // A second reachability source that stays offline, polled once before use. The second step
    // swaps the fixture's own source back in.
    platform::Reachability::Settings offlineSettings;
    offlineSettings.mode = platform::Reachability::Mode::AlwaysOffline;
    platform::Reachability offline(offlineSettings, [] { return 0.0; });
    offline.Poll();
    network->UseReachability(offline);
    // Called without signing in, so that the store is ready while the player still has no token.
    // The steps can then meet the remaining conditions one at a time.
    StartPurchases();
    ASSERT_TRUE(purchases->IsInitialized());
    const int gold = user->GetGold();

    struct Step {
        const char* name;
        std::function<void()> before;
        ProductTypes product;
        Lines events;
        const char* supportLine; // empty: none expected
    };
    // The order matters: what a step sets up stays in force for those after it. The purchase left
    // open in the fourth step is what blocks the fifth and what times out in the sixth.
    const std::vector<Step> steps = {
        {"offline",
         [] {},
         ProductTypes::GoldPack10,
         {"start failed 0", "failed 0"},
         "CheckBuyRequirements -> No Internet Connection!"},
        {"online, no token",
         [&] { network->UseReachability(reachability); },
         ProductTypes::GoldPack10,
         {"start failed 0", "failed 0"},
         "CheckBuyRequirements -> No Token!"},
        {"token, account flow not completed",
         [&] { SignInToBackend(); },
         ProductTypes::GoldPack10,
         {"start failed 0", "failed 0"},
         "CheckBuyRequirements -> Auth flow not completed!"},
        {"everything holds: the purchase starts and is never answered",
         [&] {
             std::optional<bool> done;
             user->StartUserAuthFlow([&](bool ok) { done = ok; });
             // The callback writes to a local variable, so the lambda waits for it before
             // returning.
             ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
             purchaseStore.ScriptNextPurchase(PurchaseStore::Outcome::NeverAnswer);
         },
         ProductTypes::GoldPack10,
         {"started GoldPack10"},
         "Purchasing product asychronously: 'test.GoldPack10'"},
        {"another purchase is open",
         [] {},
         ProductTypes::GoldPack11,
         {"start failed 1", "failed 1"},
         "CheckBuyRequirements -> Other Product Buying!"},
        {"the open purchase times out",
         [&] {
             purchaseStore.Poll();
             // One frame as long as the whole time-out ends the open GoldPack10 purchase, which
             // gives "failed 7". The two lines after it belong to RemoveAds2, which the default
             // catalogue does not list.
             Frame(PurchaseController::kPurchaseAnswerTimeoutSeconds);
         },
         ProductTypes::RemoveAds2,
         {"failed 7", "start failed 2", "failed 2"},
         "CheckBuyRequirements -> Invalid Product Type!"},
        {"the store does not offer it for sale",
         [&] { purchaseStore.SetAvailableToPurchase(IdOf(ProductTypes::GoldPack11), false); },
         ProductTypes::GoldPack11,
         {"failed 2"},
         "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Cleared ahead of the step's preparation, so events raised by the preparation itself,
        // such as the time-out, count towards the expected lines.
        events.lines.clear();
        step.before();
        purchases->BuyProduct(step.product);
        // A refusal by the buy checks gives two lines with the same number, "start failed" and
        // "failed". A product the store has withdrawn passes those checks and gives "failed"
        // alone.
        EXPECT_EQ(events.lines, step.events);
        // The cached text is not cleared between steps, so each step has to look for a message
        // that no earlier step logs.
        EXPECT_NE(supportLog->CachedText().find(step.supportLine), std::string::npos);
    }
    // Of the seven steps, only the one left unanswered reached the store.
    EXPECT_EQ(purchaseStore.PurchaseCount(), 1);
    EXPECT_FALSE(purchases->IsPurchasing());
    EXPECT_EQ(user->GetGold(), gold);

    // After the time-out buying works again.
    events.lines.clear();
    Buy(ProductTypes::GoldPack10);
    EXPECT_EQ(events.lines, (Lines{"started GoldPack10", "succeeded GoldPack10"}));
}

TEST_F(PurchaseControllerTest, ADeliveryThatIsNotProvenGenuineGrantsNothing) {
    SignInAndStart();
    struct Case {
        const char* name;
        PurchaseStore::Outcome outcome;
        const char* failed;
    };
    // A delivery without a receipt fails with a different number from one whose signature is
    // absent or made with another key.
    const std::vector<Case> cases = {
        {"no receipt", PurchaseStore::Outcome::NoReceipt, "failed 7"},
        {"unsigned", PurchaseStore::Outcome::Unsigned, "failed 3"},
        {"signed by another key", PurchaseStore::Outcome::ForgedReceipt, "failed 3"},
    };
    const int gold = user->GetGold();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.lines.clear();
        // The script covers the next purchase only, so it is set again for each case.
        purchaseStore.ScriptNextPurchase(c.outcome);
        Buy(ProductTypes::GoldPack10);
        // The purchase does start, since the buy checks hold; the refusal comes when the delivery
        // is examined.
        EXPECT_EQ(events.lines, (Lines{"started GoldPack10", c.failed}));
        EXPECT_EQ(user->GetGold(), gold);
        EXPECT_FALSE(purchases->IsPurchasing());
    }
    // A delivery that was refused must not be confirmed either, or the store would treat it as
    // settled.
    EXPECT_TRUE(purchaseStore.ConfirmedTransactions().empty());
    EXPECT_FALSE(user->GetIsPayer());
}

TEST_F(PurchaseControllerTest, ARestoreGrantsNothingThatWasGrantedBefore) {
    SignInAndStart();
    // Two one-time products and one consumable, so that the restore has both sorts to tell apart.
    Buy(ProductTypes::RemoveAds);
    Buy(ProductTypes::WelcomeOffer);
    Buy(ProductTypes::GoldPack10);
    const int gold = user->GetGold();
    const float paid = user->GetTotalPaymentInUsd();
    const int64_t lastPurchase = user->GetLastPurchaseTimestamp();
    events.lines.clear();
    events.successes.clear();

    // Left without a value until the callback runs, which tells a callback that never came from
    // one that reported false.
    std::optional<bool> restored;
    purchases->RestorePurchases([&](bool ok) { restored = ok; });
    StoreFrames(2);

    EXPECT_EQ(restored, true);
    // The one-time products come back as already purchased; the consumed gold pack does not come back.
    EXPECT_EQ(events.lines, (Lines{"succeeded RemoveAds", "succeeded WelcomeOffer"}));
    for (const auto& success : events.successes) {
        // The success event is raised again for a restored product, and this flag is how listeners
        // can tell that nothing new was bought.
        EXPECT_TRUE(success.alreadyPurchased);
    }
    EXPECT_EQ(user->GetGold(), gold);
    EXPECT_FLOAT_EQ(user->GetTotalPaymentInUsd(), paid);
    // Credits and payment records stay as they were, down to the time of the last purchase,
    // although two success events were raised.
    EXPECT_EQ(user->GetLastPurchaseTimestamp(), lastPurchase);
    EXPECT_TRUE(user->GetIsAdsRemoved());
}

TEST_F(PurchaseControllerTest, ARestoreGrantsAPurchaseThatWasPaidButNeverGranted) {
    SignInAndStart();
    // The delivery of a paid purchase is lost before the grant (the game was closed, say).
    purchaseStore.RemoveListener(*purchases);
    // The controller is not listening, so the two frames pass without the store's answer reaching
    // it.
    purchases->BuyProduct(ProductTypes::GoldPack11);
    StoreFrames(2);
    catalogueHolder->UsePurchaseStore(purchaseStore);
    // Starting the store again makes the controller its listener once more, this time with
    // GoldPack11 as the only product.
    purchaseStore.Initialize({{IdOf(ProductTypes::GoldPack11), StoreProductKind::Consumable}}, *purchases);
    StoreFrames(1);
    // Read after the reconnection, so the gain measured below is the restore's own.
    const int gold = user->GetGold();

    std::optional<bool> restored;
    purchases->RestorePurchases([&](bool ok) { restored = ok; });
    StoreFrames(2);
    EXPECT_EQ(restored, true);
    EXPECT_EQ(user->GetGold(), gold + 5000);
    // Once granted, the transaction no longer waits at the store.
    EXPECT_TRUE(purchaseStore.PendingTransactions().empty());
}

TEST_F(PurchaseControllerTest, PriceTextsComeFromTheStoreOnceItHasStarted) {
    SignInAndStart();
    EXPECT_EQ(purchases->GetProductPriceStringFromProductType(ProductTypes::GoldPack10), "$1.99");
    EXPECT_EQ(purchases->GetProductPriceStringFromProductType(ProductTypes::LegendaryBundle), "$99.99");
    // The lookup by store id has to agree with the catalogue, which builds its ids with the same
    // IdOf.
    EXPECT_EQ(purchases->GetProductPriceStringFromProductId(IdOf(ProductTypes::RemoveAds)), "$5.99");
    EXPECT_EQ(purchases->GetProductPriceStringFromProductType(ProductTypes::GoldPack15), "")
        << "not in the catalogue";
    EXPECT_EQ(purchases->GetProductIdFromProductType(ProductTypes::GoldPack15), "");
    EXPECT_EQ(purchases->GetProductPriceStringFromProductId("elsewhere"), "");
}

// A catalogue with a product the store does not sell, a number that is no product, and a store that
// cannot restore.
class PurchaseCatalogueTest : public PurchaseFixture {
protected:
    // StoreSettings skips entries priced at zero or below, so GoldPack12 is in the catalogue but
    // not at the store. Product 999 takes the default price of 1.99 and is sold, which lets its
    // purchase get as far as the missing reward.
    PurchaseCatalogueTest()
        : PurchaseFixture({{ProductTypes::GoldPack10},
                           {ProductTypes::GoldPack12, StoreProductKinds::Consumable, false,
                            0.0}, // the store does not sell it
                           {static_cast<ProductTypes>(999)}},
                          [] {
                              PurchaseStore::Settings settings;
                              // With no platform set, the store has no restore to offer, which the
                              // last check of the test relies on.
                              settings.Platform = platform::StorePlatform::None;
                              return settings;
                          }()) {}
};

TEST_F(PurchaseCatalogueTest, AProductWithoutARewardOrUnknownToTheStoreIsRefusedAndGrantsNothing) {
    SignInAndStart();
    EXPECT_EQ(purchases->GetProductPriceStringFromProductType(ProductTypes::GoldPack10), "$1.99");
    EXPECT_EQ(purchases->GetProductPriceStringFromProductType(static_cast<ProductTypes>(999)), "$1.99");
    const int gold = user->GetGold();

    Buy(static_cast<ProductTypes>(999));
    // The line ends after "started " because ToString has no name for 999. The failure follows on
    // delivery, when no reward is found.
    EXPECT_EQ(events.lines, (Lines{"started ", "failed 7"}));
    EXPECT_EQ(user->GetGold(), gold);
    EXPECT_FALSE(user->GetIsPayer());
    EXPECT_EQ(purchaseStore.PendingTransactions().size(), 1u) << "left open at the store";
    EXPECT_NE(supportLog->CachedText().find("No reward for product 999"), std::string::npos);
    events.lines.clear();

    Buy(ProductTypes::GoldPack12);
    // No "started" line here: a product unknown to the store is turned down before a purchase
    // opens.
    EXPECT_EQ(events.lines, (Lines{"failed 2"}));
    EXPECT_EQ(purchases->GetProductPriceStringFromProductType(ProductTypes::GoldPack12), "");

    std::optional<bool> restored;
    purchases->RestorePurchases([&](bool ok) { restored = ok; });
    // No frames run in between, so RestorePurchases has to give this answer before it returns.
    EXPECT_EQ(restored, false) << "this store cannot restore";
}

TEST_F(PurchaseControllerTest, PurchasingSwitchedOffNeverStartsTheStoreAndRefusesEveryBuy) {
    // Set before StartPurchases, because the controller decides while starting whether to start
    // the store.
    catalogueHolder->InAppPurchaseConfig.IsInAppPurchaseEnabled = false;
    // SignInAndStart would not do here, as it asserts that the controller is initialised.
    StartPurchases();
    EXPECT_FALSE(purchases->IsInitialized());
    EXPECT_FALSE(purchaseStore.IsInitialized());
    EXPECT_EQ(purchases->GetProductPriceStringFromProductType(ProductTypes::GoldPack10), "");
    purchases->BuyProduct(ProductTypes::GoldPack10);
    EXPECT_EQ(events.lines, (Lines{"start failed 0", "failed 0"}));
    // The events carry the same number as for a missing connection, so only this message tells the
    // reasons apart.
    EXPECT_NE(supportLog->CachedText().find("CheckBuyRequirements -> Not initialized!"), std::string::npos);
}

} // namespace
