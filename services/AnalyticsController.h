#pragma once

#include "framework/registry/RegistryBoundController.h"

namespace Assets::Scripts {

// Created by the never-destroyed manager; binds itself into every new registry.
class AnalyticsController : public RegistryBoundController {
public:
    // "local_user_data_initialized", without parameters; dropped while the cloud backend is not
    // initialised.
    virtual void SendLocalUserDataInitializedEvent();

protected:
    void BindInto(ControllerManager& registry) override;
};

} // namespace Assets::Scripts
