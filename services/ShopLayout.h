#pragma once

#include <array>
#include <optional>

#include "framework/models/ProductTypes.h"

namespace Assets::Scripts {

// The two layouts of the shop: a short one and the full, scrolling one.
enum class ShopTypes { Basic = 0, Advanced = 1 };

// The items of the shop, in the order of their price labels; the free-gold item has no price.
enum class ShopItems {
    WelcomeOffer = 0,
    StarterBundle = 1,
    MasterBundle = 2,
    SuperBundle = 3,
    MegaBundle = 4,
    GiantBundle = 5,
    EpicBundle = 6,
    RemoveAds = 7,
    GoldPack1 = 8,
    GoldPack2 = 9,
    GoldPack3 = 10,
    GoldPack4 = 11,
    GoldPack5 = 12,
    GoldPack6 = 13,
    FreeGold = 14,
};
inline constexpr int kShopItemCount = 15;
inline constexpr int kShopPriceLabelCount = 14;

// The product an item sells; none for the free-gold item.
std::optional<ProductTypes> ProductOf(ShopItems item);

// The two gold pack items (1 to 6) offered for the gold a player lacks.
struct GoldPackChoice {
    int first = 1;
    int second = 2;
};
GoldPackChoice GetAppropriateGoldPacksToShowByNeededGoldAmount(int neededGoldAmount);

// What decides which items a layout shows.
struct ShopState {
    ShopTypes layout = ShopTypes::Basic;
    int neededGoldAmount = 0;
    bool starterBundlePurchased = false;
    bool adsRemoved = false;
    bool welcomeOfferShown = false; // the welcome offer runs and may be sold in the shop
    bool ultraWide = false;
};

struct ShopArrangement {
    std::array<bool, kShopItemCount> visible{};
    bool moreOffersShown = false;
    bool verticalScrolling = false;

    bool Shows(ShopItems item) const { return visible[static_cast<int>(item)]; }
};

// Basic: the starter bundle (or, once bought, the super bundle), the gold pack for the gold needed
// (and the next one on an ultra-wide screen), the master bundle and the more-offers button.
// Advanced: everything but the free-gold item, scrolling; the remove-ads item only while ads are
// shown, the welcome-offer item only while the offer runs, the starter bundle only until it is bought.
ShopArrangement ArrangeShop(const ShopState& state);

} // namespace Assets::Scripts
