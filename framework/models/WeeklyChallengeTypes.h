#pragma once

namespace Assets::Scripts {

// Theme of the weekly challenge; stored as these integers.
enum class WeeklyChallengeTypes {
    None = 0,
    DonutChallenge = 1,
    DiamondChallenge = 2,
    SushiChallenge = 3,
    CandyChallenge = 4,
    BaseballChallenge = 5,
    BearChallenge = 6,
    PizzaChallenge = 7,
    DuckChallenge = 8,
    UfoChallenge = 9,
    EggChallenge = 10,
};

} // namespace Assets::Scripts
