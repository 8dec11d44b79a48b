/*
 * Decides which shop entries are visible and which product each one sells. ArrangeShop works from
 * the given state alone: the advanced layout starts with everything shown and hides exceptions,
 * the other starts empty and adds a few offers, with gold packs picked by the amount needed.
 */
#include "services/ShopLayout.h"

namespace Assets::Scripts {

std::optional<ProductTypes> ProductOf(ShopItems item) {
    switch (item) {
    case ShopItems::WelcomeOffer:
        return ProductTypes::WelcomeOffer;
    case ShopItems::StarterBundle:
        return ProductTypes::StarterBundle;
    case ShopItems::MasterBundle:
        return ProductTypes::MasterBundle;
    case ShopItems::SuperBundle:
        return ProductTypes::SuperBundle;
    case ShopItems::MegaBundle:
        return ProductTypes::MegaBundle;
    case ShopItems::GiantBundle:
        return ProductTypes::GiantBundle;
    case ShopItems::EpicBundle:
        // The names differ here: the epic entry sells the legendary product.
        return ProductTypes::LegendaryBundle;
    case ShopItems::RemoveAds:
        return ProductTypes::RemoveAds;
    case ShopItems::GoldPack1:
        return ProductTypes::GoldPack10;
    case ShopItems::GoldPack2:
        return ProductTypes::GoldPack11;
    case ShopItems::GoldPack3:
        return ProductTypes::GoldPack12;
    case ShopItems::GoldPack4:
        return ProductTypes::GoldPack13;
    case ShopItems::GoldPack5:
        return ProductTypes::GoldPack14;
    case ShopItems::GoldPack6:
        return ProductTypes::GoldPack15;
    case ShopItems::FreeGold:
        // Free gold has no product to buy, so the caller gets nullopt.
        break;
    }
    return std::nullopt;
}

GoldPackChoice GetAppropriateGoldPacksToShowByNeededGoldAmount(int neededGoldAmount) {
    // Each limit belongs to the next band: 999 gives packs 1 and 2, 1000 gives 2 and 3.
    if (neededGoldAmount < 1000) {
        return {1, 2};
    }
    if (neededGoldAmount < 5000) {
        return {2, 3};
    }
    if (neededGoldAmount < 10000) {
        return {3, 4};
    }
    if (neededGoldAmount < 25000) {
        return {4, 5};
    }
    return {5, 6};
}

ShopArrangement ArrangeShop(const ShopState& state) {
    ShopArrangement arrangement;
    auto show = [&](ShopItems item, bool shown) { arrangement.visible[static_cast<int>(item)] = shown; };
    const bool advanced = state.layout == ShopTypes::Advanced;
    arrangement.verticalScrolling = advanced;
    arrangement.moreOffersShown = !advanced;
    // Sets the default for every entry, so it must run before the show calls that override it.
    arrangement.visible.fill(advanced);
    show(ShopItems::FreeGold, false);
    show(ShopItems::RemoveAds, advanced && !state.adsRemoved);
    show(ShopItems::WelcomeOffer, advanced && state.welcomeOfferShown);
    show(ShopItems::StarterBundle, !state.starterBundlePurchased);
    if (!advanced) {
        // Takes the starter bundle's place once that is bought, so exactly one of the two shows.
        show(ShopItems::SuperBundle, state.starterBundlePurchased);
        const GoldPackChoice packs = GetAppropriateGoldPacksToShowByNeededGoldAmount(state.neededGoldAmount);
        // Pack numbers count from 1, hence the minus 1: needing 6000 gives {3, 4}, and GoldPack1 +
        // 3 - 1 is GoldPack3. This relies on the gold pack enumerators being consecutive.
        show(static_cast<ShopItems>(static_cast<int>(ShopItems::GoldPack1) + packs.first - 1), true);
        if (state.ultraWide) {
            show(static_cast<ShopItems>(static_cast<int>(ShopItems::GoldPack1) + packs.second - 1), true);
        }
        show(ShopItems::MasterBundle, true);
    }
    return arrangement;
}

} // namespace Assets::Scripts
