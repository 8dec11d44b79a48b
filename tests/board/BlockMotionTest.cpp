/*
 * Checks the geometry behind block movement on plain positions, without building a board or a
 * runtime. A distance between two cells selects a set of merge durations, the direction between
 * them gives the turn and stretch of the flying block, and a grid offset gives the small push away
 * from a touched block. The tests call free and static functions with literal inputs and share no
 * state, so their order does not matter.
 */
#include "board/CalvixBlockMotion.h"
#include "board/CalvixGameplayQuintaraController.h"

#include <gtest/gtest.h>

using namespace Assets::VornGames::Game::Scripts;

namespace {
TEST(BlockMotion, MergeIntoANeighbour) {
    struct Case {
        const char* name;
        Vector3 from, to;
        CalvixMergeDurations durations;
        float turn;
        Vector3 stretch;
    };
    const float step9 = 1.503f; // cell pitch at board scale 0.9
    const float step1 = 1.67f;
    const std::vector<Case> cases = {
        {"horizontal at scale 0.9", {step9, 0, 0}, {0, 0, 0}, {0.05f, 0.05f, 0.2f}, 0, {1.1f, 0.4f, 1}},
        {"vertical at scale 0.9", {0, -step9, 0}, {0, 0, 0}, {0.05f, 0.05f, 0.2f}, 0, {0.4f, 1.1f, 1}},
        {"diagonal up right at scale 1",
         {step1, step1, 0},
         {0, 0, 0},
         {0.1f, 0.1f, 0.15f},
         -45,
         {1.1f, 0.4f, 1}},
        {"diagonal up left at scale 1",
         {-step1, step1, 0},
         {0, 0, 0},
         {0.1f, 0.1f, 0.15f},
         45,
         {1.1f, 0.4f, 1}},
        {"two diagonal cells away",
         {2 * step1, 2 * step1, 0},
         {0, 0, 0},
         {0.15f, 0.15f, 0.1f},
         -45,
         {1.1f, 0.4f, 1}},
        {"four cells below", {0, -4 * step1, 0}, {0, 0, 0}, {0.2f, 0.2f, 0.05f}, 0, {0.4f, 1.1f, 1}},
        {"on the target", {0.005f, 0, 0}, {0, 0, 0}, {0.05f, 0.05f, 0.2f}, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // The distance alone picks the band. One diagonal step at pitch 1.67 is about 2.36 long,
        // so it takes 0.1 s rather than 0.05 s. In each row Move and Rotation add up to 0.25.
        const CalvixMergeDurations d = MergeDurationsForDistance(Vector3::Distance(c.from, c.to));
        EXPECT_FLOAT_EQ(d.Move, c.durations.Move) << c.name;
        EXPECT_FLOAT_EQ(d.Scale, c.durations.Scale) << c.name;
        EXPECT_FLOAT_EQ(d.Rotation, c.durations.Rotation) << c.name;
        EXPECT_FLOAT_EQ(GetRotationAngle(c.from, c.to), c.turn) << c.name;
        EXPECT_EQ(GetFinalScale(c.from, c.to), c.stretch) << c.name;
    }
}

TEST(BlockMotion, MergeBandBoundaries) {
    // The first band includes its upper edge: 1.67, one straight step at scale 1, still takes 0.05
    // s, while 1.6701 already takes 0.1 s.
    EXPECT_FLOAT_EQ(MergeDurationsForDistance(1.67f).Move, 0.05f);
    EXPECT_FLOAT_EQ(MergeDurationsForDistance(1.6701f).Move, 0.1f);
    EXPECT_FLOAT_EQ(MergeDurationsForDistance(3.35f).Move, 0.15f);
    EXPECT_FLOAT_EQ(MergeDurationsForDistance(5.01f).Move, 0.2f);
}

TEST(BlockMotion, PushAwayFromTheBlockUnderTheFinger) {
    using Board = CalvixGameplayQuintaraController;
    const VornGridPoint centre{2, 3};
    EXPECT_EQ(Board::GetPushFromBlockPosition({3, 3}, centre, 1, 1), (Vector3{0.07f, 0, 0}));
    EXPECT_EQ(Board::GetPushFromBlockPosition({2, 2}, centre, 1, 1), (Vector3{0, -0.07f, 0}));
    // A diagonal neighbour gets 0.05 on each axis, a length of about 0.071, so it moves about as
    // far as a straight neighbour's 0.07.
    EXPECT_EQ(Board::GetPushFromBlockPosition({1, 4}, centre, 1, 1), (Vector3{-0.05f, 0.05f, 0}));
    EXPECT_NEAR(Board::GetPushFromBlockPosition({4, 3}, centre, 1, 2).x, 0.028f, 1e-6f);
    EXPECT_EQ(Board::GetPushFromBlockPosition(centre, centre, 1, 0), Vector3::Zero());
}
} // namespace
