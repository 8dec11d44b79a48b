/*
 * Fills the game-server and AI-server records, each through its own read of a separately named
 * section.
 */
#include "player/ServerConfigController.h"

#include "framework/config/ConfigSection.h"

namespace Assets::Scripts {

void ServerConfigController::LoadFrom(const platform::Configuration& configuration) {
    ReadSection(configuration, "GameServerConfig", GameServerConfig);
    ReadSection(configuration, "AIServerConfig", AIServerConfig);
}

} // namespace Assets::Scripts
