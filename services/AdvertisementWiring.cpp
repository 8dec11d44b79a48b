#include "framework/config/SDKConfigController.h"
#include "framework/device/GameServices.h"
#include "framework/registry/ControllerManager.h"
#include "framework/registry/RegistryWiring.h"
#include "services/AdPlaceholderView.h"
#include "services/AdvertisementController.h"
#include "services/CrossPromotionController.h"
#include "services/InAppReviewController.h"
#include "services/NotificationController.h"
#include "services/RemoteNotificationController.h"

namespace Assets::Scripts {

// The ad mediation glue, cross promotion, reminders and review attach here.
void AttachAdvertisementControllers(engine::GameObject& registryObject, ControllerManager& registry,
                                    GameServices& services) {
    // The advertisement controller outlives this registry; it takes its services from here each time
    // it binds.
    auto& adServices = registryObject.AddComponent<AdvertisementDeviceServices>();
    adServices.Mediation = &services.AdMediation();
    adServices.Store = &services.Store();
    CrossPromotionController& promotion = AttachController(registryObject, registry.CrossPromotionController);
    promotion.UseServices(services.VideoPlayer(), services.UrlOpener());
    BuildCrossPromotionVideoViews(promotion);
    AttachController(registryObject, registry.NotificationController).UsePreferenceStore(services.Store());
    AttachController(registryObject, registry.AndroidInAppReviewController)
        .UseServices(services.InAppReview(), services.UrlOpener());
    AttachController(registryObject, registry.IosInAppReviewController);
    AttachController(registryObject, registry.RemoteNotificationController)
        .UsePreferenceStore(services.Store());
    // No ad network draws on the desktop: the game shows its own placeholders.
    const SDKConfigController* sdk = registry.SDKConfigController.Get();
    BuildAdPlaceholderView(registryObject)
        .Use(services.AdMediation(),
             sdk != nullptr ? sdk->MaxSDKConfig.MaxAndroidBannerAdUnitId : std::string());
}

} // namespace Assets::Scripts
