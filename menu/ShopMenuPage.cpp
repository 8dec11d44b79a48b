/*
 * Puts the shop into the menu's pager as one of its pages. The factory registered by
 * AttachShopMenuPage builds the content first, then the page, and hands the page its content, menu
 * controller and pager. From then on Start ties the list's vertical scrolling to the pager's
 * swipes, and PreparePage or RepreparePage lays out the items. The content reports back through
 * one status callback, which locks the page and the pager together.
 */
#include "menu/ShopMenuPage.h"

#include "framework/registry/RegistryWiring.h"
#include "menu/MenuPlugIns.h"
#include "menu/MenuSceneController.h"
#include "menu/MenuUI.h"
#include "player/LedgerGoldBarUI.h"

namespace Assets::Scripts {

namespace {

// Clear of the menu's top bar (gold bar) and bottom bar (page buttons).
constexpr float kMenuTopBarHeight = 180.0f;
constexpr float kMenuBottomBarHeight = 250.0f;

} // namespace

void ShopMenuPage::Awake() {
    BaseMenuPage::Awake();
}

void ShopMenuPage::Start() {
    MenuUI* pager = _menuUI.Get();
    if (pager == nullptr) {
        return;
    }
    // A sideways swipe of the pager stops the list; any drag's end lets it scroll again.
    _scrollPageStart = pager->OnScrollPageStart.Subscribe([this] {
        if (ShopContentUI* content = _content.Get();
            content != nullptr && content->_scrollRect.Get() != nullptr) {
            content->_scrollRect->Vertical = false;
            content->_scrollRect->StopMovement();
        }
    });
    _scrollPageEnd = pager->OnScrollPageEnd.Subscribe([this] {
        if (ShopContentUI* content = _content.Get();
            content != nullptr && content->_scrollRect.Get() != nullptr) {
            content->_scrollRect->Vertical = true;
        }
    });
}

void ShopMenuPage::PreparePage() {
    if (ShopContentUI* content = _content.Get()) {
        // The callback holds a plain pointer to this page, so the content must not call it once
        // the page is gone.
        content->OnInteractableStatusChanged = [this](bool status) { SetPurchaseInteractableStatus(status); };
        if (MenuSceneController* menu = _menuSceneController.Get()) {
            content->_goldBarUI = static_cast<BaseGoldBarUI*>(menu->GetGoldBarUI());
        }
        content->_neededGoldAmount = 0;
        content->ArrangeItemsByShopType(ShopTypes::Basic);
        content->UpdatePriceTexts();
    }
    SetInteractableStatus(true);
}

void ShopMenuPage::RepreparePage() {
    if (ShopContentUI* content = _content.Get()) {
        // Keeps the layout the player is in, where PreparePage goes back to Basic.
        content->ArrangeItemsByShopType(content->_currentShopType);
        content->UpdatePriceTexts();
    }
}

void ShopMenuPage::SetPurchaseInteractableStatus(bool status) {
    // Both locks move together: the page stops taking input and the pager stops being dragged.
    SetInteractableStatus(status);
    if (MenuUI* pager = _menuUI.Get()) {
        pager->SetDragActiveStatus(status);
    }
}

void AttachShopMenuPage(engine::GameObject& registryObject) {
    // Captures nothing: all it needs comes with the context, so it can run long after this call
    // returns.
    MenuPlugIns::Of(registryObject).ShopMenuPage = [](const MenuSceneContext& context) -> BaseMenuPage& {
        ShopContentUI& content = BuildShopContent(context.parent, ShopContentUI::Host::MenuPage,
                                                  kMenuTopBarHeight, kMenuBottomBarHeight);
        auto& page = context.parent.AddComponent<ShopMenuPage>();
        page._content = &content;
        page.MenuPage = MenuPages::ShopMenu;
        page._menuSceneController = &context.menu;
        page._menuUI = &context.pager;
        return page;
    };
}

} // namespace Assets::Scripts
