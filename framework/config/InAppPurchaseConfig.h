#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/models/ProductTypes.h"
#include "platform/RecordFields.h"

namespace Assets::Scripts {

// The store's kind of product.
enum class StoreProductKinds { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// One product as the shipped configuration lists it.
struct InAppPurchaseItemConfig {
    ProductTypes ProductType{};
    StoreProductKinds PurchaseType{};
    std::string ProductName;
    std::string ProductIdApple;
    std::string ProductIdGoogle;
    int Quantity = 0;
    bool OneTimeOnly = false;
    RECORD_FIELDS(ProductType, PurchaseType, ProductName, ProductIdApple, ProductIdGoogle, Quantity,
                  OneTimeOnly)
};

struct InAppPurchaseConfig {
    bool IsInAppPurchaseEnabled = false;
    std::vector<InAppPurchaseItemConfig> InAppPurchaseItemConfigList;
    RECORD_FIELDS(IsInAppPurchaseEnabled, InAppPurchaseItemConfigList)
};

// A product as the purchase flow holds it at run time.
struct StoreProduct {
    ProductTypes ProductType{};
    StoreProductKinds StoreProductType{};
    std::string ProductName;
    int Quantity = 0;
    bool OneTimeOnly = false;
    std::string ProductIdApple;
    std::string ProductIdGoogle;

    StoreProduct() = default;
    StoreProduct(ProductTypes productType, StoreProductKinds storeProductType, std::string productName,
                 int quantity, bool oneTimeOnly, std::string productIdApple, std::string productIdGoogle)
        : ProductType(productType), StoreProductType(storeProductType), ProductName(std::move(productName)),
          Quantity(quantity), OneTimeOnly(oneTimeOnly), ProductIdApple(std::move(productIdApple)),
          ProductIdGoogle(std::move(productIdGoogle)) {}

    // The store identifier on this platform: always the Google id.
    const std::string& GetAppropriateProductId() const { return ProductIdGoogle; }
};

// The configuration's items as store products, in list order. A product type listed again keeps its
// first item; each later one is left out and reported on the console.
std::vector<StoreProduct> BuildStoreProducts(const InAppPurchaseConfig& config);

struct InAppPurchaseItemConfigJSON {
    int productType = 0;
    int purchaseType = 0;
    std::string productName;
    std::string productIdApple;
    std::string productIdGoogle;
    int quantity = 0;
    bool oneTimeOnly = false;
    RECORD_FIELDS(productType, purchaseType, productName, productIdApple, productIdGoogle, quantity,
                  oneTimeOnly)
};

struct InAppPurchaseConfigJSON {
    bool isInAppPurchaseEnabled = false;
    std::vector<InAppPurchaseItemConfigJSON> inAppPurchaseItemConfigList;
    RECORD_FIELDS(isInAppPurchaseEnabled, inAppPurchaseItemConfigList)
};

} // namespace Assets::Scripts
