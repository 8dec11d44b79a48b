/*
 * Pins the number arithmetic behind the board: turning numbers into tiers and back, writing large
 * numbers in short form, and deriving a merged chain's tier and score. It also covers the colours
 * of a block and the range of tiers that may spawn. Nearly all of it calls static functions on
 * tables of inputs and results, with rows placed on either side of each rounding or switching
 * point. Only the last test builds a controller, to show that its answers follow the remote values
 * as they change.
 */
#include "board/CalvixGameplayUtilController.h"
#include "board/NumberUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace Assets::VornGames::Game::Scripts;

namespace {
// The tables build their large inputs with the conversion under test, so they rest on the literal
// checks below, such as tier 13 giving 8192.
mpz_class Pow2(int t) {
    return NumberUtils::ConvertTierToNumber(t);
}

TEST(NumberUtils, TierOfANumberRoundsUpExceptJustAboveLargePowers) {
    struct Case {
        mpz_class number;
        int tier;
    };
    const std::vector<Case> cases = {
        {1, 0},
        {2, 1},
        {3, 2},
        {8192, 13},
        {Pow2(29), 29}, // the double quotient is a hair above 29
        {Pow2(29) + Pow2(28), 30},
        {Pow2(22) + 2, 22}, // single precision swallows the +2
        {Pow2(29) + 2, 29},
        {Pow2(31), 31}, // built from the bits from here on
        {Pow2(31) + Pow2(30), 32},
        {Pow2(100), 100},
        {Pow2(100) + Pow2(99), 101},
        {Pow2(299), 299},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberUtils::ConvertNumberToTierForAlgorithm(c.number), c.tier) << c.number.get_str();
}

TEST(NumberUtils, NumbersWithoutATierGiveTheSmallestInt) {
    // Zero and negatives have no logarithm. The marker they get converts back to the number 0, so
    // it can pass through ConvertTierToNumber.
    EXPECT_EQ(NumberUtils::ConvertNumberToTier(0), INT32_MIN);
    EXPECT_EQ(NumberUtils::ConvertNumberToTier(-5), INT32_MIN);
}

TEST(NumberUtils, TierToNumberIncludingTiersWithoutABlock) {
    EXPECT_EQ(NumberUtils::ConvertTierToNumber(13), 8192);
    EXPECT_EQ(NumberUtils::ConvertTierToNumber(29), 536870912);
    EXPECT_EQ(NumberUtils::ConvertTierToNumber(0), 1);
    // A negative tier gives 0, not the fraction 2^-1 that an integer cannot hold.
    EXPECT_EQ(NumberUtils::ConvertTierToNumber(-1), 0);
    EXPECT_EQ(NumberUtils::ConvertTierToNumber(INT32_MIN), 0);
}

// Numbers below 10000 stay whole; larger ones are cut, not rounded, to whole units. 2^16 is 65536
// and shows 65K, and 2^39 is 549.76 billion and shows 549B.
TEST(NumberUtils, AlphabeticNotation) {
    struct Case {
        mpz_class number;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, "0"},          {9999, "9999"},     {10000, "10K"},      {Pow2(13), "8192"}, {Pow2(14), "16K"},
        {Pow2(16), "65K"}, {Pow2(17), "131K"}, {Pow2(20), "1M"},    {Pow2(21), "2M"},   {Pow2(24), "16M"},
        {Pow2(25), "33M"}, {Pow2(29), "536M"}, {Pow2(30), "1B"},    {Pow2(39), "549B"}, {Pow2(40), "1a"},
        {Pow2(50), "1b"},  {Pow2(100), "1g"},  {Pow2(298), "509z"}, {Pow2(299), "1ba"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberUtils::FormatNumberAlphabeticNotation(c.number), c.text) << c.number.get_str();
}

// After K, M and B the index less 4 is written in base 26 with a as zero: 30 leaves 26, "ba"; 680
// leaves 676, "baa".
TEST(NumberUtils, UnitsRunOutOfLettersWithoutBreaking) {
    EXPECT_EQ(NumberUtils::GetUnitAlphabetic(0), "");
    EXPECT_EQ(NumberUtils::GetUnitAlphabetic(3), "B");
    EXPECT_EQ(NumberUtils::GetUnitAlphabetic(29), "z");
    EXPECT_EQ(NumberUtils::GetUnitAlphabetic(30), "ba");
    EXPECT_EQ(NumberUtils::GetUnitAlphabetic(679), "zz");  // the last letter pair
    EXPECT_EQ(NumberUtils::GetUnitAlphabetic(680), "baa"); // and on past it
    EXPECT_EQ(NumberUtils::GetUnitAlphabetic(-1), "");
    // 2^6800 is about 10 times 10^2046, so its unit index is 682; less 4 that is 678, or 676 + 2,
    // hence "bac".
    EXPECT_TRUE(NumberUtils::FormatNumberAlphabeticNotation(Pow2(6800)).ends_with("bac"));
}

// Decimals are cut as well: 2^30 is 1073741824 and shows 1.073, where rounding would give 1.074.
TEST(NumberUtils, MathematicalNotation) {
    EXPECT_EQ(NumberUtils::FormatNumberMathematicalNotation(9999999), "9999999");
    EXPECT_EQ(NumberUtils::FormatNumberMathematicalNotation(Pow2(24)), "16.777 K");
    EXPECT_EQ(NumberUtils::FormatNumberMathematicalNotation(Pow2(30)), "1.073 M");
}

// Each block counts as two to its tier: 5, 5, 5 sums to 96 and rounds up to tier 7. Fewer than two
// blocks merge into nothing and give 0.
TEST(MergedTier, ChainsMergeIntoTheTierOfTheirSum) {
    struct Case {
        std::vector<int32_t> chain;
        int tier;
    };
    // The three 1s add 6 and tiers 2 to 21 add 2^22 - 4, which makes 2^22 + 2.
    std::vector<int32_t> long_chain = {1, 1, 1};
    for (int t = 2; t <= 21; ++t)
        long_chain.push_back(t);
    const std::vector<Case> cases = {
        {{}, 0},
        {{5}, 0},
        {{5, 5}, 6},
        {{5, 5, 5}, 7},
        {{5, 5, 6}, 7},
        {{5, 5, 5, 5}, 7},
        {{5, 5, 5, 6}, 8},
        {{3, 3, 3}, 5},
        // Sum 2^22 + 2: kept as the tier of the rounded logarithm, 22, not 23.
        {long_chain, 22},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalvixGameplayUtilController::CalculateBlockItemsTier(c.chain), c.tier)
            << ::testing::PrintToString(c.chain);
    ASSERT_EQ(long_chain.size(), 23u);
}

TEST(MergedTier, MergeScore) {
    // The score is the sum of the blocks' numbers, 32 + 32; a lone block earns nothing.
    EXPECT_EQ(CalvixGameplayUtilController::CalculateMergeScore(std::vector<int32_t>{5, 5}), 64);
    EXPECT_EQ(CalvixGameplayUtilController::CalculateMergeScore(std::vector<int32_t>{5}), 0);
}

TEST(BlockColors, TextColourFollowsLuminance) {
    CalvixBlockConfig config;
    config.LightTextColor = {1, 1, 1, 255};
    config.DarkTextColor = {2, 2, 2, 255};
    // For a grey the luminance is the grey level itself, so these two rows fix the switch between
    // 135 and 136.
    EXPECT_EQ(CalvixGameplayUtilController::TextColorFor(config, {135, 135, 135, 255}),
              config.LightTextColor);
    EXPECT_EQ(CalvixGameplayUtilController::TextColorFor(config, {136, 136, 136, 255}), config.DarkTextColor);
    EXPECT_EQ(CalvixGameplayUtilController::TextColorFor(config, {255, 255, 255, 255}), config.DarkTextColor);
    // Blue weighs little in luminance, so even a full blue channel keeps the light text.
    EXPECT_EQ(CalvixGameplayUtilController::TextColorFor(config, {0, 0, 255, 255}), config.LightTextColor);
}

TEST(BlockColors, PaletteWrapsAndAnEmptyOneIsBlue) {
    CalvixBlockConfig config;
    // Red holds the colour's 1-based place in the palette, so a result names the entry it came
    // from.
    for (uint8_t i = 1; i <= 12; ++i)
        config.BlockColors.push_back({i, 0, 0, 255});
    EXPECT_EQ(CalvixGameplayUtilController::BlockColorFor(config, 1).r, 1);
    EXPECT_EQ(CalvixGameplayUtilController::BlockColorFor(config, 12).r, 12);
    EXPECT_EQ(CalvixGameplayUtilController::BlockColorFor(config, 13).r, 1);
    // Tiers without a block still land in the palette.
    EXPECT_EQ(CalvixGameplayUtilController::BlockColorFor(config, 0).r, 12);
    EXPECT_EQ(CalvixGameplayUtilController::BlockColorFor(config, -11).r, 1);
    // The index is the tier less one, wrapped into 0 to 11. Here that is 3, the fourth entry,
    // though taking one from this tier would overflow 32 bits.
    EXPECT_EQ(CalvixGameplayUtilController::BlockColorFor(config, INT32_MIN).r, 4);
    EXPECT_EQ(CalvixGameplayUtilController::BlockColorFor(CalvixBlockConfig{}, 3), (Color32{0, 0, 255, 255}));
}

TEST(SpawnWindow, TablesForBothRemoteKeys) {
    struct Case {
        int a, e, tier, min, max;
    };
    // Rows sit on both sides of a step: with both keys 0 the window moves up at 11, 14 and 17.
    const std::vector<Case> cases = {
        // Both keys 0.
        {0, 0, 0, 1, 6},
        {0, 0, 10, 1, 6},
        {0, 0, 11, 2, 7},
        {0, 0, 13, 2, 7},
        {0, 0, 14, 3, 8},
        {0, 0, 16, 3, 8},
        {0, 0, 17, 4, 9},
        {0, 0, 25, 12, 17},
        // The 8-row configuration.
        {1, 0, 0, 1, 6},
        {1, 0, 11, 2, 6},
        {1, 0, 13, 2, 7},
        {1, 0, 14, 3, 8},
        {1, 0, 20, 9, 14},
        // Elimination variants.
        {0, 1, 18, 4, 9},
        {0, 1, 19, 5, 10},
        {0, 3, 21, 5, 10},
        {0, 3, 22, 6, 11},
        {0, 6, 22, 5, 10},
        {0, 6, 25, 6, 11},
        {0, 6, 26, 7, 12},
        {0, 7, 26, 13, 18},
        // Any other value of the system key skips its own rules.
        {2, 0, 14, 1, 6},
        {2, 0, 12, 2, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalvixGameplayUtilController::MinSpawnTier(c.tier, c.a, c.e), c.min)
            << "a=" << c.a << " e=" << c.e << " t=" << c.tier;
        EXPECT_EQ(CalvixGameplayUtilController::MaxSpawnTier(c.tier, c.a, c.e), c.max)
            << "a=" << c.a << " e=" << c.e << " t=" << c.tier;
    }
}

TEST(SpawnWindow, ControllerReadsTheRemoteKeysOnEveryLookup) {
    int e = 0;
    // The reader captures e by reference, so changing e below changes the next lookup without a
    // new controller.
    CalvixGameplayUtilController util(
        [&e](const std::string& key) { return key == BlockEliminateNewConfigKey ? e : 0; });
    EXPECT_EQ(util.GetMinSpawnTierFromReachedTier(26), 13);
    e = 6;
    EXPECT_EQ(util.GetMinSpawnTierFromReachedTier(26), 7);
    EXPECT_EQ(util.GetMinStarterSpawnTier(), 1);
    EXPECT_EQ(util.GetMaxStarterSpawnTier(), 6);
}
} // namespace
