#pragma once

#include <memory>

#include "framework/device/GameServices.h"
#include "platform/Result.h"

namespace engine {
class Runtime;
}

namespace Assets::Scripts {

// Starts the game on a runtime: builds the device services, registers the scenes and asks for the
// loader scene. The services returned must be kept until the runtime has run its last frame; a
// failure is one message for the player (bad options, a folder that cannot be used).
platform::Result<std::unique_ptr<GameServices>> StartGame(engine::Runtime& runtime,
                                                          const GameServiceOptions& options);

} // namespace Assets::Scripts
