/*
 * Turns one constant table into two lookups by product, one for the price and one for the reward.
 * The constructor fills both maps from the same rows, so a product is in both or in neither. The
 * two getters answer an unlisted product with a neutral value instead of failing, so HasProductRow
 * is the way to tell such an answer from a real row.
 */
#include "services/InAppPurchaseRewardController.h"

#include "framework/registry/ControllerManager.h"

namespace Assets::Scripts {

namespace {

using Common = ::Assets::VornGames::Common::Scripts::PowerUpTypes;
using Model::DTO::Reward::PowerUpRewardDTO;

// One product of the table below. WelcomeOffer, for example, costs 5.99 and grants 5000 gold and
// ad removal, but no power-ups.
struct Row {
    ProductTypes product;
    float price;
    int gold;
    int powerUps; // of each of the three types; 0: none
    bool adsRemoved;
};

// clang-format off
constexpr Row kRows[] = {
    {ProductTypes::GoldPack1,        0.99f,   1000,  0, false},
    {ProductTypes::GoldPack2,        4.99f,   5500,  0, false},
    {ProductTypes::GoldPack3,        9.99f,  11000,  0, false},
    {ProductTypes::GoldPack4,       24.99f,  30000,  0, false},
    {ProductTypes::GoldPack5,       49.99f,  65000,  0, false},
    {ProductTypes::GoldPack6,       99.99f, 150000,  0, false},
    {ProductTypes::GoldPack10,       1.99f,   1000,  0, false},
    {ProductTypes::GoldPack11,       7.99f,   5000,  0, false},
    {ProductTypes::GoldPack12,      14.99f,  10000,  0, false},
    {ProductTypes::GoldPack13,      29.99f,  25000,  0, false},
    {ProductTypes::GoldPack14,      54.99f,  50000,  0, false},
    {ProductTypes::GoldPack15,      99.99f, 100000,  0, false},
    {ProductTypes::RemoveAds,        5.99f,      0,  0, true},
    {ProductTypes::RemoveAds2,       5.99f,      0,  0, true},
    {ProductTypes::PiggyBank,        1.99f,   3000,  0, false},
    {ProductTypes::WelcomeOffer,     5.99f,   5000,  0, true},
    {ProductTypes::EndGameOffer,     4.99f,   3000,  3, false},
    {ProductTypes::StarterBundle,    1.99f,   2000,  3, false},
    {ProductTypes::MasterBundle,     9.99f,   5000,  3, false},
    {ProductTypes::SuperBundle,     19.99f,  10000,  6, false},
    {ProductTypes::MegaBundle,      39.99f,  25000, 12, false},
    {ProductTypes::GiantBundle,     79.99f,  50000, 30, false},
    {ProductTypes::LegendaryBundle, 99.99f,  65000, 39, false},
};
// clang-format on

const InAppPurchaseRewardController::Reward kNoReward{};

} // namespace

InAppPurchaseRewardController::InAppPurchaseRewardController() {
    for (const Row& row : kRows) {
        // emplace keeps an entry that already exists, so if a product were listed twice, its first
        // row would win in both maps.
        _iapPrices.emplace(row.product, row.price);
        Reward reward;
        reward.isAdsRemoved = row.adsRemoved;
        reward.goldAmount = row.gold;
        // A count of 0 leaves the list empty instead of adding entries of zero. The 30 of
        // GiantBundle becomes three entries of 30, which is 90 power-ups in all.
        if (row.powerUps > 0) {
            for (Common type : {Common::Type1, Common::Type2, Common::Type3}) {
                reward.powerUpRewards.push_back(PowerUpRewardDTO{type, row.powerUps});
            }
        }
        _iapRewards.emplace(row.product, std::move(reward));
    }
}

void InAppPurchaseRewardController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
    }
}

float InAppPurchaseRewardController::GetAppropriateIAPPriceFromProductType(ProductTypes productType) const {
    auto found = _iapPrices.find(productType);
    return found == _iapPrices.end() ? 0.0f : found->second;
}

const InAppPurchaseRewardController::Reward&
InAppPurchaseRewardController::GetAppropriateIAPRewardFromProductType(ProductTypes productType) const {
    auto found = _iapRewards.find(productType);
    // Both branches refer to objects that outlive the call, so the returned reference stays valid
    // for an unlisted product too; kNoReward lasts as long as the program.
    return found == _iapRewards.end() ? kNoReward : found->second;
}

bool InAppPurchaseRewardController::HasProductRow(ProductTypes productType) const {
    return _iapRewards.contains(productType);
}

} // namespace Assets::Scripts
