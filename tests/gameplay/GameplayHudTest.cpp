#include <gtest/gtest.h>

#include "../support/ViewStage.h"
#include "framework/ui/ViewLayout.h"
#include "gameplay/GameplayHud.h"

using namespace Assets::VornGames::Game::Scripts;
namespace Ui = ::Assets::Scripts::Ui;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The display alone on a phone screen, its frames on the manual clock.
struct HudStage : testing_support::ViewStage {
    HudStage() {
        Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("GameplayCanvas", 10);
        hud = &screen.canvas->GetGameObject().AddComponent<GameplayHud>();
        hud->Build(screen.safeArea->GetGameObject());
        Tick();
    }
    // Frames until `seconds` of real time have passed.
    void Play(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            Tick(kFrame);
    }
    void Screenshot(const std::string& name) {
        stage.BuildFrame();
        Save(Draw(), name);
    }

    GameplayHud* hud = nullptr;
};

} // namespace

TEST(GameplayHudStars, TwelveStarsFlyAsFiveAndCallBackOnceWhenTheLastHasLanded) {
    HudStage s;
    // The flight plays on real time: a paused game does not hold it up.
    s.runtime.GetTime().SetTimeScale(0.0f);
    int completions = 0;
    s.hud->CollectStar(12, true, {0, 0}, [&] { ++completions; });
    s.Play(0.1);
    EXPECT_TRUE(s.hud->IsStarCollectAmountTextShown());
    EXPECT_EQ(s.hud->StarCollectAmountText(), "+12");
    EXPECT_GE(s.hud->StarsInFlight(), 2u);
    s.Play(0.3); // all five have left, none has landed
    EXPECT_EQ(s.hud->StarsInFlight(), 5u);
    s.Screenshot("gameplay-hud-stars");
    s.Play(0.75); // the first four land, 0.05 s apart
    EXPECT_EQ(completions, 0);
    s.Play(0.2);
    EXPECT_EQ(s.hud->StarsInFlight(), 0u);
    EXPECT_EQ(completions, 1);
    s.Play(2.0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s.hud->IsStarCollectAmountTextShown());
}

TEST(GameplayHudStars, NoStarsCallBackAtOnceAndShowNothing) {
    HudStage s;
    int completions = 0;
    s.hud->CollectStar(0, true, {0, 0}, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    s.Play(0.2);
    EXPECT_EQ(s.hud->StarsInFlight(), 0u);
    EXPECT_FALSE(s.hud->IsStarCollectAmountTextShown());
}

// A second fly-in lands the first one's stars at once. The first calls back then, also when some of its
// stars had not left yet, so a reward flow waiting on it goes on.
TEST(GameplayHudStars, ANewFlyInEndsTheRunningOneAndEachCallsBackOnce) {
    for (const double secondAfter : {0.08, 0.5}) { // while the first launches; after all five left
        SCOPED_TRACE(testing::Message() << "second fly-in after " << secondAfter << " s");
        HudStage s;
        int first = 0, second = 0;
        s.hud->CollectStar(5, false, {0, 0}, [&] { ++first; });
        s.Play(secondAfter);
        ASSERT_GT(s.hud->StarsInFlight(), 0u);
        s.hud->CollectStar(3, true, {0, 0}, [&] { ++second; });
        EXPECT_EQ(first, 1);
        EXPECT_EQ(s.hud->StarsInFlight(), 0u);
        s.Play(0.3);
        EXPECT_EQ(s.hud->StarsInFlight(), 3u); // the first call sends none after it was ended
        EXPECT_EQ(s.hud->StarCollectAmountText(), "+3");
        s.Play(1.2);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
    }
}

// A count runs 0.25 s; one asked for while it runs is ignored, and a stopped count keeps its number.
TEST(GameplayHudScore, ACountUpRunsAQuarterSecondAndAStopKeepsTheNumber) {
    HudStage s;
    s.hud->SetScore(100, 400);
    s.hud->StartChangeScoreTween(100, 160);
    s.hud->StartChangeHighscoreTween(400, 460);
    s.Play(0.125);
    EXPECT_GT(s.hud->ShownScore(), 100);
    EXPECT_LT(s.hud->ShownScore(), 160);
    EXPECT_GT(s.hud->ShownHighScore(), 400);
    EXPECT_LT(s.hud->ShownHighScore(), 460);
    s.Screenshot("gameplay-hud-score-count-up");
    s.hud->StartChangeScoreTween(0, 999);
    s.Play(0.15);
    EXPECT_EQ(s.hud->ShownScore(), 160);
    EXPECT_EQ(s.hud->ShownHighScore(), 460);
    EXPECT_FALSE(s.hud->IsScoreCountingUp());

    s.hud->StartChangeScoreTween(160, 220);
    s.Play(0.1);
    s.hud->StopChangeScoreTween();
    const int stopped = s.hud->ShownScore();
    EXPECT_LT(stopped, 220);
    s.Play(0.3);
    EXPECT_EQ(s.hud->ShownScore(), stopped);
}
