/*
 * Links the result view templates to the popup and page queues, giving FillTemplateSlot each slot
 * with the function that makes its template, not a finished template.
 */
#include "menu/ResultViewTemplates.h"

#include "framework/registry/ControllerManager.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/TemplateSlot.h"
#include "menu/MinigameResultPage.h"
#include "menu/MinigameResultPopup.h"
#include "menu/WeeklyTournamentRewardPopup.h"

namespace Assets::Scripts {

void InstallResultViewTemplates() {
    ControllerManager* registry = ControllerManager::Instance();
    // With no registry there are no queues to fill; nothing here tries again, so a call made too
    // early has no effect.
    if (registry == nullptr) {
        return;
    }
    // Popups and pages are checked apart, so a registry with only one of the two controllers still
    // gets that one's slots filled.
    if (PopupController* popups = registry->PopupController.Get()) {
        FillTemplateSlot(popups->_weeklyMinigameTournamentRewardPopup,
                         WeeklyMinigameTournamentRewardPopupTemplate);
        FillTemplateSlot(popups->_minigameResultPopup, MinigameResultPopupTemplate);
        // Both popup versions are installed, as the choice between them is not made here.
        FillTemplateSlot(popups->_minigameResultPopupAB, MinigameResultPopupABTemplate);
    }
    if (PageController* pages = registry->PageController.Get()) {
        FillTemplateSlot(pages->_minigameResultPageAB, MinigameResultPageABTemplate);
    }
}

} // namespace Assets::Scripts
