/*
 * Checks the result pages on a hand-stepped clock: how long the score counts up, when the buttons
 * start to work, what is heard and seen meanwhile, and which scene Next loads. The fixture gives
 * both page templates to the gameplay layer's page presenter, and its tests open a page through
 * GameResultGameplayController and tick the stage to measure when things happen. Expected times
 * add up a lead-in, the count-up and a short tail before Next answers. Measuring has to begin
 * right after the opening, since a tick, even the one inside a screenshot, moves the page on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PopupStage.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "framework/scenes/SceneLoadingController.h"
#include "gameplay/GameResultGameplayController.h"
#include "gameplay_popups/GameResultPages.h"

namespace {

using namespace popuptest;

TEST(GameResultCountUp, CountsAPointEvery5MsUpTo400AndNeverLongerThanThat) {
    // The values fit 0.00554 s a point, divided by the score over 400 rounded up. So 400 takes 400
    // * 0.00554 = 2.216 s, 401 halves to 2.22154 / 2 = 1.11077 s, and 1000 takes 5.54 / 3 =
    // 1.84667 s.
    const std::pair<int, float> cases[] = {{0, 0.0f},       {1, 0.00554f},    {400, 2.216f},
                                           {401, 1.11077f}, {1000, 1.84667f}, {100000, 2.21599f}};
    for (auto [score, seconds] : cases)
        EXPECT_NEAR(GameResultCountUpDuration(score), seconds, 1e-4) << "score " << score;
}

class GameResultPagesTest : public ::testing::Test {
protected:
    GameResultPagesTest() {
        // Both scenes get empty builders, so a load only changes the active scene's name, which is
        // what the tests read.
        stage.view.runtime.Scenes().Register("MenuScene", [](engine::Runtime&) {});
        stage.view.runtime.Scenes().Register("GameplayScene", [](engine::Runtime&) {});
        scenes =
            &engine::GameObject::Create("SceneLoadingController").AddComponent<S::SceneLoadingController>();
        scenes->UsePreferenceStore(*stage.store);
        // Next loads another scene, and the loading controller has to outlive that change.
        engine::DontDestroyOnLoad(scenes->GetGameObject());
        stage.registry->SceneLoadingController = scenes;
        stage.presenters.pages->_gameResultPage = GameResultPageTemplate();
        stage.presenters.pages->_dailyChallengeGameResultPage = DailyChallengeGameResultPageTemplate();
        result = &stage.presenters.pages->GetGameObject().AddComponent<GameResultGameplayController>();
        result->_pageGameplayController = stage.presenters.pages;
        stage.view.Tick();
    }
    // Gives null when no page is open or the open one is of another type, so callers check it
    // before use.
    template <class T> T* Page() const {
        return dynamic_cast<T*>(stage.presenters.pages->GetCurrentActivePage());
    }
    // Seconds from the opening until Next takes a press.
    double NextWorksAfter(BaseGameResultPage& page) {
        double t = 0;
        // The 5 s limit turns a button that never wakes into a failed time check instead of an
        // endless loop. The time counts from the call, in 5 ms steps, and the page is left at the
        // moment Next starts to answer.
        while (!page._nextButton->Interactable() && t < 5.0) {
            stage.view.Tick(0.005);
            t += 0.005;
        }
        return t;
    }
    std::string PressNextOnAStandardPage() {
        result->ShowGameResultPage(200, 800, false, false, {}, {});
        GameResultPage* page = Page<GameResultPage>();
        EXPECT_NE(page, nullptr);
        // The handler is called directly, past the button's own interactable state, so the page
        // itself has to refuse this early press. The empty scene name 0.1 s later shows that it
        // did.
        page->OnNextButtonClicked();
        stage.view.Tick(0.1);
        EXPECT_TRUE(stage.view.runtime.Scenes().GetActiveScene().name.empty());
        NextWorksAfter(*page);
        page->OnNextButtonClicked();
        return SceneAfterNext();
    }
    // Waits at most 120 frames for a scene to become active. An empty result means that none was
    // loaded.
    std::string SceneAfterNext() {
        for (int i = 0; i < 120 && stage.view.runtime.Scenes().GetActiveScene().name.empty(); ++i)
            stage.view.Tick();
        return stage.view.runtime.Scenes().GetActiveScene().name;
    }

    PopupStage stage;
    // The pointers don't own their components. The stage is declared above them and so is ready
    // when the constructor body fills them in.
    S::SceneLoadingController* scenes = nullptr;
    GameResultGameplayController* result = nullptr;
};

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using GameResultPageScreenshots = GameResultPagesTest;

// The game-over layout's buttons come in after the count-up: at once for a score of 0, later the more
// points there are to count, at most 2.2 s of counting.
TEST_F(GameResultPageScreenshots, NextWaitsForTheCountUpOfTheScore) {
    // Counting starts 0.48 s after the opening and Next answers 0.4 s after it ends, so a score of
    // 1000 gives 0.48 + 1.8467 + 0.4 = 2.7267 s.
    const std::pair<int, double> cases[] = {
        {0, 0.905}, {400, 0.48 + 2.216 + 0.4}, {401, 0.48 + 1.1108 + 0.4}, {1000, 2.7267}};
    for (auto [score, seconds] : cases) {
        result->ShowGameResultPage(score, 5000, false, false, {}, {});
        GameResultPage* page = Page<GameResultPage>();
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->IsBestScoreLayout());
        // In this layout the number text holds the best score passed in, already before the count
        // runs. The counted score is read from ShownNumber instead.
        EXPECT_EQ(page->_numberText->Text(), "5000");
        EXPECT_NEAR(NextWorksAfter(*page), seconds, 0.02) << "score " << score;
        EXPECT_EQ(page->ShownNumber(), score);
        // The picture is taken after the time check, because Shot ticks a frame of its own.
        if (score == 1000)
            stage.Shot("game-result-page-game-over");
        // Each score needs a freshly opened page, as the sequence of the last one has already run.
        stage.presenters.pages->CloseActivePageImmediate({});
        stage.view.Tick();
    }
}

TEST_F(GameResultPageScreenshots, APassedBestShowsTheTrophyAndCountsTheBest) {
    result->ShowGameResultPage(1500, 1500, true, false, {}, {});
    GameResultPage* page = Page<GameResultPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(stage.presenters.pages->_darkImage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(page->_trophyImage->ActiveSelf());
    EXPECT_FALSE(page->_scoreText->GetGameObject().ActiveSelf());
    // The best-score layout starts counting later, at 1.013 s. 1500 points take 1500 * 0.00554 / 4
    // = 2.0775 s, so Next answers after about 3.49 s.
    EXPECT_NEAR(NextWorksAfter(*page), 1.013 + 2.0775 + 0.4, 0.02);
    EXPECT_EQ(page->_numberText->Text(), "1500");
    stage.Shot("game-result-page-best-score");
}

// The pages are heard: a tick under the counting number for exactly as long as it counts, a chime as
// the buttons come in; the best-score page also bursts its confetti with a sound of its own at 0.4 s.
TEST_F(GameResultPageScreenshots, TheCountTicksTheButtonsChimeAndTheBestBurstsItsConfetti) {
    struct Case {
        int score;
        bool best;
        double confettiAt, countFrom, countFor; // confettiAt < 0: none
        const char* shot;
    };
    const Case cases[] = {{1000, false, -1.0, 0.48, 1.8467, "game-result-page-counting"},
                          {1500, true, 0.4, 1.013, 2.0775, "game-result-page-best-score-confetti"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        result->ShowGameResultPage(c.score, c.best ? c.score : 5000, c.best, false, {}, {});
        GameResultPage* page = Page<GameResultPage>();
        ASSERT_NE(page, nullptr);
        // -1 means not seen yet. For the confetti it is also the expected value when there is no
        // burst, so one comparison serves both cases.
        double confettiAt = -1, tickFrom = -1, tickTo = -1, chimeAt = -1;
        bool flew = false;
        // The tick comes before the checks, so t starts at one step and is the page's age when
        // they run.
        for (double t = 0.005; t < 4.0; t += 0.005) {
            stage.view.Tick(0.005);
            if (confettiAt < 0 && page->_confettiParticleAudioSource->IsPlaying())
                confettiAt = t;
            if (page->IsCountUpTickRunning()) {
                // Keeps the first step at which the tick runs, while tickTo moves on to the last
                // one.
                tickFrom = tickFrom < 0 ? t : tickFrom;
                tickTo = t;
            }
            if (chimeAt < 0 && page->_showButtonAudioSource->IsPlaying())
                chimeAt = t;
            flew = flew || page->IsConfettiFlying();
            // Half a step either side lets just one step match, though the repeated additions of
            // 0.005 don't land exactly on 1.2.
            if (std::abs(t - 1.2) < 0.0025)
                stage.Shot(c.shot); // mid-count, and for the best mid-burst
        }
        EXPECT_NEAR(confettiAt, c.confettiAt, 0.01);
        EXPECT_EQ(flew, c.best);
        EXPECT_FALSE(page->IsConfettiFlying()) << "the burst has played out";
        EXPECT_NEAR(tickFrom, c.countFrom, 0.01);
        // Shot's extra frame at 1.2 s isn't counted in t, so later events seem to come a little
        // early. The end of the count and the chime therefore get 0.025 s of tolerance, while the
        // starts, which fall before the picture, keep 0.01 s.
        EXPECT_NEAR(tickTo, c.countFrom + c.countFor, 0.025);
        EXPECT_NEAR(chimeAt, c.countFrom + c.countFor + 0.2, 0.025);
        stage.presenters.pages->CloseActivePageImmediate({});
        stage.view.Tick();
    }
}

// Next goes to the menu; in light mode straight into a new game. A press during the sequence does
// nothing.
TEST_F(GameResultPagesTest, NextLeadsToTheMenu) {
    EXPECT_EQ(PressNextOnAStandardPage(), "MenuScene");
}

TEST_F(GameResultPagesTest, InLightModeNextStartsANewGame) {
    // Set before the helper opens the page, so light mode holds for both the opening and the
    // press.
    stage.user->SetIsLightModeActive(true);
    EXPECT_EQ(PressNextOnAStandardPage(), "GameplayScene");
}

TEST_F(GameResultPageScreenshots, TheDailyPageSucceedsToTheMenuOrOffersTheDayAgainAndHome) {
    // A score of 1500 against a target of 1000. The expected 1.8467 s is the duration for 1000
    // points; timing by the score would take 2.0775 s and miss the tolerance.
    result->ShowDailyChallengeGameResultPage(1500, 1000, true, {}, {});
    DailyChallengeGameResultPage* page = Page<DailyChallengeGameResultPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->_homeButton->GetGameObject().ActiveSelf());
    // Counted to the score over the target's time.
    EXPECT_NEAR(NextWorksAfter(*page), 1.013 + 1.8467 + 0.4, 0.02);
    EXPECT_EQ(page->_numberText->Text(), "1500");
    stage.Shot("daily-result-page-success");
    page->OnNextButtonClicked();
    EXPECT_EQ(SceneAfterNext(), "MenuScene");
}

TEST_F(GameResultPageScreenshots, AFailedDailyGameOffersTheDayAgainOrHome) {
    result->ShowDailyChallengeGameResultPage(600, 1000, false, {}, {});
    DailyChallengeGameResultPage* page = Page<DailyChallengeGameResultPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->_homeButton->GetGameObject().ActiveSelf());
    // Only the wait matters here, not its length: it brings the page to the point where Home must
    // answer as well.
    NextWorksAfter(*page);
    EXPECT_TRUE(page->_homeButton->Interactable());
    stage.Shot("daily-result-page-game-over");
    // After a failed day the same Next button starts the game again, where after a success it
    // leads to the menu.
    page->OnNextButtonClicked();
    EXPECT_EQ(SceneAfterNext(), "GameplayScene");
}

} // namespace
