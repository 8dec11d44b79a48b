#include "live/EconomyViews.h"

#include "framework/registry/ControllerManager.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "live/CrystalPopup.h"
#include "live/EarnPowerUpViews.h"
#include "live/PiggyBankQuestViews.h"
#include "live/StarChestQuestViews.h"
#include "live/WelcomeOfferViews.h"

namespace Assets::Scripts {

namespace {
void Fill(engine::Template& slot, engine::Template (*make)()) {
    if (!slot.IsValid()) {
        slot = make();
    }
}
} // namespace

void EconomyViewTemplates::Install() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    if (PopupController* popups = registry->PopupController.Get()) {
        Fill(popups->_starChestQuestInfoPopup, StarChestQuestInfoPopupTemplate);
        Fill(popups->_piggyBankQuestInfoPopup, PiggyBankQuestInfoPopupTemplate);
        Fill(popups->_welcomeOfferPopup, WelcomeOfferPopupTemplate);
        Fill(popups->_earnPowerUpPopup, EarnPowerUpPopupTemplate);
        Fill(popups->_crystalPopup, CrystalPopupTemplate);
    }
    if (PageController* pages = registry->PageController.Get()) {
        Fill(pages->_starChestQuestRewardPage, StarChestQuestRewardPageTemplate);
        Fill(pages->_piggyBankQuestRewardPage, PiggyBankQuestRewardPageTemplate);
    }
}

} // namespace Assets::Scripts
