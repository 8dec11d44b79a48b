#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::VornGames::Common::Scripts {

// Relays a named animation event to whoever listens: animation clips call HandleAnimationEvent by name.
class AnimationEventHandler : public engine::Component {
public:
    engine::Event<const std::string&> OnAnimationEventFired;

    void HandleAnimationEvent(const std::string& eventName) {
        Assets::Plugins::Vorn::VornExtensions::VornActionExtension::SafeInvoke(OnAnimationEventFired,
                                                                               eventName);
    }
};

} // namespace Assets::VornGames::Common::Scripts
