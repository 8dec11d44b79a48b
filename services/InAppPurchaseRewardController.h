#pragma once

#include <map>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "framework/models/ProductTypes.h"
#include "player/model/dto/RewardDTOs.h"

namespace Assets::Scripts {

class UserController;

// What each product costs in US dollars and what buying it grants: gold, power-ups (Type1, Type2,
// Type3, in that order) and ad removal. Filled once when the component is made; the lookups are pure
// reads, usable before it starts. The reward records are shared: never modify one.
class InAppPurchaseRewardController : public engine::Component {
public:
    using Reward = Model::DTO::Reward::IAPRewardDTO;

    InAppPurchaseRewardController();

    void Start() override;

    // The product's list price; 0 for a number that is no product.
    float GetAppropriateIAPPriceFromProductType(ProductTypes productType) const;
    // The product's reward; for a number that is no product, the empty reward, which grants nothing.
    const Reward& GetAppropriateIAPRewardFromProductType(ProductTypes productType) const;
    // Whether the table has a row for the number.
    bool HasProductRow(ProductTypes productType) const;

private:
    std::map<ProductTypes, float> _iapPrices;
    std::map<ProductTypes, Reward> _iapRewards;
    engine::Handle<UserController> _userController;
};

} // namespace Assets::Scripts
