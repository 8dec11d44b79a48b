/*
 * Pins the generator to exact outputs, so a change to its constants, its arithmetic or its range
 * mapping shows up as a failure.
 */
#include "framework/utils/CustomRandom.h"

#include <gtest/gtest.h>

using Assets::VornGames::Common::Scripts::CustomRandom;

TEST(CustomRandom, SeededSequencesAreFixed) {
    CustomRandom zero(0);
    EXPECT_EQ(zero.Next(), 10139043);
    // The state follows seed * 16525 + 10139043, modulo 42967296. The product exceeds 32 bits,
    // hence the LL.
    EXPECT_EQ(zero.Next(), (10139043LL * 16525 + 10139043) % 42967296);

    CustomRandom seeded(12345);
    EXPECT_EQ(seeded.NextRange(10000, 99999), 98540);
}

TEST(CustomRandom, OnlyTheLargestSeedsReachTheUpperEnd) {
    // 2947944 advances to _m - 21, whose ratio rounds to 1; 20969507 advances to _m - 22.
    CustomRandom top(2947944);
    EXPECT_EQ(top.NextRange(0, 1000), 1000);
    EXPECT_EQ(top.Seed(), CustomRandom::_m - 21);
    CustomRandom below(20969507);
    EXPECT_EQ(below.NextRange(0, 1000), 999);
    EXPECT_EQ(below.Seed(), CustomRandom::_m - 22);
}

TEST(CustomRandom, HugeSeedsWrapWithoutOverflowTrouble) {
    CustomRandom r(INT64_MAX);
    const int64_t next = r.Next();
    // A wrapped product can be negative, and a C++ remainder takes its sign.
    EXPECT_GT(next, -CustomRandom::_m);
    EXPECT_LT(next, CustomRandom::_m);
}
