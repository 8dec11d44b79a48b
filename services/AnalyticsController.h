#pragma once

#include "framework/registry/RegistryBoundController.h"

namespace Assets::Scripts {

// Created by the never-destroyed manager; binds itself into every new registry.
class AnalyticsController : public RegistryBoundController {
protected:
    void BindInto(ControllerManager& registry) override;
};

} // namespace Assets::Scripts
