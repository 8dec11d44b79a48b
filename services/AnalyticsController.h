#pragma once

#include "framework/registry/RegistryBoundController.h"

namespace Assets::Scripts {

// Created by the never-destroyed manager; binds itself into every new registry.
class AnalyticsController : public RegistryBoundController {
public:
    // "local_user_data_initialized", without parameters; dropped while the cloud backend is not
    // initialised.
    virtual void SendLocalUserDataInitializedEvent();
    // "signup", once per player record: only while the cloud backend is initialised and the record
    // says it was not sent yet, which it then marks.
    virtual void SendSignupEvent();

protected:
    void BindInto(ControllerManager& registry) override;
};

} // namespace Assets::Scripts
