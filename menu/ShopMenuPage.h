#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "menu/BaseMenuPage.h"
#include "services/ShopPages.h"

namespace Assets::Scripts {

// The shop as the left page of the menu's pager. It needs no gold (it opens on the first gold pack),
// starts in the short layout each time the menu is prepared, and flies what is bought into the menu's
// gold bar. While its preloader shows, the page takes no input and the pager cannot be swiped off it.
class ShopMenuPage : public BaseMenuPage {
public:
    engine::Handle<ShopContentUI> _content;

    void PreparePage() override;
    void RepreparePage() override;
    void ShowPage() override {}
    void HidePage() override {}
    bool IsScrollRestricted() override { return !IsInteractable(); }

protected:
    void Awake() override;
    void Start() override;

private:
    void SetPurchaseInteractableStatus(bool status);

    engine::Subscription _scrollPageStart;
    engine::Subscription _scrollPageEnd;
};

} // namespace Assets::Scripts
