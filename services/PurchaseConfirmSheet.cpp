/*
 * Asks the player to confirm a purchase on the store's behalf. UseStore hooks the store's
 * confirmation request, Show fills in the name and price and activates the sheet, and both buttons
 * go through Answer, which hides the sheet and passes the choice back. Store and sheet may be
 * destroyed in either order, so the store's callback holds a handle to the sheet, and the sheet
 * holds a weak token of the store's life.
 */
#include "services/PurchaseConfirmSheet.h"

#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "platform/PurchaseStore.h"
#include "services/PurchaseController.h"

namespace Assets::Scripts {

void PurchaseConfirmSheet::UseStore(platform::PurchaseStore& store) {
    _store = &store;
    _storeLife = store.LifeToken();
    engine::Handle<PurchaseConfirmSheet> self(this);
    store.OnConfirmationRequested = [self](const platform::StoreItem& product) {
        if (PurchaseConfirmSheet* sheet = self.Get()) {
            sheet->Show(product);
        }
    };
}

void PurchaseConfirmSheet::OnDestroy() {
    // _store is a raw pointer that dangles once the token has expired, so the token is tested
    // before the store is touched.
    if (_store != nullptr && !_storeLife.expired()) {
        _store->OnConfirmationRequested = nullptr;
    }
}

void PurchaseConfirmSheet::Show(const platform::StoreItem& product) {
    // The store's id stands in as the name when the registry, the purchase controller or the
    // product entry is absent.
    std::string name = product.DefinitionId;
    if (ControllerManager* registry = ControllerManager::Instance()) {
        if (const PurchaseController* purchases = registry->PurchaseController.Get()) {
            if (const StoreProduct* known = purchases->FindStoreProductFromProductId(product.DefinitionId)) {
                name = known->ProductName;
            }
        }
    }
    if (engine::Label* label = _productText.Get()) {
        label->SetText(name);
    }
    if (engine::Label* label = _priceText.Get()) {
        label->SetText(product.Metadata.LocalizedPriceString);
    }
    if (engine::GameObject* sheet = _sheet.Get()) {
        sheet->SetActive(true);
    }
}

bool PurchaseConfirmSheet::IsShown() const {
    const engine::GameObject* sheet = _sheet.Get();
    return sheet != nullptr && sheet->ActiveSelf();
}

void PurchaseConfirmSheet::Answer(bool buy) {
    // A second click finds the sheet hidden and stops here, so one request gets one answer.
    if (!IsShown()) {
        return;
    }
    // Hidden before the store is answered: if the answer leads straight to another request, Show
    // can open the sheet again and nothing hides it afterwards.
    _sheet.Get()->SetActive(false);
    if (_store != nullptr && !_storeLife.expired()) {
        _store->AnswerConfirmation(buy);
    }
}

PurchaseConfirmSheet& BuildPurchaseConfirmSheet(engine::GameObject& root) {
    engine::Runtime::DeferredAwakeScope wiring(root.GetRuntime());
    auto& sheet = root.AddComponent<PurchaseConfirmSheet>();
    Ui::ScreenCanvas screen =
        Ui::MakeScreenCanvas("PurchaseConfirmCanvas", PurchaseConfirmSheet::kSortingOrder, &root);
    engine::GameObject& holder =
        Ui::Node(screen.safeArea->GetGameObject(), "PurchaseConfirmSheet", Ui::Place::Fill());
    Ui::Overlay(holder);
    auto& box = Ui::Dialog(holder, {880, 760}, "Confirm Purchase").GetGameObject();
    sheet._productText = &Ui::Text(box, Ui::Place::Center({760, 90}, {0, 130}), "", Ui::TextStyle::Heading());
    sheet._priceText = &Ui::Text(box, Ui::Place::Center({760, 90}, {0, 30}), "", Ui::TextStyle::Amount());
    Ui::Text(box, Ui::Place::Center({760, 90}, {0, -60}), "Test store: nothing is charged.",
             Ui::TextStyle::Caption());
    // The two buttons are 340 wide and shifted by -190 and +190, so their centres are 380 apart
    // and a gap of 40 remains.
    Ui::TextButton(box, Ui::Place::Bottom({340, 150}, 60).Moved(-190, 0), "Cancel",
                   Ui::ButtonStyle::Secondary, [&sheet] { sheet.OnCancelClicked(); });
    Ui::TextButton(box, Ui::Place::Bottom({340, 150}, 60).Moved(190, 0), "Buy", Ui::ButtonStyle::Primary,
                   [&sheet] { sheet.OnBuyClicked(); });
    // The holder is deactivated, not the root, so the component on the root stays active while the
    // sheet is hidden.
    holder.SetActive(false);
    sheet._sheet = &holder;
    return sheet;
}

} // namespace Assets::Scripts
