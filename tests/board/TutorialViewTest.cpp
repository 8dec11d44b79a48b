#include "BoardScreen.h"

#include "board/CalvixBoardViews.h"
#include "board/CalvixGameplayBoard.h"
#include "board/CalvixGameplayTutorialController.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer2D.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace boardtest;

namespace {
struct Services : ICalvixTutorialServices {
    std::vector<int> steps;
    void SendTutorialStepEvent(int step) override { steps.push_back(step); }
};

// Brightness of what is drawn at a world point.
int Brightness(const engine::Bitmap& image, const engine::Camera& camera, Vector3 world) {
    const Vector3 p = camera.WorldToScreenPoint(world);
    const Color32 c = image.AtScreen(p.x, p.y);
    return c.r + c.g + c.b;
}

// The gameplay screen of a phone with the real board, its tutorial view and the tutorial controller wired
// as the scene wires them: each step sets the chain minimum, each merge start moves the tutorial on.
struct TutorialScreen : BoardScreen {
    Services tutorialServices;
    CalvixBoardViews views;
    std::unique_ptr<CalvixGameplayTutorialController> tutorial;

    void SetUp() override {
        BoardScreen::SetUp();
        views = BuildBoardViews(*board, services);
        screen.runtime.GetRandom().InitState(11);
        tutorial = std::make_unique<CalvixGameplayTutorialController>(
            board->Board(), board->Generator(), board->Tweens(), tutorialServices, *views.Tutorial);
        tutorial->OnTutorialStateStarted.Add([this](TutorialStates state) {
            board->Board().SetCurrentMinDetectBlockCount(state == TutorialStates::First    ? 2
                                                         : state == TutorialStates::Second ? 6
                                                                                           : 5);
        });
        board->Board().OnMergeBlockItemsStarted.Add([this](int, const CalvixBlockList&, bool) {
            if (tutorial->IsTutorialActive())
                tutorial->ProcessToNextTutorialState();
        });
        board->Board().OnDetectBlockItemFailed.Add([this] {
            if (tutorial->IsTutorialActive())
                tutorial->SetDetectBlockItemFailedUI();
        });
    }

    // The finger drags along the blocks and lifts.
    void Drag(const CalvixBlockList& chain) {
        board->Board().SetIsBlockDetectActiveStatus(true);
        for (CalvixBlockHandle block : chain)
            board->Board().OnDetectQuintaraItem(PositionOf(block));
        board->Board().StopDetectQuintaraItem();
    }
    bool IsLifted(CalvixBlockHandle block) const {
        return board->View().ViewOf(block)->_blockSprite->SortingLayerName() ==
               CalvixGameplayTutorialView::LiftedLayer;
    }
    CalvixBlockHandle AnyBlockNotIn(const CalvixBlockList& list) const {
        for (CalvixBlockHandle block : board->Board().GetInstantiatedBoardBlockItemList())
            if (std::find(list.begin(), list.end(), block) == list.end())
                return block;
        return {};
    }
};

TEST_F(TutorialScreen, EachStepShowsItsPanelHandAndLiftedBlocksOverTheVeil) {
    CalvixGameplayTutorialView& view = *views.Tutorial;
    board->PrepareTutorialGame();
    board->StartGame();
    tutorial->PrepareTutorial();
    tutorial->ProcessToNextTutorialState();
    EXPECT_FALSE(view.IsPanelShown());
    EXPECT_FALSE(view.IsMaskShown());

    // Step 0 is built at 0.4 s; its panel fades in from 0.55 s to 0.8 s, the description after it. The
    // lights closing on the step's blocks do not lighten the rest of the board while they are large.
    Until(0.5);
    const CalvixBlockHandle far = board->Board().InstantiatedBoardBlockItemArray().Get(4, 3);
    ASSERT_TRUE(far);
    const int closing = Brightness(screen.Draw(), *camera, PositionOf(far));
    EXPECT_TRUE(view.IsPanelShown());
    EXPECT_EQ(view.Title(), "Let's start!");
    EXPECT_FLOAT_EQ(view.PanelAlpha(), 0.0f);
    Until(0.675);
    EXPECT_NEAR(view.PanelAlpha(), 0.5f, 0.08f);
    Until(0.81);
    EXPECT_FLOAT_EQ(view.PanelAlpha(), 1.0f);
    EXPECT_LT(view.DescriptionAlpha(), 0.1f);

    // The hand shows at 1.2 s on the first block, travels the pair in 1.5 s, hides 0.1 s later.
    const CalvixBlockList step = tutorial->TutorialBlockItems();
    ASSERT_EQ(step.size(), 2u);
    Until(1.18);
    EXPECT_FALSE(view.IsHandShown());
    Until(1.22);
    EXPECT_TRUE(view.IsHandShown());
    EXPECT_LT((view.HandWorldPosition() - PositionOf(step[0])).Magnitude(), 0.05f);
    Until(1.32);
    EXPECT_FLOAT_EQ(view.DescriptionAlpha(), 1.0f);
    Until(1.95);
    const Vector3 midway = (PositionOf(step[0]) + PositionOf(step[1])) * 0.5f;
    EXPECT_LT((view.HandWorldPosition() - midway).Magnitude(), 0.1f);
    Until(2.75);
    EXPECT_TRUE(view.IsHandShown());
    Until(2.85);
    EXPECT_FALSE(view.IsHandShown());

    EXPECT_TRUE(view.IsMaskShown());
    for (CalvixBlockHandle block : step)
        EXPECT_TRUE(IsLifted(block));
    const CalvixBlockHandle other = AnyBlockNotIn(step);
    ASSERT_TRUE(other);
    EXPECT_FALSE(IsLifted(other));
    Until(1.95 + 2.4); // the hand half-way along its second loop
    engine::Bitmap first = Shot("tutorial-1-first-step");
    EXPECT_NEAR(closing, Brightness(first, *camera, PositionOf(far)), 30);
    EXPECT_GT(Brightness(first, *camera, PositionOf(step[0])),
              Brightness(first, *camera, PositionOf(other)) + 60)
        << "the step's blocks stand out of the veil";

    // A single block is no chain: the texts ask again.
    Drag({step[0]});
    screen.Tick();
    EXPECT_EQ(view.Title(), "Oh no");
    EXPECT_EQ(view.Description(), "Try again");
    Shot("tutorial-2-try-again");

    // The pair merges; the next step comes 1.0 s after the merge began, with its six blocks.
    Drag(step);
    const double merged = now;
    Until(merged + 0.5);
    EXPECT_LT(view.PanelAlpha(), 1.0f) << "the old texts fade from 0.4 s on";
    Until(merged + 1.05);
    EXPECT_EQ(view.Title(), "Good!");
    EXPECT_EQ(tutorial->TutorialBlockItems().size(), 6u);
    Until(merged + 2.6);
    Shot("tutorial-3-second-step");

    Drag(tutorial->TutorialBlockItems());
    const double second = now;
    Until(second + 1.05);
    EXPECT_EQ(view.Title(), "Very nice!");
    Until(second + 3.0);
    Shot("tutorial-4-third-step");

    bool completed = false;
    tutorial->OnTutorialCompleted.Add([&] { completed = true; });
    Drag(tutorial->TutorialBlockItems());
    const double third = now;
    Until(third + 1.3);
    EXPECT_EQ(view.Title(), "Awesome!");
    EXPECT_EQ(view.Description(), "Let's play");
    Shot("tutorial-5-completed");
    Until(third + 2.45);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(view.IsPanelShown());
    EXPECT_FALSE(view.IsMaskShown());
    EXPECT_FALSE(view.IsHandShown());
    for (CalvixBlockHandle block : board->Board().GetInstantiatedBoardBlockItemList())
        EXPECT_FALSE(IsLifted(block));
    EXPECT_EQ(tutorialServices.steps, (std::vector<int>{1, 2, 3}));
}

TEST_F(TutorialScreen, TheTappingHandPressesOnItsLoopAndTheSwapHandGoesBetweenTheTwo) {
    CalvixGameplayTutorialView& view = *views.Tutorial;
    const Vector3 first{-1.0f, 0.0f, 0.0f};
    const Vector3 between{1.0f, 0.0f, 0.0f};

    view.StartTutorialClickHand(first, 0.5f);
    Until(0.45);
    EXPECT_FALSE(view.IsHandShown()) << "not before its delay";
    EXPECT_FLOAT_EQ(view.HandScale(), CalvixGameplayTutorialView::HandRestScale);
    Until(1.0);
    EXPECT_TRUE(view.IsHandShown());
    // A press where the hand points goes to what lies under it, never to the hand.
    const engine::Rect hand =
        view._tutorialHandTransform->GetComponent<engine::RectTransform>()->WorldBounds();
    for (const engine::Graphic* hit : screen.stage.Events().RaycastAll(hand.center()))
        for (const engine::Transform* t = &hit->GetTransform(); t != nullptr; t = t->Parent())
            EXPECT_NE(&t->GetGameObject(), view._tutorialHandTransform)
                << hit->GetGameObject().Name() << " of the hand takes the press";
    EXPECT_NEAR(view.HandScale(), CalvixGameplayTutorialView::HandPressedScale, 0.02f);
    Until(1.5);
    EXPECT_NEAR(view.HandScale(), CalvixGameplayTutorialView::HandRestScale, 0.02f);
    Until(2.0);
    EXPECT_NEAR(view.HandScale(), CalvixGameplayTutorialView::HandPressedScale, 0.02f) << "it loops";

    // The swap hand: a press on the first block, 0.3 s over to the other, a press there, and back.
    view.StartTutorialSwapHand(first, between, 0.0f);
    const double start = now;
    Until(start + 0.05);
    EXPECT_TRUE(view.IsHandShown());
    EXPECT_LT((view.HandWorldPosition() - first).Magnitude(), 1e-3f);
    Until(start + 1.32);
    EXPECT_LT((view.HandWorldPosition() - between).Magnitude(), 1e-3f);
    Until(start + 2.65);
    EXPECT_LT((view.HandWorldPosition() - first).Magnitude(), 1e-3f);

    view.ResetTutorialUI();
    EXPECT_FALSE(view.IsHandShown());
    Until(start + 4.0);
    EXPECT_FALSE(view.IsHandShown()) << "a stopped hand stays away";
}

TEST_F(TutorialScreen, ThePowerUpTutorialPointsAtTheBlockToSmash) {
    board->PrepareNewGame();
    board->StartGame();
    Until(1.5);
    ASSERT_TRUE(tutorial->HammerTutorialOnBlockPart());
    ASSERT_EQ(tutorial->TutorialBlockItems().size(), 1u);
    const CalvixBlockHandle between = tutorial->TutorialBlockItems().front();
    Until(2.7);
    CalvixGameplayTutorialView& view = *views.Tutorial;
    EXPECT_TRUE(view.IsMaskShown());
    EXPECT_TRUE(IsLifted(between));
    for (CalvixBlockHandle block : tutorial->HighlightedBlockItems())
        EXPECT_TRUE(IsLifted(block));
    EXPECT_LT((view.HandWorldPosition() - PositionOf(between)).Magnitude(), 1e-3f);
    EXPECT_TRUE(view.IsHandShown());
    Shot("tutorial-6-hammer");
}
} // namespace
