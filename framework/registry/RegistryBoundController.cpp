/*
 * Enters a long-lived controller into each newly announced registry and delays its own lookups
 * through a routine.
 */
#include "framework/registry/RegistryBoundController.h"

#include "engine/Time.h"
#include "framework/registry/ControllerManager.h"

namespace Assets::Scripts {

RegistryBoundController::RegistryBoundController()
    : _registryInitialized(
          ControllerManager::OnInitialized().Subscribe([this] { BindToControllerManager(); })) {}

void RegistryBoundController::BindToControllerManager() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    BindInto(*registry);
    StartRoutine(InitializeAfterFrame());
}

engine::Routine RegistryBoundController::InitializeAfterFrame() {
    // The wait lets other OnInitialized listeners write their registry fields before
    // InitializeControllers reads them.
    co_await engine::WaitForSeconds(GetTime().DeltaTime());
    InitializeControllers();
}

} // namespace Assets::Scripts
