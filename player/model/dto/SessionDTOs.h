/*
 * Holds the maintenance flag and separate iOS and Android values for the required version and the
 * lobby reconnects, so one record serves both platforms and the reader picks its own set.
 */
#pragma once

#include "platform/RecordFields.h"

namespace Assets::Scripts::Model::DTO::Session {

// What the server says about this session at register and login.
struct SessionDataDTO {
    bool isServerInMaintenance = false;
    // Zero until filled, like the other numbers here.
    int requiredIosVersion = 0;
    int requiredAndroidVersion = 0;
    int lobbyReconnectCountAndroid = 0;
    int lobbyReconnectFrequencyAndroid = 0;
    int lobbyReconnectCountIos = 0;
    int lobbyReconnectFrequencyIos = 0;
    RECORD_FIELDS(isServerInMaintenance, requiredIosVersion, requiredAndroidVersion,
                  lobbyReconnectCountAndroid, lobbyReconnectFrequencyAndroid, lobbyReconnectCountIos,
                  lobbyReconnectFrequencyIos)
    bool operator==(const SessionDataDTO&) const = default;
};

} // namespace Assets::Scripts::Model::DTO::Session
