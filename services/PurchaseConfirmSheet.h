#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Graphic.h"

namespace platform {
class PurchaseStore;
struct StoreItem;
} // namespace platform

namespace Assets::Scripts {

// The desktop store's sheet: when a purchase waits for the player, it shows the product and its price
// over every screen, and Buy or Cancel answers the store. It stays across scenes beside the registry.
class PurchaseConfirmSheet : public engine::Component {
public:
    static constexpr int kSortingOrder = 3500; // above pages and popups, under the toast

    engine::Handle<engine::GameObject> _sheet;
    engine::Handle<engine::Label> _productText;
    engine::Handle<engine::Label> _priceText;

    // Answers the store's requests from now on; the sheet forgets the store when it goes.
    void UseStore(platform::PurchaseStore& store);
    void Show(const platform::StoreItem& product);
    void OnBuyClicked() { Answer(true); }
    void OnCancelClicked() { Answer(false); }
    bool IsShown() const;

protected:
    void OnDestroy() override;

private:
    void Answer(bool buy);

    platform::PurchaseStore* _store = nullptr;
    std::weak_ptr<const void> _storeLife;
};

// Builds the sheet on its own canvas under `root`, hidden.
PurchaseConfirmSheet& BuildPurchaseConfirmSheet(engine::GameObject& root);

} // namespace Assets::Scripts
