#pragma once

#include "menu/BaseMenuPage.h"

namespace Assets::Scripts {

class PurchaseController;

// The middle page: Play starts a standard game, the remove-ads button buys the remove-ads product and
// the welcome-offer button opens the offer. Each acts only while the page's buttons may be clicked.
class MainMenuPage : public BaseMenuPage {
public:
    void PreparePage() override { SetInteractableStatus(true); }
    void RepreparePage() override {}
    void ShowPage() override {}
    void HidePage() override {}
    bool IsScrollRestricted() override { return !IsInteractable(); }

    void OnPlayButtonClicked();
    void OnRemoveAdsButtonClicked();
    void OnWelcomeOfferButtonClicked();

protected:
    void Awake() override;

private:
    engine::Handle<PurchaseController> _purchaseController;
};

// A page of the pager whose feature is not plugged in: its frame and title, nothing to press.
class PlainMenuPage : public BaseMenuPage {
public:
    void PreparePage() override { SetInteractableStatus(true); }
    void RepreparePage() override {}
    void ShowPage() override {}
    void HidePage() override {}
    bool IsScrollRestricted() override { return !IsInteractable(); }
};

} // namespace Assets::Scripts
