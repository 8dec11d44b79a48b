#pragma once

#include "engine/GameObject.h"

namespace Assets::Scripts {

// Registers the star-chest bar, the piggy-bank bar and the welcome-offer button on the menu's plug-in
// seams of the registry's object.
void PlugEconomyIntoMenu(engine::GameObject& registryObject);

} // namespace Assets::Scripts
