#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"

namespace Assets::Scripts {

class ControllerManager;

// Base of the controllers that outlive restarts: from construction on, whenever a registry raises
// OnInitialized, the controller writes itself into its field of the new registry and, one frame's
// duration later, copies the references it needs from it.
class RegistryBoundController : public engine::Component {
public:
    RegistryBoundController();

    // Writes this controller into the current registry and schedules InitializeControllers.
    void BindToControllerManager();

protected:
    // Sets the registry field that names this controller.
    virtual void BindInto(ControllerManager& registry) = 0;
    // Copies the references the controller needs out of the registry.
    virtual void InitializeControllers() {}

private:
    engine::Routine InitializeAfterFrame();

    engine::Subscription _registryInitialized;
};

} // namespace Assets::Scripts
