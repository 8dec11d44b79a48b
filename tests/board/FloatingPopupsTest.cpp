/*
 * Runs the real board's popups, feedback label and effect pools on the manual clock and checks
 * them at chosen moments of their animations. A test spawns a popup, fills in its text, starts its
 * show and then runs frames up to an absolute time, where scale, colour, callbacks or drawing
 * order are compared. Popups come from pools, so several tests also check what a return must
 * restore: positions, drawing order and the counts of what is out.
 */
#include "BoardScreen.h"

#include "board/CalvixBoardViews.h"
#include "board/CalvixFloatingPopups.h"
#include "board/CalvixGameplayBoard.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer2D.h"

#include "framework/ui/Look.h"

#include <gtest/gtest.h>

using namespace boardtest;
namespace Ui = ::Assets::Scripts::Ui;

namespace {
struct FloatingPopups : BoardScreen {
    void SetUp() override {
        BoardScreen::SetUp();
        // A fixed seed makes whatever draws from the runtime's generator repeat from run to run.
        screen.runtime.GetRandom().InitState(3);
    }
    CalvixFloatingPopupsView& Popups() { return board->FloatingPopups(); }
};

// The moments to check are added up from the variant's own durations, so changed timings move the
// checks along with them. The extra 0.04 s is a little over two frames of 1/60 s, enough to be
// past the end of a phase.
TEST_F(FloatingPopups, EachScoreVariantFadesInWithItsScaleHoldsAndFadesOutThenCallsBackOnce) {
    struct Case {
        const char* name;
        // Pointers to members let one loop body start the three shows and read the timings that
        // belong to each.
        engine::Sequence (CalvixScorePopupController::*show)(std::function<void()>);
        CalvixScorePopupController::Variant CalvixScorePopupController::*variant;
    };
    const Case cases[] = {
        {"V1", &CalvixScorePopupController::StartShowScoreV1Sequence, &CalvixScorePopupController::V1},
        {"V2", &CalvixScorePopupController::StartShowScoreV2Sequence, &CalvixScorePopupController::V2},
        {"V3", &CalvixScorePopupController::StartShowScoreV3Sequence, &CalvixScorePopupController::V3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalvixScorePopupController* popup = Popups().SpawnScorePopup({1.0f, 2.0f});
        ASSERT_NE(popup, nullptr);
        const CalvixScorePopupController::Variant v = popup->*c.variant;
        popup->InitializePopup(12, 3);
        EXPECT_EQ(popup->_scoreText->Text, "+12");
        int completed = 0;
        const double start = now;
        engine::Sequence show = (popup->*c.show)([&] { ++completed; });
        // Starting again during a show returns a live sequence but must drop the new callback. Had
        // it run, the count would end above the 1 expected below.
        EXPECT_EQ((popup->*c.show)([&] { completed += 10; }).IsAlive(), true) << "a running show is kept";
        // Checked before any frame has run: the start itself must hide the popup, or it would
        // flash at full size during the delay.
        EXPECT_FLOAT_EQ(popup->GetTransform().LocalScale().x, 0.0f);
        EXPECT_FLOAT_EQ(popup->_scoreText->TextColor.a, 0.0f);
        Until(start + v.StartDelay + v.ScaleUpDuration + 0.04);
        EXPECT_NEAR(popup->GetTransform().LocalScale().x, 1.0f, 1e-3f);
        EXPECT_NEAR(popup->_scoreText->TextColor.a, 1.0f, 1e-3f);
        Until(start + v.StartDelay + v.ScaleUpDuration + v.AfterScaleUpInterval + v.FadeOutDuration + 0.04);
        EXPECT_NEAR(popup->_scoreText->TextColor.a, 0.0f, 1e-3f);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(popup->IsShowing());
        Popups().DespawnScorePopup(*popup);
    }
    CalvixScorePopupController* single = Popups().SpawnScorePopup({});
    single->InitializePopup(7, 1);
    EXPECT_EQ(single->_scoreText->Text, "7") << "a single block's points have no plus";
}

// Texts go up with the count from 2 to 5 and stay at the highest beyond that; 1 and 0 have none.
// One popup is used for the whole series, so each call has to replace what the previous count
// left.
TEST_F(FloatingPopups, ReactionAndComboTextsFollowTheirCounts) {
    CalvixReactionPopupController* reaction = Popups().SpawnReactionPopup({});
    struct Case {
        int count;
        const char* text;
    };
    // The counts without a text come last, so the check after the loop sees whether sprites from
    // the earlier counts were cleared.
    for (const Case& c : {Case{2, "GOOD!"}, Case{3, "GREAT!"}, Case{4, "EXCELLENT!"}, Case{5, "AMAZING!"},
                          Case{6, "AMAZING!"}, Case{1, ""}, Case{0, ""}}) {
        reaction->InitializePopup(c.count);
        EXPECT_EQ(reaction->_matchReactionText->Text, c.text) << "count " << c.count;
    }
    EXPECT_FALSE(reaction->_matchReactionBackground1->SpriteShape.has_value())
        << "count 1 clears the sprites";
    reaction->InitializePopup(3);
    EXPECT_EQ(reaction->_matchReactionBackground2->SpriteShape->name, "reaction-great");

    CalvixComboPopupController* combo = Popups().SpawnComboPopup({});
    // Copied before any count is set. It is the reference for the 0.3 shift to the left that the
    // two-digit 12 needs, and for the return to the pool at the end.
    const Vector3 x = combo->_letterXTextParent->LocalPosition();
    combo->SetComboCountText(12);
    EXPECT_NEAR(combo->_letterXTextParent->LocalPosition().x, x.x - 0.3f, 1e-5f);
    EXPECT_TRUE(combo->_comboCountTextParent->GetGameObject().ActiveSelf());
    EXPECT_NEAR(combo->_comboTextParent->LocalPosition().y, -0.271f, 1e-5f);
    for (engine::TextRenderer* label : combo->_comboCountTexts)
        EXPECT_EQ(label->Text, "12");
    // With a count of 1 the "x" and the number are hidden, and the combo word moves from -0.271
    // back to the middle height.
    combo->SetComboCountText(1);
    EXPECT_FALSE(combo->_letterXTextParent->GetGameObject().ActiveSelf());
    EXPECT_FALSE(combo->_comboCountTextParent->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(combo->_comboTextParent->LocalPosition().y, 0.0f);

    // Back in the pool it is as made: the "x" in its place.
    Popups().DespawnComboPopup(*combo);
    EXPECT_EQ(combo->_letterXTextParent->LocalPosition(), x);
}

// Each spawn takes the next drawing step, whatever the kind of popup, so the four get 0 to 3 and
// the counter stands at 4. Returning one popup must not lower it, since a later spawn could then
// share a step with one still out. It goes back to 0 when the level's end returns them all.
TEST_F(FloatingPopups, EachNewPopupDrawsOverTheLastAndTheLevelsEndTakesThemAllBack) {
    board->PrepareNewGame();
    board->StartGame();
    Until(1.5);
    CalvixScorePopupController* score = Popups().SpawnScorePopup({-1.5f, 1.0f});
    CalvixReactionPopupController* reaction = Popups().SpawnReactionPopup({1.0f, -1.0f});
    CalvixComboPopupController* combo = Popups().SpawnComboPopup({0.5f, 3.0f});
    CalvixBestScorePopupController* best = Popups().SpawnBestScorePopup({3.0f, 3.0f});
    ASSERT_TRUE(score && reaction && combo && best);
    EXPECT_EQ(score->SortingOrder(), 0);
    EXPECT_EQ(reaction->SortingOrder(), 1);
    EXPECT_EQ(combo->SortingOrder(), 2);
    EXPECT_EQ(best->SortingOrder(), 3);
    EXPECT_EQ(best->GetTransform().Position(), (Vector3{0.0f, 0.9f, 0.0f}))
        << "in the middle, wherever asked";
    EXPECT_GT(reaction->_matchReactionText->SortingOrder(), score->_scoreText->SortingOrder());
    // Spawned so that a particle is out as well when the level ends and the particle count is
    // checked.
    ASSERT_NE(Popups().SpawnBestScorePopupParticle({0.0f, 0.9f}), nullptr);

    score->InitializePopup(48, 4);
    score->StartShowScoreV3Sequence(nullptr);
    reaction->InitializePopup(4);
    reaction->StartShowReactionV2Sequence(nullptr);
    combo->SetComboCountText(9);
    combo->StartShowPopupSequence(nullptr);
    best->StartShowPopupSequence(nullptr);
    Until(now + 0.45);
    screen.Save(screen.Draw(), "board-floating-popups");

    // A popup going back alone leaves the step while others are out.
    Popups().DespawnScorePopup(*score);
    EXPECT_EQ(Popups()._matchPopupIncreaseSortingOrderAmount, 4);
    // Shows are still being followed through their old pointers after this: pooled popups are
    // returned, not deleted, so reading them remains valid.
    board->DestroyLevel();
    EXPECT_EQ(Popups().SpawnedPopupCount(), 0u);
    EXPECT_EQ(Popups().SpawnedParticleCount(), 0u);
    EXPECT_EQ(Popups()._matchPopupIncreaseSortingOrderAmount, 0);
    EXPECT_FALSE(reaction->IsShowing());
    CalvixReactionPopupController* again = Popups().SpawnReactionPopup({});
    EXPECT_EQ(again->SortingOrder(), 0) << "a returned popup has its own order back";
}

// Both containers are moved to (3, -2) first, so that the preparation has something to undo. The
// grid must be back at once; the blocks are compared after frames have run.
TEST_F(FloatingPopups, APreparationPutsTheBlockAndGridContainersBackAtTheOrigin) {
    board->PrepareNewGame();
    board->Generator().PrepareBlockContainerPosition({3.0f, -2.0f, 0.0f});
    board->Generator().PrepareGridContainerPosition({3.0f, -2.0f, 0.0f});
    EXPECT_EQ(board->Grid().GetTransform().Position(), (Vector3{3.0f, -2.0f, 0.0f}));
    board->Generator().PrepareLevelByDestroy(6, 7, 5, {1, 1, 1}, {0.67f, 0.67f, 0.67f});
    EXPECT_EQ(board->Grid().GetTransform().Position(), Vector3::Zero());
    Until(2.0);
    // Compares the view's world position with the block's target, so an offset left over from a
    // container would show here.
    for (CalvixBlockHandle block : *board->Generator().GetInstantiatedBlockList())
        EXPECT_LT((board->View().ViewOf(block)->GetTransform().Position() -
                   board->Board().Block(block)->TargetPosition)
                      .Magnitude(),
                  1e-4f)
            << "every block stands on its cell";
}

// The first show runs on game time, the second with the time scale at 0 and its last argument
// true, which keeps it moving while paused. The test's own clock counts frames and goes on in both
// cases.
TEST_F(FloatingPopups, TheFeedbackLabelRisesAndFadesInColourOrWithAScrollingFace) {
    CalvixBoardViews views = BuildBoardViews(*board, services);
    ComboRankFeedbackTextController& feedback = *views.FeedbackText;
    Until(0.05);
    ASSERT_NE(feedback.Material(), nullptr) << "its own face copy from the start";
    EXPECT_FALSE(feedback.IsShown());

    feedback.ShowComboRankFeedbackTextWithColor("Nice!", {0.0f, 200.0f, 0.0f}, Ui::Palette::Gold, 150.0f,
                                                false);
    const double start = now;
    engine::Transform& label = feedback._comboRankFeedbackText->GetTransform();
    EXPECT_TRUE(feedback.IsShown());
    EXPECT_FLOAT_EQ(label.LocalScale().x, 0.0f);
    // Read after the show has placed the label, so the rise of 150 is measured from where it
    // starts. The rise is complete by 1.4 s and the label gone by 1.6 s.
    const float startY = label.LocalPosition().y;
    Until(start + 1.4);
    EXPECT_NEAR(label.LocalPosition().y - startY, 150.0f, 0.5f);
    EXPECT_FALSE(feedback.Material()->FaceTexture.has_value());
    Until(start + 1.6);
    EXPECT_FALSE(feedback.IsShown());

    // Time-independent with the game paused, and a rainbow face that moves across the letters.
    screen.runtime.GetTime().SetTimeScale(0.0f);
    feedback.ShowComboRankFeedbackTextWithAnimatedTexture("Combo!", {}, feedback.RainbowTexture(),
                                                          {1.0f, 1.0f}, {0.5f, 0.0f}, 100.0f, true);
    Until(now + 0.2);
    // The moving face is carried by colour tags inside the text, so two moments 0.3 s apart must
    // give different strings.
    const std::string first = feedback._comboRankFeedbackText->Text();
    EXPECT_NE(first.find("<color=#"), std::string::npos);
    Until(now + 0.3);
    EXPECT_NE(feedback._comboRankFeedbackText->Text(), first) << "the face scrolls";
    EXPECT_GT(label.LocalScale().x, 0.99f) << "it plays while the game is paused";
    screen.Save(screen.Draw(), "board-feedback-label");
    screen.runtime.GetTime().SetTimeScale(1.0f);
}

// The pools are checked before a single frame runs: building the views must already have parked
// the listed number of effects, with none spawned. The warming-up flag is still set at that point
// and has to clear within the next 0.1 s of frames.
TEST_F(FloatingPopups, TheWarmUpLeavesEveryEffectPoolReadyAndNothingOut) {
    CalvixBoardViews views = BuildBoardViews(*board, services);
    GameplayPoolController& pools = *views.Pools;
    // Read through the class because the count is shared by all controllers, so one left over from
    // elsewhere would show up here.
    EXPECT_EQ(GameplayPoolController::ActiveLaserCount, 0);
    struct Case {
        GameplayPoolController::Kind kind;
        std::size_t ready;
    };
    for (const Case& c :
         {Case{GameplayPoolController::GreenExplodeParticle, 20},
          Case{GameplayPoolController::BloodParticle, 20}, Case{GameplayPoolController::MergeParticle, 5},
          Case{GameplayPoolController::ConfettiParticleFinish, 2},
          Case{GameplayPoolController::HammerHitParticle, 5},
          Case{GameplayPoolController::CollectGoldItemPiggyBank, 5}}) {
        ASSERT_NE(pools.Pool(c.kind), nullptr);
        EXPECT_EQ(pools.Pool(c.kind)->ParkedCount(), c.ready) << c.kind;
        EXPECT_EQ(pools.Pool(c.kind)->SpawnedCount(), 0u);
    }
    EXPECT_TRUE(pools.IsWarmingUp());
    Until(0.1);
    EXPECT_FALSE(pools.IsWarmingUp());
}
} // namespace
