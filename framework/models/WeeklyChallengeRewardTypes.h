#pragma once

namespace Assets::Scripts {

// What a weekly-challenge objective pays out.
enum class WeeklyChallengeRewardTypes {
    None = 0,
    Gold = 1,
    Life = 2,
    PowerUp1 = 3,
    PowerUp2 = 4,
    PowerUp3 = 5,
    PowerUp4 = 6,
    ObjectiveX2 = 7,
};

} // namespace Assets::Scripts
