#pragma once

#include <cstdint>
#include <vector>

#include "framework/models/PowerUpTypes.h"
#include "platform/RecordFields.h"
#include "player/model/dto/CommonDTOs.h"

namespace Assets::Scripts::Model::DTO::PowerUp {

using ::Assets::VornGames::Common::Scripts::PowerUpTypes;

// An amount of one power-up, or a change of amount.
struct PowerUpDataDTO {
    PowerUpTypes powerUpType{};
    int powerUpAmount = 0;
    RECORD_FIELDS(powerUpType, powerUpAmount)
    bool operator==(const PowerUpDataDTO&) const = default;
};

// How many power-ups were claimed with a rewarded video in the current period; kept in the player
// record as well.
struct PowerUpLimitDataDTO {
    int type1ClaimCount = 0;
    int type2ClaimCount = 0;
    int64_t claimPowerUpNextResetTimestamp = 0;
    RECORD_FIELDS(type1ClaimCount, type2ClaimCount, claimPowerUpNextResetTimestamp)
    bool operator==(const PowerUpLimitDataDTO&) const = default;
};

struct ClaimPowerUpWithRewardedVideoRequestDTO : Common::BaseRequestDTO {
    PowerUpTypes powerUpType{};
    std::vector<PowerUpDataDTO> changePowerUpsAmountsList;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, powerUpType, changePowerUpsAmountsList)
    bool operator==(const ClaimPowerUpWithRewardedVideoRequestDTO&) const = default;
};

struct ClaimPowerUpWithRewardedVideoResponseDTO : Common::BaseResponseDTO {
    PowerUpTypes powerUpType{};
    PowerUpLimitDataDTO powerUpLimitData;
    std::vector<PowerUpDataDTO> powerUps;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, powerUpType, powerUpLimitData, powerUps)
    bool operator==(const ClaimPowerUpWithRewardedVideoResponseDTO&) const = default;
};

} // namespace Assets::Scripts::Model::DTO::PowerUp
