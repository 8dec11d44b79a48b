/*
 * Asks for a game server by region and receives one address with a separate port for each kind of
 * connection.
 */
#pragma once

#include <string>

#include "platform/RecordFields.h"
#include "player/model/dto/CommonDTOs.h"

namespace Assets::Scripts::Model::DTO::Matchmaker {

struct GetAppropriateGameServerRequestDTO : Common::BaseRequestDTO {
    std::string regionId;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, regionId)
    bool operator==(const GetAppropriateGameServerRequestDTO&) const = default;
};

struct GetAppropriateGameServerResponseDTO : Common::BaseResponseDTO {
    std::string serverIp;
    // The ports are ints, wider than the 16-bit range ending at 65535. The default 0 is not a port
    // to connect to, so it marks a value that was not filled.
    int serverUdpPort = 0;
    int serverHttpPort = 0;
    int serverHttpsPort = 0;
    int serverSocketPort = 0;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, serverIp, serverUdpPort, serverHttpPort, serverHttpsPort,
                            serverSocketPort)
    bool operator==(const GetAppropriateGameServerResponseDTO&) const = default;
};

} // namespace Assets::Scripts::Model::DTO::Matchmaker
