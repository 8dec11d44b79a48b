/*
 * Drives a purchase store through start, purchase, confirmation and restore, and checks what it
 * tells a recording listener. Requests such as Initialize and InitiatePurchase are made first and
 * a later Poll brings their answers, so the tests poll before they look. The fixture holds the key
 * pair, the clock value and the listener that its helpers share. One test leaves the store idle
 * and exercises signing and verifying alone.
 */
#include "platform/PurchaseStore.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ReceiptSigning.h"

using namespace platform;

namespace {

// Writes down what the store said; confirms at once when told to.
class Listener : public PurchaseStoreListener {
public:
    void OnInitialized() override { lines.push_back("initialized"); }
    void OnInitializeFailed(InitializationFailureReason reason, const std::string&) override {
        lines.push_back("initialize failed " + std::string(ToString(reason)));
    }
    PurchaseProcessingResult ProcessPurchase(const StoreItem& purchase) override {
        lines.push_back("delivered " + purchase.DefinitionId);
        // Keeps a copy, so the receipt and transaction id can still be checked after the callback
        // has returned.
        delivered.push_back(purchase);
        return answer;
    }
    void OnPurchaseFailed(const StoreItem& product, PurchaseFailureReason reason) override {
        lines.push_back("failed " + product.DefinitionId + " " + std::string(ToString(reason)));
    }
    std::vector<std::string> lines;
    std::vector<StoreItem> delivered;
    // Handed back from ProcessPurchase. Complete confirms a purchase at once; a test sets Pending
    // before it polls to leave a purchase open.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
};

class PurchaseStoreTest : public ::testing::Test {
protected:
    PurchaseStoreTest() : keys(GenerateSigningKeyPair()), store(Settings()) {}

    PurchaseStore::Settings Settings() {
        PurchaseStore::Settings settings;
        settings.Products = {{"gold", StoreProductKind::Consumable, 1.99, "USD"},
                             {"noads", StoreProductKind::NonConsumable, 5.99, "EUR"}};
        settings.SigningKeyPem = keys.PrivateKeyPem;
        // Reads the field at call time through the captured fixture, so the fixture must outlive
        // any store built from these settings.
        settings.NowMilliseconds = [this] { return now; };
        return settings;
    }
    // Asks for three products although the settings sell two. The start still succeeds, and
    // "unsold" is simply not found afterwards.
    void Start() {
        store.Initialize({{"gold", StoreProductKind::Consumable},
                          {"noads", StoreProductKind::NonConsumable},
                          {"unsold", StoreProductKind::Consumable}},
                         listener);
        EXPECT_TRUE(listener.lines.empty()) << "answers wait for Poll";
        store.Poll();
    }

    // The order of these fields matters: members are built in declaration order, and building the
    // store calls Settings(), which reads the private key. With the store declared above the keys,
    // it would read a string not yet constructed.
    SigningKeyPair keys;
    std::int64_t now = 1'798'389'829'250;
    PurchaseStore store;
    Listener listener;
};

TEST_F(PurchaseStoreTest, StartsWithTheProductsItSellsAndSignsEachReceipt) {
    Start();
    EXPECT_EQ(listener.lines, std::vector<std::string>{"initialized"});
    EXPECT_EQ(store.FindProduct("unsold"), nullptr);
    ASSERT_NE(store.FindProduct("noads"), nullptr);
    // The currency code picks the sign put before the amount: 1.99 in USD gives "$1.99", 5.99 in
    // EUR gives the euro sign and "5.99".
    EXPECT_EQ(store.FindProduct("gold")->Metadata.LocalizedPriceString, "$1.99");
    EXPECT_EQ(store.FindProduct("noads")->Metadata.LocalizedPriceString, "\u20ac5.99");

    store.InitiatePurchase("gold");
    store.Poll();
    ASSERT_EQ(listener.delivered.size(), 1u);
    const StoreItem& bought = listener.delivered[0];
    const auto receipt = nlohmann::json::parse(bought.Receipt);
    // The payload is JSON carried as a string inside the receipt's JSON. The signature covers
    // exactly these bytes, so it is checked on the string itself before the fields are parsed out.
    const std::string payload = receipt["Payload"].get<std::string>();
    EXPECT_TRUE(VerifyPayload(keys.PublicKeyBase64, payload, receipt["Signature"].get<std::string>()));
    const auto fields = nlohmann::json::parse(payload);
    EXPECT_EQ(fields["productId"], "gold");
    EXPECT_EQ(fields["orderId"], bought.TransactionId);
    EXPECT_EQ(fields["purchaseTime"], now);
    // The listener answered Complete, so the same Poll that delivered the purchase also left its
    // id among the confirmed ones.
    EXPECT_EQ(store.ConfirmedTransactions(), std::vector<std::string>{bought.TransactionId});
}

TEST_F(PurchaseStoreTest, ASignatureHoldsOnlyForItsOwnBytesAndKey) {
    const auto signature = SignPayload(keys.PrivateKeyPem, "{\"orderId\":\"1\"}");
    ASSERT_TRUE(signature);
    EXPECT_TRUE(VerifyPayload(keys.PublicKeyBase64, "{\"orderId\":\"1\"}", signature.Value()));
    // A single changed digit in the payload is enough to make the signature fail.
    EXPECT_FALSE(VerifyPayload(keys.PublicKeyBase64, "{\"orderId\":\"2\"}", signature.Value()));
    EXPECT_FALSE(
        VerifyPayload(GenerateSigningKeyPair().PublicKeyBase64, "{\"orderId\":\"1\"}", signature.Value()));
    // Empty or malformed keys and an empty signature must give a plain false; an exception here
    // would fail the test.
    EXPECT_FALSE(VerifyPayload("", "{\"orderId\":\"1\"}", signature.Value()));
    EXPECT_FALSE(VerifyPayload("not base64!", "{\"orderId\":\"1\"}", signature.Value()));
    EXPECT_FALSE(VerifyPayload(keys.PublicKeyBase64, "{\"orderId\":\"1\"}", ""));
    EXPECT_FALSE(SignPayload("no key", "x"));
}

TEST_F(PurchaseStoreTest, RestoreDeliversOneTimeProductsAndUnconfirmedPurchasesAgain) {
    Start();
    store.InitiatePurchase("noads");
    store.Poll();
    store.InitiatePurchase("gold"); // confirmed: consumed, never delivered again
    store.Poll();
    listener.answer = PurchaseProcessingResult::Pending;
    store.InitiatePurchase("gold"); // left open
    store.Poll();
    ASSERT_EQ(store.PendingTransactions().size(), 1u);
    // Both ids are copied out before the clear below destroys the items that hold them.
    const std::string open = listener.delivered.back().TransactionId;
    const std::string noads = listener.delivered.front().TransactionId;
    listener.delivered.clear();
    listener.lines.clear();

    // Stays empty until the callback runs, so the check tells "not answered" apart from "answered
    // with false".
    std::optional<bool> restored;
    store.RestoreTransactions([&](bool ok, const std::string&) { restored = ok; });
    store.Poll();
    EXPECT_EQ(restored, true);
    // Three purchases were made but two come back: the one-time "noads", though confirmed, and the
    // open "gold". The confirmed "gold" is missing, and the order is that of purchase.
    ASSERT_EQ(listener.delivered.size(), 2u);
    EXPECT_EQ(listener.delivered[0].TransactionId, noads);
    EXPECT_EQ(listener.delivered[1].TransactionId, open);
}

TEST_F(PurchaseStoreTest, ThePlayerConfirmsOrCancelsOnTheStoresSheet) {
    PurchaseStore::Settings settings = Settings();
    settings.AskPlayer = true;
    // A second store with the fixture's keys and clock but with the player's question switched on;
    // the fixture's own store is not started here.
    PurchaseStore asking(settings);
    std::vector<std::string> asked;
    asking.OnConfirmationRequested = [&](const StoreItem& item) { asked.push_back(item.DefinitionId); };
    asking.Initialize({{"gold", StoreProductKind::Consumable}}, listener);
    asking.Poll();

    asking.InitiatePurchase("gold");
    asking.Poll();
    EXPECT_EQ(asked, std::vector<std::string>{"gold"});
    EXPECT_EQ(asking.AwaitingConfirmation(), "gold");
    EXPECT_TRUE(listener.delivered.empty()) << "nothing happens until the player answers";
    asking.AnswerConfirmation(false);
    asking.Poll();
    EXPECT_EQ(listener.lines.back(), "failed gold UserCancelled");

    asking.InitiatePurchase("gold");
    // The answer is given without a Poll after the request, so a purchase must already be
    // answerable then, and one Poll delivers it.
    asking.AnswerConfirmation(true);
    asking.Poll();
    EXPECT_EQ(listener.lines.back(), "delivered gold");
    EXPECT_FALSE(asking.AwaitingConfirmation());
}

// Fails because no requested product is sold; in Start one unsold product among three does no
// harm.
TEST_F(PurchaseStoreTest, AStoreThatSellsNoneOfTheProductsFailsToStart) {
    store.Initialize({{"unsold", StoreProductKind::Consumable}}, listener);
    store.Poll();
    EXPECT_EQ(listener.lines, std::vector<std::string>{"initialize failed NoProductsAvailable"});
    EXPECT_FALSE(store.IsInitialized());
}

} // namespace
