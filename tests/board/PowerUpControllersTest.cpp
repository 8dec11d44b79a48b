/*
 * Arms the hammer, swap and magnet through one set of slots on a small board, with a recording
 * scene standing in for the game's. Taps raised on the input controller pick blocks through the
 * shared context, and the board's work then runs on tweens that the tests step by hand. Results
 * are read from the tiers left in the cells, the scene's records and whether the board accepts
 * chains again. The last test leaves the controllers out and calls the board's hammer step
 * directly.
 */
#include "BoardFixture.h"

#include "board/CalvixPowerUpControllers.h"
#include "board/InputGameplayController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace boardtest;

namespace {
// The scene's side of the power-ups: a stock per type, and what was used and shown.
struct Scene : ICalvixPowerUpScene {
    std::map<PowerUpTypes, int> stock{
        {PowerUpTypes::Type1, 2}, {PowerUpTypes::Type2, 2}, {PowerUpTypes::Type3, 2}};
    std::vector<std::pair<PowerUpTypes, bool>> used;
    // Counts shows since the last hide, because hiding sets it to zero instead of taking one off:
    // 1 after arming means exactly one show.
    int blackouts = 0;
    int GetPowerUpAmount(PowerUpTypes type) const override { return stock.at(type); }
    void UsePowerUp(PowerUpTypes type, bool fromTutorial) override {
        used.emplace_back(type, fromTutorial);
        if (!fromTutorial)
            --stock[type];
    }
    void ShowBlackout(PowerUpTypes, bool, bool, bool) override { ++blackouts; }
    void HideBlackout(PowerUpTypes) override { blackouts = 0; }
    // What the player sees and hears of the picks, in order, with the block each is about.
    std::vector<std::pair<std::string, CalvixBlockHandle>> feedback;
    // Calls about no single block store an empty handle, so one list can keep the order across
    // sounds, markers and detect sequences.
    void PlayBlockSelectAudio() override { feedback.emplace_back("select sound", CalvixBlockHandle{}); }
    void StartDetectSequence(CalvixBlockHandle block) override { feedback.emplace_back("detect", block); }
    void ShowFirstSwapMarker(CalvixBlockHandle block) override { feedback.emplace_back("marker", block); }
    void HideSwapMarkers() override { feedback.emplace_back("markers hidden", CalvixBlockHandle{}); }
    void PlaySwapSound() override { feedback.emplace_back("swap sound", CalvixBlockHandle{}); }
};

//   row 2: 9 2 6
//   row 1: 4 3 8
//   row 0: 9 1 5
struct PowerUpSlots : ::testing::Test {
    Board b;
    Scene scene;
    InputGameplayController& input =
        engine::GameObject::Create("Input").AddComponent<InputGameplayController>();
    // The context's lambda reads this at the moment of the call, so a tap has to set it before
    // raising the touch events.
    CalvixBlockHandle finger;
    // Members are built in declaration order: the context refers to the board, input and scene
    // above it, the controllers need the context, and the slots need the controllers.
    CalvixPowerUpContext context{b.board, b.generator, input, b.tweens, scene, [this] { return finger; }};
    CalvixHammerPowerUpController hammer{context};
    CalvixSwapPowerUpController swap{context};
    CalvixMagnetPowerUpController magnet{context};
    PowerUpSystemGameplayController slots{hammer, swap, magnet};

    void SetUp() override {
        // Rows are given from the top down while y counts from the bottom, so At(1, 0) is the 1
        // and At(1, 2) the 2.
        b.Load({{9, 2, 6}, {4, 3, 8}, {9, 1, 5}});
        slots.SetPowerUpSystemStatus(true);
    }
    void Tap(int x, int y) {
        finger = x < 0 ? CalvixBlockHandle{} : b.At(x, y);
        input.OnTouchDown.Invoke();
        input.OnTouchUp.Invoke();
    }
};

TEST_F(PowerUpSlots, OneArmedAtATimeAndASecondTapPutsItAway) {
    slots.UseType1PowerUp();
    EXPECT_TRUE(hammer.IsActive());
    EXPECT_FALSE(b.board.IsDetectQuintaraItemAvailable()) << "no chain while a power-up is armed";
    EXPECT_EQ(scene.blackouts, 1);
    slots.UseType2PowerUp();
    slots.UseType3PowerUp();
    EXPECT_FALSE(swap.IsActive() || magnet.IsActive());
    slots.UseType1PowerUp();
    EXPECT_FALSE(slots.IsAnyPowerUpActive());
    EXPECT_TRUE(b.board.IsDetectQuintaraItemAvailable());
    EXPECT_EQ(scene.blackouts, 0);

    slots.SetPowerUpSystemStatus(false);
    slots.UseType1PowerUp();
    EXPECT_FALSE(hammer.IsActive()) << "off until the game starts";
}

TEST_F(PowerUpSlots, TheHammerSmashesThePickedBlockAndIsPutAway) {
    slots.UseType1PowerUp();
    // Column 0 reads 9, 4, 9 upwards. Removing the 4 drops the upper 9 from row 2 to row 1.
    Tap(0, 1);
    EXPECT_TRUE(hammer.IsInProgress());
    Tap(1, 1); // taps while it works do nothing
    b.Play();
    EXPECT_EQ(b.TierAt(0, 1), 9) << "the upper 9 fell into the gap";
    EXPECT_EQ(b.TierAt(1, 1), 3);
    EXPECT_EQ(scene.used, (std::vector<std::pair<PowerUpTypes, bool>>{{PowerUpTypes::Type1, false}}));
    EXPECT_FALSE(hammer.IsActive());
    EXPECT_TRUE(b.board.IsDetectQuintaraItemAvailable());
}

TEST_F(PowerUpSlots, APickWithoutStockOrWithoutABlockLeavesTheBoardAlone) {
    scene.stock[PowerUpTypes::Type1] = 0;
    slots.UseType1PowerUp();
    Tap(0, 1);
    b.Play();
    EXPECT_EQ(b.TierAt(0, 1), 4);
    EXPECT_TRUE(scene.used.empty());
    EXPECT_FALSE(hammer.IsActive());
    EXPECT_TRUE(b.board.IsDetectQuintaraItemAvailable());

    slots.UseType3PowerUp();
    Tap(-1, -1);
    EXPECT_FALSE(magnet.IsActive()) << "a tap on no block puts it away";
    slots.UseType3PowerUp();
    // The 3 at (1, 1) is the only one on the board, so there is no second block to pull into it.
    Tap(1, 1);
    EXPECT_FALSE(magnet.IsActive()) << "a lone tier cannot be pulled";
    EXPECT_TRUE(scene.used.empty());
}

TEST_F(PowerUpSlots, TheSwapUsesOneOnlyForTwoDifferentTiersAndWaitsBeforeTheExchange) {
    struct Case {
        VornGridPoint first, second;
        bool uses;
    };
    // The 1 and the 5 differ, so their exchange costs one use. The two 9s still change places but
    // cost nothing, and picking (1, 1) twice leaves the block where it is. The board carries over
    // between cases, which works because they touch separate cells.
    for (const Case c :
         {Case{{1, 0}, {2, 0}, true}, Case{{0, 0}, {0, 2}, false}, Case{{1, 1}, {1, 1}, false}}) {
        scene.used.clear();
        const CalvixBlockHandle a = b.At(c.first.X, c.first.Y);
        slots.UseType2PowerUp();
        Tap(c.first.X, c.first.Y);
        Tap(c.second.X, c.second.Y);
        b.tweens.Update(0.39, 0.39);
        EXPECT_EQ(b.At(c.first.X, c.first.Y), a) << "not yet";
        b.Play();
        // The handle follows the block, so its grid point shows where it went; comparing tiers
        // could not tell the two 9s apart.
        EXPECT_EQ(b.board.Block(a)->BlockGridPoint, c.second);
        EXPECT_EQ(scene.used.size(), c.uses ? 1u : 0u);
        EXPECT_FALSE(swap.IsActive());
    }
}

// Each pick is heard and shows on its block: the first one's marker stays until the second pick, and the
// exchange sounds when it starts, 0.4 s later.
TEST_F(PowerUpSlots, TheSwapsPicksAreHeardAndShownOnTheirBlocks) {
    using Feedback = std::vector<std::pair<std::string, CalvixBlockHandle>>;
    const CalvixBlockHandle first = b.At(1, 0), second = b.At(2, 0);
    slots.UseType2PowerUp();
    scene.feedback.clear();
    Tap(1, 0);
    EXPECT_EQ(scene.feedback, (Feedback{{"select sound", {}}, {"marker", first}, {"detect", first}}));
    scene.feedback.clear();
    Tap(2, 0);
    EXPECT_EQ(scene.feedback, (Feedback{{"select sound", {}}, {"markers hidden", {}}, {"detect", second}}));
    b.tweens.Update(0.39, 0.39);
    EXPECT_EQ(scene.feedback.size(), 3u) << "no sound before the exchange";
    // This brings the total to 0.41 s, just past the 0.4 s wait.
    b.tweens.Update(0.02, 0.02);
    EXPECT_EQ(scene.feedback.back(), (Feedback::value_type{"swap sound", {}}));
    b.Play();

    // A tap beside the board puts the swap away: the marker of a first pick goes with it.
    slots.UseType2PowerUp();
    Tap(1, 1);
    scene.feedback.clear();
    Tap(-1, -1);
    EXPECT_FALSE(swap.IsActive());
    EXPECT_EQ(scene.feedback, (Feedback{{"markers hidden", {}}}));
}

TEST_F(PowerUpSlots, TheMagnetPullsTheTierAndTheGameEndPutsEverythingAway) {
    slots.UseType3PowerUp();
    Tap(0, 0);
    b.Play();
    EXPECT_EQ(b.TierAt(0, 0), 10) << "two 9s pulled into the picked cell";
    EXPECT_EQ(scene.used.size(), 1u);

    slots.UseType2PowerUp();
    Tap(1, 1);
    // The swap has its first pick and waits for the second here, so the forced end must also drop
    // a half-made choice.
    slots.ForceDeactivatePowerUps();
    EXPECT_FALSE(slots.IsAnyPowerUpActive());
    EXPECT_TRUE(b.board.IsDetectQuintaraItemAvailable());
}

TEST_F(PowerUpSlots, InTheTutorialAMissedTapKeepsThePowerUpArmedAndTheUseIsFree) {
    slots.MakeTutorialActive(PowerUpTypes::Type1);
    slots.UseType1PowerUp();
    EXPECT_EQ(scene.blackouts, 0) << "the tutorial shows its own blackout";
    Tap(-1, -1);
    EXPECT_TRUE(hammer.IsActive());
    Tap(0, 1);
    EXPECT_EQ(scene.used, (std::vector<std::pair<PowerUpTypes, bool>>{{PowerUpTypes::Type1, true}}));
    // Turning the tutorial off between the use and the end of the smash must not leave the hammer
    // armed: the finished smash still puts it away.
    hammer.SetTutorialActive(false); // the tutorial ends on the reported use
    b.Play();
    EXPECT_FALSE(hammer.IsActive());
}

TEST(PowerUpBoardSteps, TheHammersUnlockAndItsDropMayEndInEitherOrder) {
    for (bool unlockFirst : {true, false}) {
        Board board;
        board.Load({{9, 2}, {4, 3}, {9, 1}});
        std::function<void()> hit;
        // Keeps the hit callback instead of playing a clip, so the test chooses when the blow
        // lands.
        board.board.SetPowerUpAnimations([&](CalvixBlockHandle, std::function<void()> onHit) { hit = onHit; },
                                         nullptr);
        bool done = false;
        board.board.ProcessHammerPowerUp(board.At(0, 1), [&](bool) { done = true; });
        ASSERT_TRUE(hit);
        hit();
        // The test's own call plays the part of the animation's unlock. As exactly one is counted
        // in the end, the board must not add another in either order.
        if (unlockFirst)
            board.boardServices.UnlockInput();
        board.Play();
        if (!unlockFirst)
            board.boardServices.UnlockInput();
        EXPECT_TRUE(done);
        EXPECT_EQ(board.boardServices.locks, 1);
        EXPECT_EQ(board.boardServices.unlocks, 1);
        EXPECT_EQ(board.TierAt(0, 1), 9);
    }
}
} // namespace
