#pragma once

#include "engine/Component.h"
#include "framework/config/ServerConfigs.h"

namespace platform {
class Configuration;
}

namespace Assets::Scripts {

// Holds the game-server and AI-server addresses and envelope secrets.
class ServerConfigController : public engine::Component {
public:
    ::Assets::Scripts::GameServerConfig GameServerConfig;
    ::Assets::Scripts::AIServerConfig AIServerConfig;

    // Reads each record from its section of the shipped configuration; a section that is missing or
    // unreadable is reported on the console and leaves that record at its defaults.
    void LoadFrom(const platform::Configuration& configuration);
};

} // namespace Assets::Scripts
