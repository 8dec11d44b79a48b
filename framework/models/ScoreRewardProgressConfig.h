#pragma once

#include <vector>

#include "engine/Color.h"
#include "platform/RecordFields.h"

namespace Assets::VornGames::Common::Scripts {

// One score checkpoint.
struct ScoreRewardProgressData {
    int Index = 0;
    int TargetScore = 0;
    RECORD_FIELDS(Index, TargetScore)
    bool operator==(const ScoreRewardProgressData&) const = default;
};

// The checkpoints of the score-reward bar. Checkpoints past the listed ones are generated every
// GeneratedProgressDataTargetScoreOffset points.
struct ScoreRewardProgressConfig {
    int GeneratedProgressDataTargetScoreOffset = 50000;
    std::vector<ScoreRewardProgressData> ScoreRewardProgressDataList;
    std::vector<engine::Color> ScoreRewardProgressColorList;
};

// A checkpoint list as the remote key carries it: target scores, and the step after the last one.
struct ScoreRewardProgressConfigJSON {
    int checkpointFrequencyAfterLastElement = 0;
    std::vector<int> checkpointProgressDataList;
    RECORD_FIELDS(checkpointFrequencyAfterLastElement, checkpointProgressDataList)
    bool operator==(const ScoreRewardProgressConfigJSON&) const = default;
};

} // namespace Assets::VornGames::Common::Scripts
