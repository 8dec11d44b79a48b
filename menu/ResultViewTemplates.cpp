#include "menu/ResultViewTemplates.h"

#include "framework/registry/ControllerManager.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "menu/MinigameResultPage.h"
#include "menu/MinigameResultPopup.h"
#include "menu/WeeklyTournamentRewardPopup.h"

namespace Assets::Scripts {

namespace {
void Fill(engine::Template& slot, engine::Template (*make)()) {
    if (!slot.IsValid()) {
        slot = make();
    }
}
} // namespace

void InstallResultViewTemplates() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    if (PopupController* popups = registry->PopupController.Get()) {
        Fill(popups->_weeklyMinigameTournamentRewardPopup, WeeklyMinigameTournamentRewardPopupTemplate);
        Fill(popups->_minigameResultPopup, MinigameResultPopupTemplate);
        Fill(popups->_minigameResultPopupAB, MinigameResultPopupABTemplate);
    }
    if (PageController* pages = registry->PageController.Get()) {
        Fill(pages->_minigameResultPageAB, MinigameResultPageABTemplate);
    }
}

} // namespace Assets::Scripts
