/*
 * Turns the configured purchase items into run-time store products in one pass. The list is
 * converted whether or not IsInAppPurchaseEnabled is set, so callers check that switch themselves.
 */
#include "framework/config/InAppPurchaseConfig.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Console.h"

namespace Assets::Scripts {

std::vector<StoreProduct> BuildStoreProducts(const InAppPurchaseConfig& config) {
    std::vector<StoreProduct> products;
    products.reserve(config.InAppPurchaseItemConfigList.size());
    for (const InAppPurchaseItemConfig& item : config.InAppPurchaseItemConfigList) {
        // The scan looks only at products already accepted, so types A, B, A yield A and B; the
        // second A is dropped even when its store ids differ.
        const bool known = std::any_of(products.begin(), products.end(), [&](const StoreProduct& p) {
            return p.ProductType == item.ProductType;
        });
        if (known) {
            engine::Console::LogWarning(
                fmt::format("Product {} is configured more than once; the first entry is kept.",
                            ToString(item.ProductType)));
            continue;
        }
        // Arguments follow the constructor's order, not the item's field order. The two ids are
        // both strings, so swapping them would still compile.
        products.emplace_back(item.ProductType, item.PurchaseType, item.ProductName, item.Quantity,
                              item.OneTimeOnly, item.ProductIdApple, item.ProductIdGoogle);
    }
    return products;
}

} // namespace Assets::Scripts
