#include "framework/registry/RegistryBoundController.h"

#include "engine/Time.h"
#include "framework/registry/ControllerManager.h"

namespace Assets::Scripts {

RegistryBoundController::RegistryBoundController() {
    _initializedListener = ControllerManager::OnInitialized().Add([this] { BindToControllerManager(); });
}

RegistryBoundController::~RegistryBoundController() {
    ControllerManager::OnInitialized().Remove(_initializedListener);
}

void RegistryBoundController::BindToControllerManager() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    BindInto(*registry);
    StartRoutine(InitializeAfterFrame());
}

engine::Routine RegistryBoundController::InitializeAfterFrame() {
    co_await engine::WaitForSeconds(GetTime().DeltaTime());
    InitializeControllers();
}

} // namespace Assets::Scripts
