#pragma once

#include "platform/RecordFields.h"

namespace Assets::Scripts::Model::DTO::Coin {

struct CoinDataDTO {
    int goldAmount = 0; // the server's gold balance
    RECORD_FIELDS(goldAmount)
    bool operator==(const CoinDataDTO&) const = default;
};

} // namespace Assets::Scripts::Model::DTO::Coin
