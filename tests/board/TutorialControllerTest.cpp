#include "BoardFixture.h"

#include "board/CalvixGameplayTutorialController.h"
#include "board/CalvixPowerUpControllers.h"
#include "board/InputGameplayController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace boardtest;

namespace {
// Both switches start at 1 with nothing completed, so tutorials run unless a test turns them off.
struct TutorialServices : ICalvixTutorialServices {
    int tutorialAB = 1;
    int powerUpAB = 1;
    bool tutorialCompleted = false;
    std::map<PowerUpTypes, bool> completed;
    // Kept as a list beside the map because the map would hide a second write of the same type.
    std::vector<PowerUpTypes> stored; // every write of a power-up tutorial's completion
    std::vector<int> steps;
    int unlocks = 0;
    int blackoutsHidden = 0;
    bool hasButtons = true;

    int GetTutorialABStatus() const override { return tutorialAB; }
    int GetPowerUpTutorialABStatus() const override { return powerUpAB; }
    bool GetIsTutorialCompleted() const override { return tutorialCompleted; }
    bool GetIsPowerUpTutorialCompleted(PowerUpTypes type) const override {
        // A type with no entry counts as not completed; find looks it up without adding one.
        auto it = completed.find(type);
        return it != completed.end() && it->second;
    }
    void SetIsPowerUpTutorialCompleted(PowerUpTypes type, bool value) override {
        completed[type] = value;
        stored.push_back(type);
    }
    void SendTutorialStepEvent(int step) override { steps.push_back(step); }
    void UnlockInput() override { ++unlocks; }
    void HideBlackout(PowerUpTypes) override { ++blackoutsHidden; }
    // The x coordinate is the type's value, so each button has its own place. An empty result
    // stands for a screen without the button.
    std::optional<Vector3> GetPowerUpButtonWorldPosition(PowerUpTypes type) const override {
        if (!hasButtons)
            return std::nullopt;
        return Vector3{static_cast<float>(type), -8.0f, 0.0f};
    }
};

// Texts, panel and mask keep only their latest value, while hands is a history, so tests can check
// both which hands were shown and in what order.
struct TutorialPresenter : ICalvixTutorialPresenter {
    std::string title, description;
    engine::Vector2 panel;
    bool mask = false;
    std::vector<std::string> hands;        // "chain 2", "tap", "swap"
    std::vector<CalvixBlockHandle> masked; // blocks standing out of the dark mask

    void SetTutorialMaskStatus(bool status) override { mask = status; }
    void SetTutorialPanel(const std::string& t, const std::string& d, engine::Vector2 p) override {
        title = t, description = d, panel = p;
    }
    void SetTutorialTexts(const std::string& t, const std::string& d) override { title = t, description = d; }
    void StartTutorialHandSequence(const std::vector<Vector3>& positions, float) override {
        hands.push_back("chain " + std::to_string(positions.size()));
    }
    void StartTutorialClickHand(Vector3, float) override { hands.push_back("tap"); }
    void StartTutorialSwapHand(Vector3, Vector3, float) override { hands.push_back("swap"); }
    void ActivateBlockMask(CalvixBlockHandle block, bool on) override {
        // Erasing first keeps a block listed once however often it is switched on, so the size of
        // masked is the number of distinct blocks.
        masked.erase(std::remove(masked.begin(), masked.end(), block), masked.end());
        if (on)
            masked.push_back(block);
    }
};

// The cells whose blocks a finger can reach.
std::set<std::pair<int, int>> Touchable(const Board& b) {
    std::set<std::pair<int, int>> cells;
    for (CalvixBlockHandle block : b.board.GetInstantiatedBoardBlockItemList())
        if (const CalvixBlockState* s = b.board.Block(block); s && s->IsActivated)
            cells.insert({s->BlockGridPoint.X, s->BlockGridPoint.Y});
    return cells;
}
// Built from the grid's size, not from its blocks, so comparing Touchable with it also fails when
// a cell is empty.
std::set<std::pair<int, int>> Everything(const Board& b) {
    std::set<std::pair<int, int>> cells;
    for (int y = 0; y < b.board.GetRowCount(); ++y)
        for (int x = 0; x < b.board.GetColumnCount(); ++x)
            cells.insert({x, y});
    return cells;
}

// Game time in frames of 10 ms, as the scene's clock would run it.
void Advance(Board& b, double seconds) {
    // The small margin stops rounding in the summed t from adding a frame: 0.04 s is exactly four
    // updates.
    for (double t = 0.0; t < seconds - 1e-9; t += 0.01)
        b.tweens.Update(0.01, 0.01);
}

CalvixTutorialStepScriptableObject Step(std::initializer_list<VornGridPoint> cells) {
    CalvixTutorialStepScriptableObject step;
    for (VornGridPoint p : cells)
        step.tutorialBlocks.push_back({p, 1});
    return step;
}

// The tutorial board with the shipped steps, wired as the gameplay scene wires it: each step sets the chain's
// minimum, a merge begun during the tutorial advances it, a short chain shows the retry texts.
struct FirstPlay : ::testing::Test {
    Board b;
    TutorialServices services;
    TutorialPresenter presenter;
    // Takes the board, services and presenter by reference, so they are declared above it and
    // outlive it.
    CalvixGameplayTutorialController tutorial{b.board, b.generator, b.tweens, services, presenter};
    int completions = 0;
    std::vector<std::string> events;
    // Declared last, so the subscriptions are destroyed before the tutorial and the board whose
    // events they came from.
    std::vector<engine::Subscription> wiring;

    void SetUp() override {
        // No block here has tier 1, and the cell at (0, 0) starts as a 3. Finding a 1 there later
        // shows that the step set its own tiers.
        b.Load({{3, 4, 5, 6}, {4, 5, 6, 3}, {5, 6, 3, 4}, {6, 3, 4, 5}, {3, 4, 5, 6}});
        wiring.push_back(tutorial.OnTutorialStateStarted.Subscribe([this](TutorialStates s) {
            events.push_back("started " + std::to_string(static_cast<int>(s)));
            // The minimum equals the number of blocks released for each step: 2, then 6, then 5.
            // It is what turns a partial chain into a failure instead of a merge.
            b.board.SetCurrentMinDetectBlockCount(s == TutorialStates::First    ? 2
                                                  : s == TutorialStates::Second ? 6
                                                                                : 5);
        }));
        wiring.push_back(tutorial.OnTutorialStateCompleted.Subscribe([this](TutorialStates s) {
            events.push_back("completed " + std::to_string(static_cast<int>(s)));
        }));
        wiring.push_back(tutorial.OnTutorialCompleted.Subscribe([this] { ++completions; }));
        wiring.push_back(
            b.board.OnMergeBlockItemsStarted.Subscribe([this](int, const CalvixBlockList&, bool) {
                // Merges also start in ordinary play, so only those made while the tutorial runs
                // may move it on.
                if (tutorial.IsTutorialActive())
                    tutorial.ProcessToNextTutorialState();
            }));
        wiring.push_back(b.board.OnDetectBlockItemFailed.Subscribe([this] {
            if (tutorial.IsTutorialActive())
                tutorial.SetDetectBlockItemFailedUI();
        }));
        for (CalvixBlockHandle block : b.board.GetInstantiatedBoardBlockItemList())
            b.generator.StopBlock(block); // the tutorial board's blocks stay stopped after their drop-in
        // A fatal failure here ends SetUp and skips the test body, so no test goes on with a
        // tutorial that would not be shown.
        ASSERT_TRUE(tutorial.ShouldShowTutorial());
        tutorial.PrepareTutorial();
    }
    // Lifting the finger is what judges the chain. The merge or failure is raised within this
    // call, so tests can read the tutorial's state right after it, without advancing time.
    void Release(std::initializer_list<VornGridPoint> cells) {
        b.Drag(cells);
        b.board.StopDetectQuintaraItem();
    }
    std::set<std::pair<int, int>> Cells(std::initializer_list<VornGridPoint> cells) {
        std::set<std::pair<int, int>> set;
        for (VornGridPoint p : cells)
            set.insert({p.X, p.Y});
        return set;
    }
};

// Each Advance pair brackets a delay: the first stops two frames short of it and the second goes
// two frames past.
TEST_F(FirstPlay, ThreeStepsOnTheirOwnBlocksThenTheCompletionOnce) {
    EXPECT_TRUE(Touchable(b).empty());
    tutorial.ProcessToNextTutorialState(); // the game starts
    EXPECT_EQ(tutorial.CurrentTutorialState(), TutorialStates::First);
    Advance(b, 0.38);
    EXPECT_TRUE(events.empty()) << "the first step is built 0.4 s after the start";
    Advance(b, 0.04);
    EXPECT_EQ(events, std::vector<std::string>{"started 1"});
    EXPECT_EQ(Touchable(b), Cells({{0, 0}, {1, 0}}));
    EXPECT_EQ(b.TierAt(0, 0), 1);
    EXPECT_EQ(presenter.title, "Let's start!");
    EXPECT_TRUE(presenter.mask);
    EXPECT_EQ(presenter.masked.size(), 2u);
    // This is 0.74 s after the start, by which time the hand has been asked for once, over both
    // blocks.
    Advance(b, 0.32);
    EXPECT_EQ(presenter.hands, std::vector<std::string>{"chain 2"}) << "the hand follows the step's blocks";

    // One block is below the minimum of 2: the board reports a failure, the texts change and the
    // step stays open.
    Release({{0, 0}});
    EXPECT_EQ(presenter.title, "Oh no");
    EXPECT_EQ(presenter.description, "Try again");
    EXPECT_EQ(tutorial.CurrentTutorialState(), TutorialStates::First);

    Release({{0, 0}, {1, 0}});
    // The state moves on as soon as the merge begins, but the next step's blocks come about 1.0 s
    // later. In between, CurrentTutorialState already names a step that has not started.
    EXPECT_EQ(tutorial.CurrentTutorialState(), TutorialStates::Second);
    Advance(b, 0.98);
    EXPECT_EQ(events.back(), "completed 1");
    Advance(b, 0.04);
    EXPECT_EQ(events.back(), "started 2");
    // The merge used up the pair at (0, 0) and (1, 0), yet both cells are in play again: the step
    // fills its own cells.
    EXPECT_EQ(Touchable(b), Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}}));
    EXPECT_EQ(presenter.description, "Once you double them,\nyou can continue doubling");

    Release({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}});
    EXPECT_EQ(tutorial.CurrentTutorialState(), TutorialStates::Second)
        << "five are too few in the second step";
    Release({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}});
    Advance(b, 1.02);
    EXPECT_EQ(events.back(), "started 3");
    EXPECT_EQ(presenter.title, "Very nice!");

    // The chain zigzags between the two rows, so this step relies on diagonal neighbours counting
    // as connected.
    Release({{0, 1}, {1, 0}, {2, 1}, {3, 0}, {3, 1}});
    EXPECT_EQ(tutorial.CurrentTutorialState(), TutorialStates::Completed);
    EXPECT_EQ(events.back(), "completed 3");
    // The closing texts come about 0.8 s after the last merge, and the completion about 1.6 s
    // after those, 2.4 s in all.
    Advance(b, 0.78);
    EXPECT_NE(presenter.title, "Awesome!");
    Advance(b, 0.04);
    EXPECT_EQ(presenter.title, "Awesome!");
    EXPECT_EQ(presenter.description, "Let's play");
    EXPECT_TRUE(Touchable(b).empty()) << "the board is locked until the scene replaces it";
    Advance(b, 1.56);
    EXPECT_EQ(completions, 0);
    Advance(b, 0.04);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tutorial.IsTutorialActive());
    EXPECT_FALSE(presenter.mask);
    EXPECT_EQ(services.steps, (std::vector<int>{1, 2, 3}));

    // A late call (a game start or a merge after the last step) neither repeats the completion nor
    // raises the last step again.
    const std::size_t eventCount = events.size();
    tutorial.ProcessToNextTutorialState();
    // Longer than the 2.4 s a completion takes, so a second one set off by the late call would
    // show up.
    Advance(b, 3.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(events.size(), eventCount);
}

TEST_F(FirstPlay, AStepWithoutItsBlocksEndsTheTutorialInsteadOfLockingTheBoard) {
    // The list is cut after PrepareTutorial has run, so the gap is met only when the second step
    // is due.
    tutorial.tutorialStepScriptableObjects.resize(1);
    tutorial.ProcessToNextTutorialState();
    Advance(b, 0.42);
    Release({{0, 0}, {1, 0}});
    // The end comes on the same 1.0 s delay at which the second step would have been built.
    Advance(b, 1.02);
    EXPECT_EQ(completions, 1) << "the scene records the tutorial and replaces the board";
    EXPECT_FALSE(tutorial.IsTutorialActive());
    EXPECT_FALSE(presenter.mask);
}

TEST(TutorialLifetime, StepsStillPendingWhenTheControllerGoesAreNeverRun) {
    Board b;
    b.Load({{1, 2}, {3, 4}});
    TutorialServices services;
    TutorialPresenter presenter;
    // Held by pointer so that it can be destroyed while the board and its tweens live on.
    auto tutorial = std::make_unique<CalvixGameplayTutorialController>(b.board, b.generator, b.tweens,
                                                                       services, presenter);
    tutorial->tutorialStepScriptableObjects = {Step({{0, 0}})};
    tutorial->PrepareTutorial();
    tutorial->ProcessToNextTutorialState();
    tutorial.reset();
    // The first step was due at 0.4 s. A callback left in the tweens would now run on a destroyed
    // controller and record a step.
    Advance(b, 1.0);
    EXPECT_TRUE(services.steps.empty());
}

// The power-up slots with the tutorial, wired as the scene wires them: the ledger's prepare event runs
// the tutorial's check before the slot is armed, its use event ends the tutorial, and the block under
// the finger is the one the rules can reach.
struct PowerUpScene : ICalvixPowerUpScene {
    // Set in the fixture's SetUp. The methods below use it without a check, so it must be set
    // before any power-up is used.
    CalvixGameplayTutorialController* tutorial = nullptr;
    std::vector<std::pair<PowerUpTypes, bool>> used;
    // A constant amount means a use never empties the slot, so tests can tap the same power-up
    // again.
    int GetPowerUpAmount(PowerUpTypes) const override { return 1; }
    void UsePowerUp(PowerUpTypes type, bool fromTutorial) override {
        // The flag is recorded before the tutorial is completed, so the log keeps what the
        // power-up reported at the time of use.
        used.emplace_back(type, fromTutorial);
        tutorial->CompleteTutorial(type);
    }
    void ReleaseTutorialBlockItems() override {
        // The two calls together cover the whole board, the blocks the tutorial locked and the
        // ones it left in play.
        tutorial->ActivateNonTutorialBlockItems();
        tutorial->ActivateTutorialBlockItems();
    }
};

struct PowerUpTutorial : ::testing::Test {
    Board b;
    TutorialServices services;
    TutorialPresenter presenter;
    CalvixGameplayTutorialController tutorial{b.board, b.generator, b.tweens, services, presenter};
    PowerUpScene scene;
    InputGameplayController& input =
        engine::GameObject::Create("Input").AddComponent<InputGameplayController>();
    Vector3 finger;
    // The last member looks up the block under finger at the moment it is called, so moving finger
    // is enough to aim the next tap.
    CalvixPowerUpContext context{b.board,  b.generator, input,
                                 b.tweens, scene,       [this] { return b.board.DetectBlockItem(finger); }};
    CalvixHammerPowerUpController hammer{context};
    CalvixSwapPowerUpController swap{context};
    CalvixMagnetPowerUpController magnet{context};
    PowerUpSystemGameplayController slots{hammer, swap, magnet};

    void SetUp() override {
        scene.tutorial = &tutorial;
        // The power-ups are built after the tutorial, so it receives them here and not in its
        // constructor. It needs them to clear their tutorial flags when a tutorial ends without a
        // target.
        tutorial.SetPowerUps(&hammer, &swap, &magnet);
    }
    void Load(const std::vector<std::vector<int>>& topFirst) {
        b.Load(topFirst);
        slots.SetPowerUpSystemStatus(true);
    }
    // The unlock page closed: the hand on the button, then the player taps the button.
    void HandThenTap(PowerUpTypes type) {
        // Marking the slot first is what makes the later use report itself as part of the
        // tutorial; a plain Tap leaves that mark unset.
        slots.MakeTutorialActive(type);
        tutorial.PutHandOnPowerUp(type);
        Tap(type);
    }
    void Tap(PowerUpTypes type) {
        // The check comes before arming, so the board is already limited to the tutorial's blocks
        // when the power-up goes live. A tap on a slot that is already armed puts it away.
        tutorial.CheckPowerUpTutorial(type);
        type == PowerUpTypes::Type1   ? slots.UseType1PowerUp()
        : type == PowerUpTypes::Type2 ? slots.UseType2PowerUp()
                                      : slots.UseType3PowerUp();
    }
    void TapBlock(int x, int y) {
        // The position is set before the touch events because the power-ups read it while handling
        // them. The cell must hold a block, as the lookup is not checked for null.
        finger = b.board.Block(b.At(x, y))->Position;
        input.OnTouchDown.Invoke();
        input.OnTouchUp.Invoke();
    }
    BaseGameplayPowerUpController& Slot(PowerUpTypes type) {
        return type == PowerUpTypes::Type1   ? static_cast<BaseGameplayPowerUpController&>(hammer)
               : type == PowerUpTypes::Type2 ? static_cast<BaseGameplayPowerUpController&>(swap)
                                             : magnet;
    }
};

// One board with a tutorial and nothing else, for the board parts alone.
struct PartRig {
    Board b;
    TutorialServices services;
    TutorialPresenter presenter;
    CalvixGameplayTutorialController tutorial{b.board, b.generator, b.tweens, services, presenter};
};

TEST(PowerUpTutorialBoardParts, OnlyTheBlocksToPickCanBeTouchedAndTheHighestPairIsPrepared) {
    struct Case {
        const char* name;
        PowerUpTypes type;
        std::vector<std::vector<int>> board; // top row first
        std::set<std::pair<int, int>> touchable;
        // Empty for the magnet, whose tutorial changes no tier and only picks a block to tap.
        std::optional<std::pair<int, int>> madeHighest; // the cell that now holds the highest tier
        const char* hand;
    };
    // The hammer and swap cases set up a pair of 9s. Smashing the 4 at (2, 2) drops the new 9 onto
    // the old one; swapping the 9 at (0, 0) with the 2 at (1, 0) puts it beside the new 9 at (2,
    // 0).
    const std::vector<Case> cases = {
        {"hammer: the 5 above the 4 above the only 9 becomes a 9",
         PowerUpTypes::Type1,
         {{1, 2, 5}, {2, 1, 4}, {1, 2, 9}, {2, 1, 3}},
         {{2, 2}},
         std::pair{2, 3},
         "tap"},
        {"hammer: a 9 in the top row takes the two below it",
         PowerUpTypes::Type1,
         {{9, 2, 1}, {4, 1, 2}, {5, 2, 1}},
         {{0, 1}},
         std::pair{0, 0},
         "tap"},
        {"swap: the only 9 beside a 2 and a 5, the 5 becomes a 9",
         PowerUpTypes::Type2,
         {{1, 3, 4}, {2, 1, 3}, {9, 2, 5}},
         {{0, 0}, {1, 0}},
         std::pair{2, 0},
         "swap"},
        {"magnet: five 4s seen after five 3s, the 4 in column 1 of the lowest row with a 4",
         PowerUpTypes::Type3,
         {{4, 5, 6, 7}, {4, 3, 4, 2}, {2, 4, 3, 4}, {3, 3, 3, 1}},
         {{1, 1}},
         std::nullopt,
         "tap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so hands and stored completions start empty.
        PartRig rig;
        rig.b.Load(c.board);
        rig.tutorial.PutHandOnPowerUp(c.type);
        EXPECT_TRUE(Touchable(rig.b).empty()) << "the hand on the button: no block can be touched";
        rig.tutorial.CheckPowerUpTutorial(c.type);
        EXPECT_TRUE(rig.tutorial.PowerUpTutorialIsRunning());
        EXPECT_EQ(Touchable(rig.b), c.touchable);
        if (c.madeHighest) {
            EXPECT_EQ(rig.b.TierAt(c.madeHighest->first, c.madeHighest->second), 9);
        }
        // The first tap is the hand on the button, the second entry the hand on the board.
        EXPECT_EQ(rig.presenter.hands, (std::vector<std::string>{"tap", c.hand}));
        EXPECT_TRUE(rig.presenter.mask);
        // Completion is written when the tutorial starts on the board, before the power-up is
        // used.
        EXPECT_EQ(rig.services.stored, std::vector<PowerUpTypes>{c.type});
    }
}

TEST_F(PowerUpTutorial, TheHammerTutorialEndsWithTheUseAndIsStoredOnce) {
    Load({{1, 2, 5}, {2, 1, 4}, {1, 2, 9}, {2, 1, 3}});
    HandThenTap(PowerUpTypes::Type1);
    ASSERT_TRUE(hammer.IsActive());
    // This block is locked by the tutorial, so the lookup finds nothing to smash.
    TapBlock(0, 0);
    EXPECT_TRUE(hammer.IsActive()) << "a tap beside the block to smash leaves the hammer armed";
    TapBlock(2, 2);
    EXPECT_EQ(scene.used, (std::vector<std::pair<PowerUpTypes, bool>>{{PowerUpTypes::Type1, true}}));
    EXPECT_FALSE(tutorial.IsTutorialActive() || tutorial.PowerUpTutorialIsRunning());
    EXPECT_FALSE(hammer.IsTutorialActive());
    b.Play();
    // With the 4 at (2, 2) gone, the new 9 falls from row 3 to row 2 and rests on the one in row
    // 1.
    EXPECT_EQ(b.TierAt(2, 1), 9);
    EXPECT_EQ(b.TierAt(2, 2), 9) << "the new 9 fell onto the old one";
    EXPECT_EQ(Touchable(b), Everything(b));
    EXPECT_FALSE(presenter.mask);
    EXPECT_TRUE(presenter.masked.empty());

    // Later uses run no tutorial and store nothing more.
    Tap(PowerUpTypes::Type1);
    // The same cell that was refused during the tutorial can be smashed now.
    TapBlock(0, 0);
    b.Play();
    EXPECT_EQ(scene.used.back(), std::pair(PowerUpTypes::Type1, false));
    EXPECT_EQ(services.stored, std::vector<PowerUpTypes>{PowerUpTypes::Type1});
}

// The hammer needs three blocks in a column and the swap three in a row, which these boards lack.
// The third case fails earlier, at the button.
TEST_F(PowerUpTutorial, ATutorialWithoutATargetEndsAndLeavesThePowerUpAnOrdinaryOne) {
    struct Case {
        const char* name;
        PowerUpTypes type;
        std::vector<std::vector<int>> board;
        bool hasButton;
    };
    const std::vector<Case> cases = {
        {"hammer on two rows", PowerUpTypes::Type1, {{9, 1, 2}, {3, 4, 5}}, true},
        {"swap without three in a line", PowerUpTypes::Type2, {{9, 1}, {3, 4}}, true},
        {"no button for the hand", PowerUpTypes::Type3, {{9, 1, 2}, {3, 4, 5}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PartRig rig;
        rig.b.Load(c.board);
        rig.services.hasButtons = c.hasButton;
        PowerUpScene sceneOfRig;
        sceneOfRig.tutorial = &rig.tutorial;
        // The rig has no input of its own and borrows the fixture's. No block is tapped here, so
        // the lookup returns an empty handle.
        CalvixPowerUpContext ctx{rig.b.board,  rig.b.generator, input,
                                 rig.b.tweens, sceneOfRig,      [] {
                                     return CalvixBlockHandle{}; }};
        CalvixHammerPowerUpController h{ctx};
        CalvixSwapPowerUpController s{ctx};
        CalvixMagnetPowerUpController m{ctx};
        PowerUpSystemGameplayController rigSlots{h, s, m};
        rig.tutorial.SetPowerUps(&h, &s, &m);
        rigSlots.MakeTutorialActive(c.type);
        rig.tutorial.PutHandOnPowerUp(c.type);
        if (c.hasButton) // without a button the tutorial is already over before any tap
            rig.tutorial.CheckPowerUpTutorial(c.type);
        EXPECT_FALSE(rig.tutorial.IsTutorialActive());
        EXPECT_FALSE(rig.tutorial.PowerUpTutorialIsRunning());
        EXPECT_EQ(Touchable(rig.b), Everything(rig.b)) << "no input is left locked";
        EXPECT_FALSE(rig.presenter.mask);
        EXPECT_FALSE(h.IsTutorialActive() || s.IsTutorialActive() || m.IsTutorialActive())
            << "the power-up is put away and paid for as usual";
        // At least one, because ending the tutorial may hide the blackout more than once.
        EXPECT_GE(rig.services.blackoutsHidden, 1);
    }
}

TEST_F(PowerUpTutorial, SwitchedOffTheFirstTapStoresAllThreeOnceAndNothingRuns) {
    services.powerUpAB = 0;
    Load({{1, 2, 5}, {2, 1, 4}, {1, 2, 9}, {2, 1, 3}});
    // The tapped type is the second, yet the expected list starts with the first: one tap writes
    // all three in their own order, and the later tap on the first adds nothing.
    Tap(PowerUpTypes::Type2);
    EXPECT_FALSE(tutorial.PowerUpTutorialIsRunning());
    EXPECT_EQ(Touchable(b), Everything(b));
    Tap(PowerUpTypes::Type2); // put away
    Tap(PowerUpTypes::Type1);
    EXPECT_EQ(services.stored,
              (std::vector<PowerUpTypes>{PowerUpTypes::Type1, PowerUpTypes::Type2, PowerUpTypes::Type3}));
}

TEST_F(PowerUpTutorial, AfterTheMagnetTutorialTheSwapTutorialStillRuns) {
    Load({{4, 5, 6, 7}, {4, 3, 4, 2}, {2, 4, 3, 4}, {3, 3, 3, 1}});
    HandThenTap(PowerUpTypes::Type3);
    // The magnet's target: of the lowest row holding a 4, the 4 in column 1.
    TapBlock(1, 1);
    b.Play();
    ASSERT_FALSE(tutorial.IsTutorialActive());
    Tap(PowerUpTypes::Type3);
    EXPECT_FALSE(tutorial.PowerUpTutorialIsRunning()) << "the magnet's tutorial runs once";
    // Puts the armed magnet away, so the swap is tapped with no other power-up active.
    Tap(PowerUpTypes::Type3);
    // No hand was put on the swap's button beforehand; the tap's own check starts the tutorial, as
    // only the magnet's is stored.
    Tap(PowerUpTypes::Type2);
    EXPECT_TRUE(tutorial.PowerUpTutorialIsRunning());
}
} // namespace
