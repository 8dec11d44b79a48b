/*
 * Runs the power-up views on a gameplay screen with a filled board, and checks at chosen clock
 * times what is shown and what a tap would reach. The hammer and magnet tests start a power-up on
 * the board's rules and step through its animation, reading blocks, callbacks and input locks on
 * both sides of a key moment. The blackout and tutorial tests call the views directly; where they
 * cast a ray into the interface, an empty result means that the tap goes through to the board.
 * Until takes a point on the clock, not a length of time.
 */
#include "BoardScreen.h"

#include "board/CalvixBoardViews.h"
#include "board/CalvixGameplayBoard.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer2D.h"
#include "framework/ui/ViewLayout.h"

#include <gtest/gtest.h>

using namespace boardtest;
namespace Ui = ::Assets::Scripts::Ui;

namespace {
// The gameplay screen of a phone with a full board and the board's views, and a bar of three power-up
// buttons on the HUD's canvas.
struct PowerUpScreen : BoardScreen {
    CalvixBoardViews views;
    std::array<engine::Button*, 3> buttons{};

    void SetUp() override {
        // The base class has to set up first, since the views are built from its board and
        // services.
        BoardScreen::SetUp();
        views = BuildBoardViews(*board, services);
        Ui::ScreenCanvas hud = Ui::MakeScreenCanvas("GameplayCanvas", 10);
        const engine::IconShape icons[3] = {engine::IconShape::Plus, engine::IconShape::ArrowRight,
                                            engine::IconShape::Diamond};
        // Button i serves the type with value i + 1, so buttons[1] belongs to Type2, and the
        // offsets come out as -260, 0 and 260. The click handlers are empty because the tests call
        // the views themselves.
        for (int i = 0; i < 3; ++i) {
            buttons[i] =
                &Ui::IconButton(hud.safeArea->GetGameObject(),
                                Ui::Place::Bottom({190.0f, 190.0f}, 90.0f).Moved(-260.0f + 260.0f * i, 0.0f),
                                icons[i], Ui::ButtonStyle::Secondary, [] {});
            views.Blackout->SetPowerUpButton(static_cast<PowerUpTypes>(i + 1), &buttons[i]->GetGameObject());
        }
        // The seed must be set before the board is filled: it fixes the tiers, and the magnet test
        // needs a second block of the tier at (3, 2).
        screen.runtime.GetRandom().InitState(5);
        board->PrepareNewGame();
        board->StartGame();
        Until(1.5);
    }

    CalvixGameplayQuintaraController& Rules() { return board->Board(); }
    engine::Vector2 PixelOf(Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static engine::Vector2 CentreOf(const engine::RectTransform* rect) {
        const engine::Rect r = rect->WorldBounds();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    static engine::Vector2 CentreOf(engine::Button* button) {
        return CentreOf(button->GetComponent<engine::RectTransform>());
    }
    // What a tap at a screen point would reach on the interface (null: the board).
    engine::Graphic* Hit(engine::Vector2 pixel) { return screen.stage.Events().Raycast(pixel); }
    // A ray can end on a child of the button, such as its icon, so ancestry is checked instead of
    // comparing the graphic with the button.
    bool IsPartOf(engine::Graphic* hit, engine::Button* button) const {
        return hit && hit->GetGameObject().GetTransform().IsChildOf(button->GetTransform());
    }
};

TEST_F(PowerUpScreen, TheHammerFliesInSmashesTheBlockAndUnlocksWhenItHasFlownBack) {
    const CalvixBlockHandle target = Rules().InstantiatedBoardBlockItemArray().Get(2, 2);
    ASSERT_TRUE(target);
    int started = 0, done = 0;
    Rules().OnUsePowerUpStarted.Add([&] { ++started; });
    const double start = now;
    Rules().ProcessHammerPowerUp(target, [&](bool) { ++done; });
    EXPECT_EQ(services.locks, 1);
    EXPECT_TRUE(views.Animations->_calvixHammerSpineAnimationController->IsShown());

    // The samples at 0.45 and 0.55 s close in on the blow: the block goes and the start event
    // fires between them.
    Until(start + 0.45);
    EXPECT_TRUE(Rules().Block(target)) << "the block stands until the head lands";
    EXPECT_EQ(started, 0);
    Shot("powerup-hammer-1-swing");
    Until(start + 0.55);
    EXPECT_FALSE(Rules().Block(target));
    EXPECT_EQ(started, 1);
    Until(start + 0.65);
    Shot("powerup-hammer-2-smash");
    // The unlock falls between 0.95 and 1.2 s, and by the later sample the hammer is hidden as
    // well.
    Until(start + 0.95);
    EXPECT_EQ(services.unlocks, 0) << "not while the hammer flies back";
    Until(start + 1.2);
    EXPECT_EQ(services.unlocks, 1);
    EXPECT_FALSE(views.Animations->_calvixHammerSpineAnimationController->IsShown());
    // The board's step finishes by 2.5 s and must not unlock a second time, so the count stays at
    // 1.
    Until(start + 2.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(services.unlocks, 1);
    EXPECT_FALSE(Rules().Busy()._isBlockItemsShifting);
}

TEST_F(PowerUpScreen, TheMagnetShakesItsTierOnADarkBoardThenMergesThemIntoThePickedBlock) {
    const CalvixBlockHandle picked = Rules().InstantiatedBoardBlockItemArray().Get(3, 2);
    ASSERT_TRUE(picked);
    // The tier, the pulled list and the expected result are taken before the start, because the
    // merge changes these blocks.
    const int tier = Rules().Block(picked)->BlockTier;
    const CalvixBlockList pulled = Rules().FindBlocksWithTier(tier, picked);
    ASSERT_GE(pulled.size(), 2u);
    const int merged = Rules().CalculateMagnetTier(pulled);
    CalvixMagnetAnimationController& magnet = *views.Animations->calvixMagnetAnimationController;
    int started = 0, done = 0;
    Rules().OnUsePowerUpStarted.Add([&] { ++started; });
    const double start = now;
    Rules().ProcessMagnetPowerUp(picked, [&](bool) { ++done; });

    Until(start + 0.7);
    EXPECT_TRUE(magnet.IsShown());
    EXPECT_TRUE(magnet.spriteMask->GetGameObject().ActiveSelf());
    EXPECT_NEAR(magnet.spriteMask->GetColor().a, 0.823f, 1e-3f);
    for (CalvixBlockHandle block : pulled) {
        CalvixGameplayBlockController* view = board->View().ViewOf(block);
        ASSERT_NE(view, nullptr);
        // The blocks wobble around the enlarged scale, hence a much wider tolerance than the one
        // for the mask's alpha.
        EXPECT_NEAR(view->GetTransform().LocalScale().x, magnet.blockScaleAmount, 0.05f);
        EXPECT_EQ(view->_blockSprite->SortingLayerName(), block == picked ? "Default" : "Tutorial")
            << "pulled blocks stand over the dark sprite, the picked one among them";
    }
    Shot("powerup-magnet-1-shake");
    EXPECT_EQ(started, 0);
    // At 0.7 s nothing had started, so the pull begins between that sample and 1.05 s.
    Until(start + 1.05);
    EXPECT_EQ(started, 1) << "the merge starts with the clip's pull";
    Until(start + 1.2);
    Shot("powerup-magnet-2-pull");
    Until(start + 1.45);
    EXPECT_EQ(magnet.RunningBlockSequenceCount(), 0u) << "the wobble stops 0.3 s after the pull";
    EXPECT_FALSE(magnet.IsShown());
    EXPECT_EQ(done, 0) << "the board goes on when the ring under the block has completed";
    Until(start + 3.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(services.unlocks, 1);
    // The result is found through the board's last merged handle, without assuming that the picked
    // handle outlives the merge.
    const CalvixBlockHandle last = Rules().LastMergedBlockController();
    ASSERT_TRUE(Rules().Block(last));
    EXPECT_EQ(Rules().Block(last)->BlockTier, merged);
    EXPECT_EQ(board->View().ViewOf(last)->_blockSprite->SortingLayerName(), "Default");
    Shot("powerup-magnet-3-after");
}

TEST_F(PowerUpScreen, TheBlackoutLiftsTheArmedButtonAndLeavesTheBoardInReach) {
    CalvixBlackoutPowerUpController& blackout = *views.Blackout;
    std::vector<PowerUpTypes> filled;
    engine::GameObject& panel = Ui::Panel(buttons[0]->GetTransform().Parent()->GetGameObject(),
                                          Ui::Place::Center({600.0f, 200.0f}, {0.0f, 820.0f}))
                                    .GetGameObject();
    // Starts hidden, so an active panel later proves that the blackout switched it on.
    panel.SetActive(false);
    blackout.SetInformationPanel(&panel, [&](PowerUpTypes type) { filled.push_back(type); });
    const engine::Vector2 boardCentre = PixelOf(board->Generator().GetLayout().BackgroundPosition);
    // Nothing covers the board to begin with; the same empty result under the blackout later shows
    // that its window leaves the board in reach.
    ASSERT_EQ(Hit(boardCentre), nullptr);

    // The second argument is true and the third false for the form used in play. The tutorial call
    // below swaps them and gets neither the board window nor the panel.
    blackout.ShowBlackout(PowerUpTypes::Type1, true, false, true);
    Until(now + 0.05);
    EXPECT_TRUE(blackout.IsBlockerShown());
    EXPECT_TRUE(blackout.IsBoardBlackoutShown());
    EXPECT_TRUE(blackout.IsBoardMaskShown());
    EXPECT_TRUE(blackout.IsGlowShown(PowerUpTypes::Type1));
    EXPECT_TRUE(blackout.IsButtonLifted(PowerUpTypes::Type1));
    EXPECT_TRUE(IsPartOf(Hit(CentreOf(buttons[0])), buttons[0])) << "the armed button takes the second tap";
    EXPECT_FALSE(IsPartOf(Hit(CentreOf(buttons[1])), buttons[1]))
        << "the other buttons lie under the blocker";
    EXPECT_EQ(Hit(boardCentre), nullptr) << "the board can be picked through its window";
    EXPECT_EQ(filled, (std::vector<PowerUpTypes>{PowerUpTypes::Type1}));
    EXPECT_TRUE(panel.ActiveSelf());
    const engine::Vector2 panelCentre = CentreOf(panel.GetComponent<engine::RectTransform>());
    EXPECT_TRUE(Hit(panelCentre) != nullptr &&
                Hit(panelCentre)->GetTransform().IsChildOf(panel.GetTransform()))
        << "the information panel stands over the dark";
    Shot("powerup-blackout-armed");

    blackout.HideBlackout(PowerUpTypes::Type1);
    Until(now + 0.05);
    EXPECT_FALSE(blackout.IsBlockerShown());
    EXPECT_FALSE(blackout.IsBoardBlackoutShown());
    EXPECT_FALSE(blackout.IsGlowShown(PowerUpTypes::Type1));
    EXPECT_FALSE(blackout.IsButtonLifted(PowerUpTypes::Type1));
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(IsPartOf(Hit(CentreOf(buttons[1])), buttons[1]));

    // The tutorial's form: the whole screen dark but the button, and no panel.
    blackout.ShowBlackout(PowerUpTypes::Type3, false, true, true);
    Until(now + 0.05);
    EXPECT_TRUE(blackout.IsButtonLifted(PowerUpTypes::Type3));
    EXPECT_FALSE(blackout.IsBoardMaskShown());
    EXPECT_NE(Hit(boardCentre), nullptr) << "no window over the board";
    // Still 1 from the first show: the panel's fill callback does not run in the tutorial's form.
    EXPECT_EQ(filled.size(), 1u);
    EXPECT_FALSE(panel.ActiveSelf());
    Shot("powerup-blackout-tutorial");
    blackout.HideBlackout(PowerUpTypes::Type3);

    // A type without a button darkens nothing; outside the tutorial the panel still shows.
    blackout.SetPowerUpButton(PowerUpTypes::Type2, nullptr);
    blackout.ShowBlackout(PowerUpTypes::Type2, true, false, true);
    EXPECT_FALSE(blackout.IsBlockerShown());
    EXPECT_FALSE(blackout.IsBoardBlackoutShown());
    // The panel was inactive until this call, so showing a type without a button is what switched
    // it on.
    EXPECT_TRUE(panel.ActiveSelf());
}

TEST_F(PowerUpScreen, ThePowerUpTutorialsHandTapsOverTheLiftedButton) {
    views.Blackout->ShowBlackout(PowerUpTypes::Type2, false, true, true);
    const engine::Vector2 centre = CentreOf(buttons[1]);
    // The hand is placed in world space while the button's centre is a screen pixel, so the pixel
    // is turned back into a world point at the near clip plane's depth.
    views.Tutorial->StartTutorialClickHand(
        camera->ScreenToWorldPoint({centre.x, centre.y, camera->NearClipPlane}), 0.0f);
    Until(now + 0.05);
    ASSERT_TRUE(views.Tutorial->IsHandShown());
    const engine::Bitmap image = screen.Draw();
    screen.Save(image, "tutorial-7-power-up-button");
    // Three channels sum to at most 765, so more than 600 means an average above 200 each: a
    // bright pixel, sampled 20 pixels off the button's centre.
    const Color32 finger = image.AtScreen(centre.x, centre.y - 20.0f);
    EXPECT_GT(finger.r + finger.g + finger.b, 600) << "the hand draws over the button it points at";
    views.Blackout->HideBlackout(PowerUpTypes::Type2);
}
} // namespace
