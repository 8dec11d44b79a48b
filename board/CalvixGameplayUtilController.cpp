/*
 * Holds the arithmetic behind the blocks: the tier and score of a merge, the colours of a tier,
 * and the range of tiers that may spawn for the highest tier reached. The work is done in
 * functions that depend only on their arguments; the two instance getters add the configured A/B
 * statuses and pass them to the spawn tables.
 */
#include "board/CalvixGameplayUtilController.h"

#include "board/NumberUtils.h"

namespace Assets::VornGames::Game::Scripts {
namespace {
// The column of the late-game tables: 17..18, 19, 20..21, 22, 23..24, 25, 26 and up.
int Band(int32_t t) {
    if (t <= 18)
        return 0;
    if (t == 19)
        return 1;
    if (t <= 21)
        return 2;
    if (t == 22)
        return 3;
    if (t <= 24)
        return 4;
    if (t == 25)
        return 5;
    return 6;
}

// Tables for e = 1..6 from tier 17 on: the early bands hold fixed steps (4, 4, 5, 5, 6, 6 for the
// minimum), and from band e on the window follows t minus (13 + e) for the minimum.
int32_t LateMin(int32_t t, int e) {
    // The index stays inside the six entries, because it is used only when band is below e and e
    // is at most 6. For t = 20 the band is 2: e = 4 gives the fixed 5, while e = 1 gives 20 - 14 =
    // 6. LateMax has the same shape and lies 5 higher throughout, so change both together.
    static constexpr int32_t Fixed[] = {4, 4, 5, 5, 6, 6};
    if (e < 1 || e > 6)
        return t - 13;
    const int band = Band(t);
    return band < e ? Fixed[band] : t - (13 + e);
}

int32_t LateMax(int32_t t, int e) {
    static constexpr int32_t Fixed[] = {9, 9, 10, 10, 11, 11};
    if (e < 1 || e > 6)
        return t - 8;
    const int band = Band(t);
    return band < e ? Fixed[band] : t - (8 + e);
}
} // namespace

// Adds the numbers up one by one and keeps the highest tier that any partial sum converts to,
// starting from the first block's tier, so the result is never below that. The big integer keeps
// long chains from overflowing. Fewer than two tiers is no merge and gives 0.
int32_t CalvixGameplayUtilController::CalculateBlockItemsTier(std::span<const int32_t> tiers) {
    if (tiers.size() < 2)
        return 0;
    int32_t result = tiers[0];
    mpz_class sum = NumberUtils::ConvertTierToNumberForAlgorithm(tiers[0]);
    for (std::size_t i = 1; i < tiers.size(); ++i) {
        sum += NumberUtils::ConvertTierToNumberForAlgorithm(tiers[i]);
        const int32_t tier = NumberUtils::ConvertNumberToTierForAlgorithm(sum);
        if (tier > result)
            result = tier;
    }
    return result;
}

mpz_class CalvixGameplayUtilController::CalculateMergeScore(std::span<const int32_t> tiers) {
    if (tiers.size() < 2)
        return 0;
    return NumberUtils::ConvertTierToNumber(CalculateBlockItemsTier(tiers));
}

Color32 CalvixGameplayUtilController::BlockColorFor(const CalvixBlockConfig& config, int32_t tier) {
    if (config.BlockColors.empty())
        return {0, 0, 255, 255};
    // Tiers below 1 never reach a block; they still land inside the palette.
    const int64_t count = static_cast<int64_t>(config.BlockColors.size());
    // With 10 colours, tier 1 takes index 0, tier 10 index 9 and tier 11 index 0 again. Tier 0
    // gives -1, as % keeps the sign, and is lifted to 9. The 64-bit type lets even the lowest tier
    // lose 1 without overflow.
    int64_t index = (static_cast<int64_t>(tier) - 1) % count;
    if (index < 0)
        index += count;
    return config.BlockColors[static_cast<std::size_t>(index)];
}

// Weighs green most: pure green gives 0.7152 and gets the dark text, pure red 0.2126 and pure blue
// 0.0722 get the light one.
Color32 CalvixGameplayUtilController::TextColorFor(const CalvixBlockConfig& config, Color32 blockColor) {
    float luminance = (blockColor.r / 255.0f) * 0.2126f + (blockColor.g / 255.0f) * 0.7152f;
    luminance = luminance + (blockColor.b / 255.0f) * 0.0722f;
    return static_cast<double>(luminance) >= 0.53 ? config.DarkTextColor : config.LightTextColor;
}

// The order of the tests matters: tiers 11 to 13 give 2 before a is looked at, so the 1 for a == 1
// applies up to tier 10. The value e counts only from tier 17 on, and only when a is not 1.
int32_t CalvixGameplayUtilController::MinSpawnTier(int32_t t, int a, int e) {
    if (t >= 11 && t <= 13)
        return 2;
    if (t >= 14 && t <= 16 && a == 0)
        return 3;
    if (a == 1)
        return t < 14 ? 1 : t - 11;
    if (t <= 16)
        return 1;
    return LateMin(t, e);
}

int32_t CalvixGameplayUtilController::MaxSpawnTier(int32_t t, int a, int e) {
    if (t > 10 && a == 0) {
        if (t < 14)
            return 7;
        if (t <= 16)
            return 8;
    }
    if (a == 1) {
        if (t <= 11)
            return 6;
        if (t < 14)
            return 7;
        // At tier 20 with a == 1 the window is 9 to 14.
        return t - 6;
    }
    if (t <= 16)
        return 6;
    return LateMax(t, e);
}

// The working config is copied from the member, not from the parameter, which has been moved from
// by then.
CalvixGameplayUtilController::CalvixGameplayUtilController(IntConfigReader readIntConfig,
                                                           CalvixBlockConfig defaultConfig)
    : _readIntConfig(std::move(readIntConfig)), _calvixBlockConfigDefault(std::move(defaultConfig)),
      _calvixBlockConfig(_calvixBlockConfigDefault) {}

int32_t CalvixGameplayUtilController::GetMinSpawnTierFromReachedTier(int32_t tier) const {
    return MinSpawnTier(tier, GetCalvixSystemConfigABStatus(), GetBlockEliminateNewConfigABStatus());
}

int32_t CalvixGameplayUtilController::GetMaxSpawnTierFromReachedTier(int32_t tier) const {
    return MaxSpawnTier(tier, GetCalvixSystemConfigABStatus(), GetBlockEliminateNewConfigABStatus());
}
} // namespace Assets::VornGames::Game::Scripts
