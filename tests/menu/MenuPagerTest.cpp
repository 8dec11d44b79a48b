/*
 * Plays finger input into the menu's pager on a clock that the tests step by hand, then reads back
 * the page, the drag flag and the content offset. The page changes at release, while the offset
 * needs a further 0.8 s to settle. Swipe distances are fractions of the screen width, and expected
 * offsets are multiples of the page width. The tests go from swipe thresholds through touches that
 * are refused, cancelled or cut off by a pause to the button route, and end with a whole visit
 * played by touches and the back key.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MenuFixture.h"
#include "engine/ui/Canvas.h"
#include "framework/session/SessionDataController.h"
#include "framework/settings/SettingsController.h"
#include "framework/ui/views/PopupController.h"
#include "menu/BaseMenuPage.h"
#include "menu/MainMenuPage.h"
#include "menu/MenuSettingsPopup.h"
#include "player/UserController.h"

namespace {

using namespace menutest;
using S::MenuPages;

// A menu on a phone screen whose opening chain has released input.
class MenuPager : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.ToMenu());
        ASSERT_TRUE(run.WaitForInput());
        run.Run(1.0); // the first page settle is over
    }

    float Width() const { return static_cast<float>(run.Shape().width); }
    float MidY() const { return static_cast<float>(run.Shape().height) / 2.0f; }
    // Content moves against the page number: the main page rests at 0 and the shop page at plus
    // one page width, so ShopMenu counts as -1 here.
    float PageX(MenuPages page) { return -static_cast<float>(page) * run.Pager().PageWidth(); }

    // A finger that goes down at (x, y), moves by `dx` of the screen width (and `dy`) and lifts
    // `seconds` after it went down, in frames of its own.
    void Swipe(float dx, double seconds, float y = -1, float dy = 0, float x = -1) {
        // A negative coordinate stands for the default, mid-height or the centre of the width. The
        // vertical travel is scaled by the width as well, not by the height.
        if (y < 0) {
            y = MidY();
        }
        if (x < 0) {
            x = Width() / 2.0f;
        }
        auto& input = run.stage.GetInput();
        input.PointerDown(0, {x, y});
        run.Tick(kFrame);
        const int steps = 4;
        // The last 0.02 s belong to the tick after the lift, so `seconds` has to be larger than
        // that. A 0.15 s flick gives four moves of 0.0325 s each, and 4 × 0.0325 + 0.02 is again
        // 0.15.
        const double moving = seconds - 0.02;
        // The travel is split so that the pager meets the latch on the way: a 15 % flick passes
        // 3.75, 7.5, 11.25 and 15 %, crossing 5 % at the second step.
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / steps;
            input.PointerMove(0, {x + f * dx * Width(), y + f * dy * Width()});
            run.Tick(moving / steps);
        }
        input.PointerUp(0, {x + dx * Width(), y + dy * Width()});
        run.Tick(0.02);
    }

    MenuRun run;
};

// Each threshold from both sides: the 5 % latch, the 0.2 s quick flick (over 10 % of the width), the
// half-page release of a slow drag; left is the shop page, right the daily challenge.
TEST_F(MenuPager, SwipesChangePageOnlyPastTheirThresholds) {
    struct Case {
        const char* name;
        float dx;
        double seconds;
        MenuPages expected;
    };
    // Pairs of rows hold one quantity still: 15 % of travel in 0.19 s against 0.21 s, 0.1 s with 9
    // % against 11 %, and 0.6 s with 49 % against 51 %. A failure therefore points at one
    // threshold.
    const Case cases[] = {
        {"flick of 15 % in 0.15 s to the left", -0.15f, 0.15, MenuPages::DailyChallengeMenu},
        {"flick of 15 % in 0.15 s to the right", 0.15f, 0.15, MenuPages::ShopMenu},
        {"flick of 15 % in 0.19 s", -0.15f, 0.19, MenuPages::DailyChallengeMenu},
        {"drag of 15 % in 0.21 s", -0.15f, 0.21, MenuPages::MainMenu},
        {"flick of 9 % in 0.1 s", -0.09f, 0.1, MenuPages::MainMenu},
        {"flick of 11 % in 0.1 s", -0.11f, 0.1, MenuPages::DailyChallengeMenu},
        {"slow drag of 40 %", -0.40f, 0.6, MenuPages::MainMenu},
        {"slow drag of 49 %", -0.49f, 0.6, MenuPages::MainMenu},
        {"slow drag of 51 %", -0.51f, 0.6, MenuPages::DailyChallengeMenu},
        {"slow drag of 51 % to the right", 0.51f, 0.6, MenuPages::ShopMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has to start from the main page at rest, or the page and settle of the case
        // before would leak in; 1.0 s outlasts the 0.8 s settle.
        run.Pager().SetCurrentMenuPageValue(MenuPages::MainMenu);
        run.Run(1.0);
        Swipe(c.dx, c.seconds);
        EXPECT_EQ(run.Pager().CurrentMenuPage(), c.expected);
        EXPECT_FALSE(run.Pager().IsDragInProcess());
        run.Run(0.8);
        EXPECT_FLOAT_EQ(run.Pager().ContentX(), PageX(c.expected));
    }
}

TEST_F(MenuPager, TheHorizontalLatchTakesTheTouchAtFivePercent) {
    S::MenuUI& pager = run.Pager();
    int starts = 0;
    engine::Subscription counted = pager.OnScrollPageStart.Subscribe([&] { ++starts; });
    auto& input = run.stage.GetInput();
    const float x = Width() / 2, y = MidY();

    input.PointerDown(0, {x, y});
    run.Tick();
    input.PointerMove(0, {x - 0.045f * Width(), y});
    run.Tick();
    EXPECT_FALSE(pager.IsDragInProcess());
    EXPECT_FLOAT_EQ(pager.ContentX(), 0.0f);

    input.PointerMove(0, {x - 0.055f * Width(), y});
    run.Tick();
    EXPECT_TRUE(pager.IsDragInProcess());
    EXPECT_EQ(starts, 1);
    // The content follows the finger from where the latch took it, not from the touch-down point.
    input.PointerMove(0, {x - 0.155f * Width(), y});
    run.Run(0.1);
    // The latch took the finger at 5.5 % and it now stands at 15.5 %, so the content should head
    // for -10 % of a page, not -15.5 %. The range from -5 % on accepts content that is still
    // catching up.
    EXPECT_LT(pager.ContentX(), -0.05f * pager.PageWidth());
    EXPECT_GT(pager.ContentX(), -0.1f * pager.PageWidth() - 1.0f);
    EXPECT_EQ(starts, 1);
    input.PointerUp(0, {x - 0.155f * Width(), y});
    run.Tick();
}

TEST_F(MenuPager, ATouchThatGoesVerticalFirstOrStartsOnABarNeverMovesThePages) {
    struct Case {
        const char* name;
        float y;
        float dy;
    };
    // y grows upward: the bottom bar fills the lowest sixth of the screen and the top bar the
    // uppermost tenth. Both bar cases start 4 units inside the bar's edge.
    const float h = static_cast<float>(run.Shape().height);
    const Case cases[] = {
        {"6 % up before any sideways move", MidY(), 0.06f},
        {"starts on the bottom bar", h / 6.0f - 4.0f, 0.0f},
        {"starts on the top bar", h - h / 10.0f + 4.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& input = run.stage.GetInput();
        const float x = Width() / 2;
        input.PointerDown(0, {x, c.y});
        run.Tick();
        input.PointerMove(0, {x, c.y + c.dy * Width()});
        run.Tick();
        // 70 % sideways lies past the half-page release, so a touch that the pager had accepted
        // would change the page.
        input.PointerMove(0, {x - 0.7f * Width(), c.y + c.dy * Width()});
        run.Tick(0.3);
        EXPECT_FLOAT_EQ(run.Pager().ContentX(), 0.0f);
        input.PointerUp(0, {x - 0.7f * Width(), c.y + c.dy * Width()});
        run.Tick();
        EXPECT_EQ(run.Pager().CurrentMenuPage(), MenuPages::MainMenu);
    }
}

TEST_F(MenuPager, AReleasedSwipeSettlesOnItsPageInEightTenthsOfASecondEasingOut) {
    Swipe(-0.6f, 0.5);
    ASSERT_EQ(run.Pager().CurrentMenuPage(), MenuPages::DailyChallengeMenu);
    const float from = run.Pager().ContentX();
    const float to = PageX(MenuPages::DailyChallengeMenu);
    run.Tick(0.1);
    // Out-expo: most of the way after an eighth of the time, but not there.
    const float share = (run.Pager().ContentX() - from) / (to - from);
    EXPECT_GT(share, 0.5f);
    EXPECT_LT(share, 0.99f);
    // 0.1 + 0.69 makes 0.79 s since the swipe ended, when the content is still short of its page;
    // the last 0.01 s completes the 0.8 s and must land on it.
    run.Tick(0.69);
    EXPECT_NE(run.Pager().ContentX(), to);
    run.Tick(0.01);
    EXPECT_FLOAT_EQ(run.Pager().ContentX(), to);
}

TEST_F(MenuPager, SwipingPastAnEndPageStaysThereAndTheContentFollowsAtFourTenths) {
    run.Pager().SetCurrentMenuPageValue(MenuPages::ShopMenu);
    run.Run(1.0);
    const float w = run.Pager().PageWidth();
    auto& input = run.stage.GetInput();
    const float x = Width() / 2, y = MidY();
    input.PointerDown(0, {x, y});
    run.Tick();
    input.PointerMove(0, {x + 0.06f * Width(), y}); // takes the latch
    run.Tick();
    input.PointerMove(0, {x + 0.16f * Width(), y});
    run.Run(0.1);
    const float beyond = run.Pager().ContentX();
    ASSERT_GT(beyond, w);
    // A further 20 % of the width moves the content by less than half of that.
    input.PointerMove(0, {x + 0.36f * Width(), y});
    run.Run(0.1);
    // At four tenths, 20 % of finger travel is worth 0.4 × 0.2 = 0.08 of a page. The lower bound
    // of 0.05 leaves room for content that still trails the finger.
    EXPECT_GT(run.Pager().ContentX() - beyond, 0.05f * w);
    EXPECT_LE(run.Pager().ContentX() - beyond, 0.4f * 0.2f * w + 1.0f);
    input.PointerUp(0, {x + 0.6f * Width(), y});
    run.Tick();
    EXPECT_EQ(run.Pager().CurrentMenuPage(), MenuPages::ShopMenu);
    run.Run(0.8);
    EXPECT_FLOAT_EQ(run.Pager().ContentX(), w);
}

// A cancelled touch ends its swipe: the content springs back, and the next touch is a touch of its own.
TEST_F(MenuPager, ACancelledTouchEndsTheSwipe) {
    auto& input = run.stage.GetInput();
    const float x = Width() / 2, y = MidY();
    input.PointerDown(0, {x, y});
    run.Tick();
    input.PointerMove(0, {x - 0.3f * Width(), y});
    run.Tick();
    ASSERT_TRUE(run.Pager().IsDragInProcess());
    // 30 % within two short ticks would count as a quick flick if the finger lifted here, so
    // staying on the main page shows that a cancel is not handled as a lift.
    input.PointerCancel(0);
    run.Tick();
    EXPECT_FALSE(run.Pager().IsDragInProcess());
    EXPECT_EQ(run.Pager().CurrentMenuPage(), MenuPages::MainMenu);
    run.Run(0.8);
    EXPECT_FLOAT_EQ(run.Pager().ContentX(), 0.0f);

    // Measured from its own start: a flick far from the cancelled touch's start point.
    run.Run(1.0);
    // Runs from 80 % to 65 % of the width. Measured from the cancelled touch's start at 50 %, that
    // end would read as 15 % to the right, the shop's side.
    Swipe(-0.15f, 0.15, MidY() + 100.0f, 0.0f, Width() * 0.8f);
    EXPECT_EQ(run.Pager().CurrentMenuPage(), MenuPages::DailyChallengeMenu);
}

TEST_F(MenuPager, PausingMidSwipeEndsItAsATouchUpAtTheLastPoint) {
    auto& input = run.stage.GetInput();
    const float x = Width() / 2, y = MidY();
    input.PointerDown(0, {x, y});
    run.Tick();
    input.PointerMove(0, {x - 0.6f * Width(), y});
    run.Tick(0.3);
    // No tick comes between the pause and the checks, so the swipe has to be finished within this
    // call.
    run.runtime.SetApplicationPaused(true);
    EXPECT_FALSE(run.Pager().IsDragInProcess());
    EXPECT_EQ(run.Pager().CurrentMenuPage(), MenuPages::DailyChallengeMenu);
    run.runtime.SetApplicationPaused(false);
    input.PointerUp(0, {x - 0.6f * Width(), y});
    run.Tick();
}

TEST_F(MenuPager, BottomBarButtonsChangePageUnlessThePageIsLockedOrInputIsOff) {
    S::MenuUI& pager = run.Pager();
    pager.SetCurrentMenuPage(MenuPages::ShopMenu);
    EXPECT_EQ(pager.CurrentMenuPage(), MenuPages::ShopMenu);
    run.Run(1.0);

    // The lock is that of the page being left, here the shop, and it has to hold against both the
    // button call and the swipe.
    pager.CurrentPage()->SetInteractableStatus(false);
    pager.SetCurrentMenuPage(MenuPages::MainMenu);
    Swipe(-0.6f, 0.5);
    EXPECT_EQ(pager.CurrentMenuPage(), MenuPages::ShopMenu);
    // Unlocked first, so that the refusal below can come from the pager's own switch alone.
    pager.CurrentPage()->SetInteractableStatus(true);

    pager.SetDragActiveStatus(false);
    pager.SetCurrentMenuPage(MenuPages::MainMenu);
    EXPECT_EQ(pager.CurrentMenuPage(), MenuPages::ShopMenu);
    pager.SetDragActiveStatus(true);
    pager.SetCurrentMenuPage(MenuPages::DailyChallengeMenu);
    EXPECT_EQ(pager.CurrentMenuPage(), MenuPages::DailyChallengeMenu);
    EXPECT_EQ(pager.PreviousMenuPage(), MenuPages::ShopMenu);
}

TEST_F(MenuPager, OpeningTheDailyChallengePageHidesItsMarkForTheRestOfTheScene) {
    S::MenuUI& pager = run.Pager();
    pager.SetDailyChallengeScrollItemExclamationMarkStatus(true);
    pager.SetCurrentMenuPage(MenuPages::DailyChallengeMenu);
    EXPECT_FALSE(pager._dailyChallengeExclamationMark->ActiveSelf());
    pager.SetCurrentMenuPage(MenuPages::MainMenu);
    EXPECT_FALSE(pager._dailyChallengeExclamationMark->ActiveSelf());
}

TEST_F(MenuPager, NoSwipeWhileAPopupIsUp) {
    auto popup = std::make_shared<S::PopupArgs>();
    popup->PopupPrefab =
        engine::Template("Blank", [](engine::GameObject& root) { S::MakeViewRoot<S::Popup>(root); });
    run.Registry().PopupController->AddPopupToQueue(popup);
    run.Tick();
    // Without a popup on screen the unchanged page below would prove nothing, because this swipe
    // is meant to be long enough to turn it.
    ASSERT_TRUE(run.Registry().PopupController->IsPopupActive());
    Swipe(-0.6f, 0.5);
    EXPECT_EQ(run.Pager().CurrentMenuPage(), MenuPages::MainMenu);
    EXPECT_FLOAT_EQ(run.Pager().ContentX(), 0.0f);
}

} // namespace

namespace {

// The centre goes to PointerDown unconverted, so this relies on world and pointer coordinates
// being the same. The component's object must have a RectTransform.
engine::Vector2 CentreOf(const engine::Component& c) {
    return c.GetComponent<engine::RectTransform>()->WorldBounds().center();
}

// What a player does with the mouse as the finger: swipe to a side page and back, open the settings with
// the gear, switch sound off and vibration off and on, close, press Play; the game's way home brings the
// menu back.
TEST(MenuByTouch, APlayerSwipesSetsSoundAndVibrationAndPlaysAGame) {
    MenuRun run;
    ASSERT_TRUE(run.ToMenu());
    ASSERT_TRUE(run.WaitForInput());
    run.Run(1.0);
    auto& input = run.stage.GetInput();
    const float w = static_cast<float>(run.Shape().width), y = static_cast<float>(run.Shape().height) / 2;
    // 30 % in little more than 0.1 s is a quick flick; the 0.9 s at the end outlast the settle, so
    // the next touch meets a page at rest.
    auto swipe = [&](float dx) {
        input.PointerDown(0, {w / 2, y});
        run.Tick();
        input.PointerMove(0, {w / 2 + dx * w, y});
        run.Tick(0.1);
        input.PointerUp(0, {w / 2 + dx * w, y});
        run.Tick();
        run.Run(0.9);
    };
    auto tap = [&](engine::Vector2 at) {
        input.PointerDown(0, at);
        run.Tick();
        input.PointerUp(0, at);
        run.Tick();
    };
    swipe(-0.3f);
    EXPECT_EQ(run.Pager().CurrentMenuPage(), MenuPages::DailyChallengeMenu);
    swipe(0.3f);
    EXPECT_EQ(run.Pager().CurrentMenuPage(), MenuPages::MainMenu);

    tap(CentreOf(*run.Pager()._settingsButton));
    run.Run(0.3);
    auto* settings =
        dynamic_cast<S::MenuSettingsPopup*>(run.Registry().PopupController->GetCurrentActivePopup());
    ASSERT_NE(settings, nullptr);
    tap(CentreOf(*settings->_soundSwitchButton));
    EXPECT_TRUE(run.Registry().SettingsController->IsAudioMuted());
    tap(CentreOf(*settings->_vibrationSwitchButton));
    EXPECT_FALSE(run.Registry().UserController->GetIsVibrationActive());
    tap(CentreOf(*settings->_vibrationSwitchButton));
    EXPECT_TRUE(run.Registry().UserController->GetIsVibrationActive());
    run.stage.GetInput().KeyDown(engine::KeyCode::Escape); // the back key closes it
    run.Run(0.5);
    EXPECT_FALSE(run.Registry().PopupController->IsPopupActive());

    S::SessionDataController& session = *run.Registry().SessionDataController;
    // Set to the other mode first, so that finding Standard after the tap shows that Play chose
    // it.
    session.SetLastSelectedGameMode(S::SessionDataController::GameModes::DailyChallenge);
    tap(CentreOf(*run.Menu()->_playButton));
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "GameplayScene"; }));
    EXPECT_EQ(session.LastSelectedGameMode(), S::SessionDataController::GameModes::Standard);

    run.Registry().SceneLoadingController->OpenScene("MenuScene", true);
    ASSERT_TRUE(run.ToMenu());
    ASSERT_TRUE(run.WaitForInput());
    EXPECT_EQ(run.Pager().CurrentMenuPage(), MenuPages::MainMenu);
}

} // namespace
