#pragma once

#include <vector>

#include "platform/RecordFields.h"

namespace Assets::VornGames::Common::Scripts {

// The stage scores: the starter list first, then the cycle list repeated.
struct StageRewardProgressConfig {
    std::vector<int> StageRewardProgressDataStarterScoresList;
    std::vector<int> StageRewardProgressDataCycleScoresList;
    RECORD_FIELDS(StageRewardProgressDataStarterScoresList, StageRewardProgressDataCycleScoresList)
};

struct StageRewardProgressData {
    int Index = 0;
    int TargetScore = 0;
    RECORD_FIELDS(Index, TargetScore)
};

} // namespace Assets::VornGames::Common::Scripts
