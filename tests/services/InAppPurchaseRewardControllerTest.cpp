/*
 * Checks the table that turns a bought product into a price and a reward, first by itself and then
 * against the shipped configuration. The catalogue maps a product type to a store id, the desktop
 * store maps that id to a price and a kind, and the table must give the same price. The last check
 * signs a text with the store's key and verifies it with the project's public key.
 */
#include "services/InAppPurchaseRewardController.h"
#include "../support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../framework/FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "framework/config/ProjectConfigController.h"
#include "platform/Configuration.h"
#include "platform/PurchaseStore.h"
#include "platform/ReceiptSigning.h"
#include "services/InAppPurchaseConfigController.h"

using namespace Assets::Scripts;
using ::Assets::VornGames::Common::Scripts::PowerUpTypes;

namespace {

class InAppPurchaseRewardControllerTest : public ::testing::Test {
protected:
    // Declared before table, because members are initialised in this order and the table's
    // initialiser already creates a game object.
    engine::Runtime runtime;
    InAppPurchaseRewardController& table =
        engine::GameObject::Create("rewards").AddComponent<InAppPurchaseRewardController>();
};

TEST_F(InAppPurchaseRewardControllerTest, RowsGivePriceGoldPowerUpsAndAdRemoval) {
    struct Row {
        ProductTypes product;
        float price;
        int gold;
        int eachPowerUp; // 0: no list at all
        bool adsRemoved;
    };
    // Price does not identify a product: GoldPack6 and GoldPack15 both cost 99.99, yet give 150000
    // and 100000 gold.
    const Row rows[] = {
        {ProductTypes::GoldPack1, 0.99f, 1000, 0, false},
        {ProductTypes::GoldPack6, 99.99f, 150000, 0, false},
        {ProductTypes::GoldPack10, 1.99f, 1000, 0, false},
        {ProductTypes::GoldPack15, 99.99f, 100000, 0, false},
        {ProductTypes::RemoveAds, 5.99f, 0, 0, true},
        {ProductTypes::RemoveAds2, 5.99f, 0, 0, true},
        {ProductTypes::PiggyBank, 1.99f, 3000, 0, false},
        {ProductTypes::WelcomeOffer, 5.99f, 5000, 0, true},
        {ProductTypes::EndGameOffer, 4.99f, 3000, 3, false},
        {ProductTypes::StarterBundle, 1.99f, 2000, 3, false},
        {ProductTypes::SuperBundle, 19.99f, 10000, 6, false},
        {ProductTypes::LegendaryBundle, 99.99f, 65000, 39, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(ToString(row.product));
        EXPECT_FLOAT_EQ(table.GetAppropriateIAPPriceFromProductType(row.product), row.price);
        const auto& reward = table.GetAppropriateIAPRewardFromProductType(row.product);
        // Two lookups must give the same address, so the reference points at a record shared by
        // its callers and not at a copy of their own.
        EXPECT_EQ(&reward, &table.GetAppropriateIAPRewardFromProductType(row.product)) << "one shared record";
        EXPECT_EQ(reward.goldAmount, row.gold);
        EXPECT_EQ(reward.isAdsRemoved, row.adsRemoved);
        if (row.eachPowerUp == 0) {
            EXPECT_TRUE(reward.powerUpRewards.empty());
            continue;
        }
        // The loop below indexes three entries, so a wrong size has to stop the test here. The
        // bundles list the types in a fixed order with equal amounts: LegendaryBundle gives 39 of
        // each, 117 together.
        ASSERT_EQ(reward.powerUpRewards.size(), 3u);
        const PowerUpTypes order[] = {PowerUpTypes::Type1, PowerUpTypes::Type2, PowerUpTypes::Type3};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(reward.powerUpRewards[i].powerUpType, order[i]);
            EXPECT_EQ(reward.powerUpRewards[i].powerUpAmount, row.eachPowerUp);
        }
    }
}

TEST_F(InAppPurchaseRewardControllerTest, ANumberThatIsNoProductCostsNothingAndGrantsNothing) {
    // A number without a row yields price 0 and an empty reward, not a failure. A caller that must
    // tell a missing product from one that costs nothing needs HasProductRow.
    for (int number : {0, 11, 999}) {
        SCOPED_TRACE(number);
        const auto product = static_cast<ProductTypes>(number);
        EXPECT_FALSE(table.HasProductRow(product));
        EXPECT_EQ(table.GetAppropriateIAPPriceFromProductType(product), 0.0f);
        const auto& reward = table.GetAppropriateIAPRewardFromProductType(product);
        EXPECT_EQ(reward.goldAmount, 0);
        EXPECT_FALSE(reward.isAdsRemoved);
        EXPECT_TRUE(reward.powerUpRewards.empty());
    }
}

// The shipped catalogue sells what the screens offer, the desktop store knows each product at its
// table price, and the store's signing key matches the public key the game verifies with.
TEST_F(InAppPurchaseRewardControllerTest, TheShippedCatalogueAndStoreAgreeWithTheTable) {
    frameworktest::ConsoleCapture console;
    platform::ConfigurationSources sources;
    sources.folder = std::filesystem::path(GameSourceDir()) / "config";
    auto configuration = platform::Configuration::Load(sources);
    ASSERT_TRUE(configuration) << configuration.Error();
    auto& holders = engine::GameObject::Create("holders");
    auto& catalogue = holders.AddComponent<InAppPurchaseConfigController>();
    auto& project = holders.AddComponent<ProjectConfigController>();
    catalogue.LoadFrom(configuration.Value());
    project.LoadFrom(configuration.Value());
    auto store = configuration.Value().Section<platform::PurchaseStoreConfig>("PurchaseStore");
    ASSERT_TRUE(store) << store.Error();

    const std::vector<StoreProduct> products = BuildStoreProducts(catalogue.InAppPurchaseConfig);
    const ProductTypes offered[] = {
        ProductTypes::GoldPack10,      ProductTypes::GoldPack11,    ProductTypes::GoldPack12,
        ProductTypes::GoldPack13,      ProductTypes::GoldPack14,    ProductTypes::GoldPack15,
        ProductTypes::RemoveAds,       ProductTypes::PiggyBank,     ProductTypes::WelcomeOffer,
        ProductTypes::EndGameOffer,    ProductTypes::StarterBundle, ProductTypes::MasterBundle,
        ProductTypes::SuperBundle,     ProductTypes::MegaBundle,    ProductTypes::GiantBundle,
        ProductTypes::LegendaryBundle,
    };
    // Follows one product through both lists: PiggyBank is found by type, its ProductIdGoogle
    // finds the store entry, and that entry's price must be the table's 1.99.
    for (ProductTypes type : offered) {
        SCOPED_TRACE(ToString(type));
        auto product = std::find_if(products.begin(), products.end(),
                                    [&](const StoreProduct& p) { return p.ProductType == type; });
        // Both searches return the end iterator when nothing is found, which must not be
        // dereferenced, hence ASSERT.
        ASSERT_NE(product, products.end());
        auto sold = std::find_if(store->Products.begin(), store->Products.end(),
                                 [&](const auto& p) { return p.Id == product->ProductIdGoogle; });
        ASSERT_NE(sold, store->Products.end());
        // The table gives floats, so the store price is narrowed before the comparison, which
        // allows for rounding.
        EXPECT_FLOAT_EQ(static_cast<float>(sold->Price), table.GetAppropriateIAPPriceFromProductType(type));
        EXPECT_EQ(sold->Kind, static_cast<int>(product->StoreProductType));
    }
    // The text is arbitrary as long as both calls use the same one; verification succeeds when the
    // two keys form a pair.
    const auto signature = platform::SignPayload(store->SigningKeyPem, "payload");
    ASSERT_TRUE(signature) << signature.Error();
    EXPECT_TRUE(platform::VerifyPayload(project.ProjectConfig.GooglePublicKey, "payload", signature.Value()));
}

} // namespace
