#pragma once

#include "engine/Component.h"

namespace Assets::Scripts {

// Keeps its object alive across scene loads.
class DontDestroy : public engine::Component {
protected:
    void Awake() override;
};

} // namespace Assets::Scripts
