#pragma once

#include <string>

#include "platform/RecordFields.h"

namespace Assets::Scripts {

// Addresses and envelope secrets of the game server. Only the production values are used; secrets
// come from the deployment's settings and are never logged.
struct GameServerConfig {
    std::string LocalServerUrl;
    std::string DevelopmentServerUrl;
    std::string ProductionServerUrl;
    std::string DevelopmentCipherIV;
    std::string DevelopmentCipherKey;
    std::string ProductionCipherIV;
    std::string ProductionCipherKey;
    std::string DevelopmentHashSaltPassword;
    std::string ProductionHashSaltPassword;
    RECORD_FIELDS(LocalServerUrl, DevelopmentServerUrl, ProductionServerUrl, DevelopmentCipherIV,
                  DevelopmentCipherKey, ProductionCipherIV, ProductionCipherKey, DevelopmentHashSaltPassword,
                  ProductionHashSaltPassword)
};

// The same for the AI server, plus the id appended to each request's salt before hashing.
struct AIServerConfig : GameServerConfig {
    std::string DevelopmentHashSaltId;
    std::string ProductionHashSaltId;
    RECORD_FIELDS_WITH_BASE(GameServerConfig, DevelopmentHashSaltId, ProductionHashSaltId)
};

struct GameServerConfigJSON {
    std::string localServerUrl;
    std::string developmentServerUrl;
    std::string productionServerUrl;
    std::string developmentCipherIV;
    std::string developmentCipherKey;
    std::string productionCipherIV;
    std::string productionCipherKey;
    std::string developmentHashSaltPassword;
    std::string productionHashSaltPassword;
    RECORD_FIELDS(localServerUrl, developmentServerUrl, productionServerUrl, developmentCipherIV,
                  developmentCipherKey, productionCipherIV, productionCipherKey, developmentHashSaltPassword,
                  productionHashSaltPassword)
};

struct AIServerConfigJSON : GameServerConfigJSON {
    std::string developmentHashSaltId;
    std::string productionHashSaltId;
    RECORD_FIELDS_WITH_BASE(GameServerConfigJSON, developmentHashSaltId, productionHashSaltId)
};

} // namespace Assets::Scripts
