#pragma once

namespace Assets::Scripts {

// Which milestone of the daily-challenge month a reward belongs to.
enum class DailyChallengeRewardTypes {
    None = 0,
    FirstReward = 1,
    SecondReward = 2,
    ThirdReward = 3,
    FourthReward = 4
};

} // namespace Assets::Scripts
