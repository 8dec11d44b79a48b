#pragma once

#include "engine/Component.h"

namespace Assets::Scripts {

// Creates, on its own object, the controllers that must survive a restart. It has to come to life
// before the first registry, since those controllers bind only to registries raised after them.
class NeverDestroyControllerManager : public engine::Component {
public:
    // The manager in use; null when there is none.
    static NeverDestroyControllerManager* Instance();

    // Adds the analytics, advertisement and purchase controllers, in that order.
    void InitializeControllers();

protected:
    void Awake() override;
};

} // namespace Assets::Scripts
