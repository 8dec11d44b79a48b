#include "framework/startup/RegistryWiring.h"

namespace Assets::Scripts {

// The store, the product reward table and the purchase flow attach here.
void AttachPurchaseControllers(engine::GameObject&, ControllerManager&, GameServices&) {}

} // namespace Assets::Scripts
