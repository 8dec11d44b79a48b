#pragma once

#include "engine/Component.h"

namespace Assets::Scripts {

// The registry's slot for the game-analytics SDK; it does nothing in this game.
class GameAnalyticsController : public engine::Component {};

} // namespace Assets::Scripts
