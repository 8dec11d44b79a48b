/*
 * Decides whether a rank change counts as a climb and which prize picture fits an amount.
 */
#include "menu/LeaderboardRules.h"

namespace Assets::Scripts::LeaderboardRules {

bool IsClimb(int previousRank, int currentRank, std::optional<int> previousLastRank) {
    // From 25 to 15 with a last rank of 27 just passes; 26 to 15 fails, as 26 > 27 - 2.
    return previousRank >= 3 && currentRank >= 3 && previousLastRank.has_value() &&
           previousRank - currentRank >= 10 && previousRank <= *previousLastRank - 2;
}

std::optional<Prize> PrizeFor(int coinAmount) {
    switch (coinAmount) {
    case 25000:
        return Prize{PrizePicture::Prize25, "25<size=\"%42\">K"};
    case 50000:
        return Prize{PrizePicture::Prize50, "50<size=\"%42\">K"};
    case 100000:
        return Prize{PrizePicture::Prize100, "100<size=\"%42\">K"};
    default:
        return std::nullopt;
    }
}

} // namespace Assets::Scripts::LeaderboardRules
