/*
 * Builds the queues through AttachViewQueues, then puts the pause popup and shop page templates
 * into them. Both made.popups and made.pages are used unchecked, so AttachViewQueues has to supply
 * them.
 */
#include "services/GameViewControllers.h"

#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "services/PauseGamePopup.h"
#include "services/ShopPages.h"

namespace Assets::Scripts {

ViewControllers AttachViewControllers(engine::GameObject* parent, ControllerManager* registry,
                                      platform::CloudBackend* crashReporter) {
    ViewControllers made = AttachViewQueues(parent, registry, crashReporter);
    made.popups->_pauseGamePopup = PauseGamePopupTemplate();
    made.pages->_shopPage = ShopPageTemplate();
    return made;
}

} // namespace Assets::Scripts
