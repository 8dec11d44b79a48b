/*
 * Exercises the on-screen side of a block, first alone and then through a board view. The first
 * tests prepare one block from the template, start its sequences and step a private tween manager
 * by hand, so callbacks and scales can be checked at chosen moments. The last test connects a view
 * to a whole board and follows a hint from the idle wait to its end. Time passes only when a test
 * asks for it, which makes the timings repeatable.
 */
#include "BoardFixture.h"

#include "board/CalvixGameplayBlockController.h"
#include "board/CalvixGameplayBoardView.h"
#include "board/NumberUtils.h"

#include "engine/world/Physics2D.h"
#include "engine/world/Renderer2D.h"

#include <gtest/gtest.h>

using namespace boardtest;

namespace {
// Holds one prepared block, with the runtime and tween manager it needs. The clock counts the time
// fed to the tweens, so a callback can note when it fired.
struct BlockView : ::testing::Test {
    engine::Runtime runtime;
    engine::TweenManager tweens;
    CalvixGameplayBlockController* block = nullptr;
    float clock = 0.0f;

    void SetUp() override {
        block = CalvixGameplayBlockController::MakeTemplate().InstantiateAs<CalvixGameplayBlockController>();
        block->SetTweens(&tweens);
        // The crown and the mask are switched on before PrepareBlock, so the first test can show
        // that preparing a block clears what an earlier use left behind.
        block->ShowMaxReachTierUI();
        block->ActivateMask(true);
        block->PrepareBlock({CalvixBlockTypes::Standard,
                             14,
                             NumberUtils::ConvertTierToNumber(14),
                             {10, 20, 30, 255},
                             {1, 1, 1, 255},
                             {2, 3},
                             {4, 5, 0}});
    }
    void Run(float seconds, float step = 0.01f) {
        // The small slack stops accumulated float error from adding one step too many. The clock
        // moves before the tweens do, so a callback reads the time at the end of its step.
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            clock += step;
            tweens.Update(step, step);
        }
    }
};

TEST_F(BlockView, APreparedBlockShowsItsNumberButCannotBeTouched) {
    // Tier 14 fits two to the power of 14, 16384, which the label shortens to 16K.
    EXPECT_EQ(block->_numberText->Text, "16K");
    EXPECT_FALSE(block->IsCrowned());
    EXPECT_FALSE(block->_maskObject->ActiveSelf());
    EXPECT_FALSE(block->IsColliderEnabled());
    EXPECT_EQ(block->GetGameObject().Layer(), CalvixGameplayBlockController::BlockInactiveLayer);
    EXPECT_EQ(block->_content->LocalScale(), Vector3::One());
    EXPECT_EQ(block->_lineRenderer->SortingOrder(), 3);
    EXPECT_EQ(block->_glowSprite->SortingOrder(), 4);
    EXPECT_EQ(block->_outlineSprite->SortingOrder(), 4);
    EXPECT_EQ(block->_blockSprite->SortingOrder(), 5);
    EXPECT_EQ(block->_crownSprite->SortingOrder(), 7);
    EXPECT_EQ(block->_numberText->SortingOrder(), 10);
    // The mask selects layer 7. The same probe at the origin misses now and hits after
    // ReleaseBlock, so it is the release that makes the block touchable.
    EXPECT_FALSE(engine::Physics2D::OverlapPoint(runtime, {0, 0}, 1u << 7));

    block->ReleaseBlock();
    EXPECT_TRUE(block->IsActivated);
    EXPECT_EQ(block->GetGameObject().Layer(), CalvixGameplayBlockController::BlockActiveLayer);
    EXPECT_TRUE(engine::Physics2D::OverlapPoint(runtime, {0, 0}, 1u << 7));
    block->StopBlock();
    // Stopping twice in a row must leave the same state as stopping once.
    block->StopBlock();
    EXPECT_FALSE(block->IsColliderEnabled());
    EXPECT_EQ(block->GetGameObject().Layer(), CalvixGameplayBlockController::BlockActiveLayer)
        << "stopping keeps the layer";
    block->DestroyBlock();
    block->ReleaseBlock();
    EXPECT_TRUE(block->IsDestroyed);
}

TEST_F(BlockView, ASecondDetectCompletesTheFirst) {
    int completed = 0;
    block->StartDetectBlockItemSequence(0.0f, [&] { ++completed; });
    Run(0.1f);
    block->StartDetectBlockItemSequence(0.0f, [&] { ++completed; });
    // The first callback has run although no time has passed since the second start: starting
    // again finishes the running sequence at once instead of dropping its callback.
    EXPECT_EQ(completed, 1);
    Run(0.4f);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(block->_content->LocalScale(), Vector3::One());
}

TEST_F(BlockView, TierUpChangesTheNumberWhileHidden) {
    float half = -1.0f, done = -1.0f;
    engine::Sequence first = block->StartTierUpBlockItemSequence(
        0.0f, [&] { half = clock; }, [&] { done = clock; });
    // A repeated request returns the running sequence, and its null callbacks do not replace the
    // first ones, since both times are still recorded below.
    EXPECT_EQ(block->StartTierUpBlockItemSequence(0.0f, nullptr, nullptr), first) << "one tier-up at a time";
    Run(0.4f);
    // The tolerance is one 0.01 s step plus rounding. The content is hidden at 0.4 s, after the
    // halfway callback at 0.32 s, and is visible again by 0.51 s.
    EXPECT_NEAR(half, 0.32f, 0.011f);
    EXPECT_FALSE(block->_content->GetGameObject().ActiveSelf());
    Run(0.11f);
    EXPECT_TRUE(block->_content->GetGameObject().ActiveSelf());
    Run(0.4f);
    EXPECT_NEAR(done, 0.82f, 0.011f);
    EXPECT_EQ(block->_content->LocalScale(), Vector3::One());
}

TEST_F(BlockView, PreviousLastOnlyUnderTheNewAnimations) {
    bool called = false;
    block->StartPreviousLastBlockItemSequence(0.0f, [&] { called = true; });
    Run(0.5f);
    // With the classic animations the call plays nothing and drops its callback, so a caller must
    // not wait for it in that mode.
    EXPECT_FALSE(called);
    block->SetNewGameplayAnimations(true);
    block->StartPreviousLastBlockItemSequence(0.0f, [&] { called = true; });
    Run(0.5f);
    EXPECT_TRUE(called);
    EXPECT_NEAR(block->_content->LocalScale().x, 1.05f, 1e-5f);
}

TEST(BoardView, HintFlashLastsThreePointThreeSecondsAndEndsWhereItStarted) {
    Board b;
    CalvixGameplayBoardView& view =
        engine::GameObject::Create("View").AddComponent<CalvixGameplayBoardView>();
    engine::GameObject& container = engine::GameObject::Create("Blocks");
    view.Setup(b.generator.Blocks(), b.tweens, CalvixGameplayBlockController::MakeTemplate(), container,
               CellScale);
    // Both presenters are set before Load, so that the view is already listening when the blocks
    // are created and ViewOf can find them.
    b.generator.SetPresenter(&view);
    b.board.SetPresenter(&view);
    b.Load({{1, 1, 2}, {3, 4, 5}});
    b.board.StartHintCycleRoutine();
    const auto hints = b.board.FindHints();
    ASSERT_TRUE(hints && hints->size() == 1);
    CalvixGameplayBlockController* hinted = view.ViewOf((*hints)[0].MatchBlockItemsList[0]);
    const engine::Color colour = hinted->_blockSprite->GetColor();

    float clock = 0.0f;
    float started = -1.0f;
    auto run = [&](float seconds) {
        // Tweens and board advance by the same 0.01 s. The start is noted on the first step at
        // which the hint reports itself running.
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) {
            clock += 0.01f;
            b.tweens.Update(0.01, 0.01);
            b.board.Update(0.01f);
            if (started < 0 && b.board.IsShowHintSequenceRunning())
                started = clock;
        }
    };
    run(15.2f);
    EXPECT_NEAR(started, 15.0f, 0.02f);
    run(0.3f);
    EXPECT_NE(hinted->_blockSprite->GetColor(), colour);
    run(2.7f);
    // The clock stands at 18.2 s here, 3.2 s into the hint, and at 18.4 s after the next run, so
    // the two checks enclose the expected 3.3 s.
    EXPECT_TRUE(b.board.IsShowHintSequenceRunning());
    run(0.2f);
    EXPECT_FALSE(b.board.IsShowHintSequenceRunning()) << "3.3 s after it began";
    EXPECT_EQ(hinted->_blockSprite->GetColor(), colour);
    EXPECT_EQ(hinted->GetTransform().LocalScale(), CellScale);
}
} // namespace
