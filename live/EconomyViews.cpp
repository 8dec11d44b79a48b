/*
 * Hands the economy's view templates to the slots of the popup queue and the page queue, both
 * found through the registry.
 */
#include "live/EconomyViews.h"

#include "framework/registry/ControllerManager.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/TemplateSlot.h"
#include "live/CrystalPopup.h"
#include "live/EarnPowerUpViews.h"
#include "live/PiggyBankQuestViews.h"
#include "live/StarChestQuestViews.h"
#include "live/WelcomeOfferViews.h"

namespace Assets::Scripts {

// Does nothing without a registry. The two queues are looked up separately, so a missing popup
// queue still lets the page slots be filled, and the other way round.
void EconomyViewTemplates::Install() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    if (PopupController* popups = registry->PopupController.Get()) {
        FillTemplateSlot(popups->_starChestQuestInfoPopup, StarChestQuestInfoPopupTemplate);
        FillTemplateSlot(popups->_piggyBankQuestInfoPopup, PiggyBankQuestInfoPopupTemplate);
        FillTemplateSlot(popups->_welcomeOfferPopup, WelcomeOfferPopupTemplate);
        FillTemplateSlot(popups->_earnPowerUpPopup, EarnPowerUpPopupTemplate);
        FillTemplateSlot(popups->_crystalPopup, CrystalPopupTemplate);
    }
    // The two quest reward views are pages, so their slots are on this controller.
    if (PageController* pages = registry->PageController.Get()) {
        FillTemplateSlot(pages->_starChestQuestRewardPage, StarChestQuestRewardPageTemplate);
        FillTemplateSlot(pages->_piggyBankQuestRewardPage, PiggyBankQuestRewardPageTemplate);
    }
}

} // namespace Assets::Scripts
