/*
 * Checks what the player sees of the weekly challenge: reward widgets and bar fills as plain
 * functions, then the info popup, the ladder popup, the reward page and the menu bar as built
 * objects. The fixtures stack: the base one sets up an unlocked, online week, and the derived ones
 * add counters for the reward page or a canvas holding the bar. A test changes state through
 * weekly or the user's record, opens a view or presses a button, lets RunFor carry the animations
 * on, and then reads labels, particles and counters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChallengeFixture.h"
#include "engine/ui/Button.h"
#include "live/MenuWeeklyChallengeBarUI.h"
#include "live/WeeklyChallengeArgs.h"
#include "live/WeeklyChallengePopups.h"
#include "live/WeeklyChallengeRewardPage.h"
#include "live/WeeklyChallengeRewardUI.h"
#include "live/WeeklyChallengeRules.h"

using namespace Assets::Scripts;
using namespace challengetest;
using RT = WeeklyChallengeRewardTypes;
using Reward = Assets::VornGames::Common::Scripts::WeeklyChallengeReward;

namespace {

// Labels that are switched off, or whose parent is, are left out, so that hidden states in the
// same tree do not count as shown.
std::vector<std::string> Texts(const engine::GameObject& root) {
    std::vector<std::string> texts;
    for (const engine::Label* label : root.GetComponentsInChildren<engine::Label>()) {
        if (label->GetGameObject().ActiveInHierarchy())
            texts.push_back(label->Text());
    }
    return texts;
}

// Matches part of a label, so "100" is also found in "10000". A test that needs the exact text has
// to compare the label itself.
bool Shows(const engine::GameObject& root, const std::string& text) {
    for (const std::string& t : Texts(root)) {
        if (t.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Gives the point passed to view.Tap, taken from the component's real bounds after layout. The
// object must have a RectTransform, as the result is used unchecked.
engine::Vector2 Centre(const engine::Component& c) {
    return c.GetComponent<engine::RectTransform>()->WorldBounds().center();
}

// A reward is a kind, an amount and unlimited minutes, and the last two choose between widgets of
// one kind: Life with 2 and 0 shows x2, Life with 0 and 30 shows 30m. A kind without a widget, or
// a double bonus of 0 minutes, gives None and an empty text.
TEST(WeeklyChallengeRewardUI, EachRewardKindHasItsWidgetAndText) {
    struct Case {
        Reward reward;
        WeeklyChallengeRewardWidget widget;
        std::string text;
    };
    const Case cases[] = {
        {{RT::Gold, 10000, 0}, WeeklyChallengeRewardWidget::Gold, "10000"},
        {{RT::Life, 2, 0}, WeeklyChallengeRewardWidget::Life, "x2"},
        {{RT::Life, 0, 30}, WeeklyChallengeRewardWidget::LifeInfinite, "30m"},
        {{RT::PowerUp1, 2, 0}, WeeklyChallengeRewardWidget::PowerUp, "<size=26>X</size>2"},
        {{RT::PowerUp2, 0, 15}, WeeklyChallengeRewardWidget::PowerUpInfinite, "15m"},
        {{RT::ObjectiveX2, 0, 15}, WeeklyChallengeRewardWidget::ObjectiveX2, "15m"},
        {{RT::ObjectiveX2, 0, 0}, WeeklyChallengeRewardWidget::None, ""},
        {{RT::PowerUp3, 1, 0}, WeeklyChallengeRewardWidget::None, ""},
        {{RT::None, 0, 0}, WeeklyChallengeRewardWidget::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reward.RewardType));
        EXPECT_EQ(WeeklyChallengeRewardWidgetOf(c.reward), c.widget);
        EXPECT_EQ(WeeklyChallengeRewardText(c.reward), c.text);
    }
}

// The popup bar runs from 0.06 when empty to 0.94 when full, while the menu bar starts at 0.
// Negative progress is held at empty, and a requirement of 0 gives an empty bar, not a division by
// zero. Ladder cells count from the other end, as count - 1 - objective: objective 0 of 30 sits in
// cell 29.
TEST(WeeklyChallengeViewRules, FillsBorderScaleAndLadderCells) {
    EXPECT_FLOAT_EQ(WeeklyChallengeProgressPopupFill(0, 3), 0.06f);
    EXPECT_FLOAT_EQ(WeeklyChallengeProgressPopupFill(3, 3), 0.94f);
    EXPECT_FLOAT_EQ(WeeklyChallengeProgressPopupFill(-4, 3), 0.06f);
    EXPECT_FLOAT_EQ(WeeklyChallengeProgressPopupFill(5, 0), 0.06f) << "no objective left: an empty bar";
    EXPECT_FLOAT_EQ(WeeklyChallengeBarFill(-4, 10), 0.0f);
    EXPECT_FLOAT_EQ(WeeklyChallengeBarFill(5, 10), 0.5f);
    EXPECT_FLOAT_EQ(WeeklyChallengeBarFill(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(WeeklyChallengePopupBorderScale(0.565f), 1.0f);
    EXPECT_NEAR(WeeklyChallengePopupBorderScale(0.75f), 0.7412267f, 1e-6f);
    EXPECT_EQ(WeeklyChallengeLadderCellOfObjective(0, 30), 29);
    EXPECT_EQ(WeeklyChallengeLadderCellOfObjective(29, 30), 0);
}

class WeeklyChallengeViewsTest : public ChallengeTest {
protected:
    // The server time has to be learned before the reset, or no week would be made. The score of
    // 1200 is past the unlock at 1000, so tests of the locked state lower it themselves.
    WeeklyChallengeViewsTest() {
        SetBestScore(1200);
        LearnServerTime();
        GoOnline();
        weekly->ResetWeeklyChallengeDataIfNecessary();
    }

    // Null when nothing is open and also when the current popup is of another kind, so one null
    // check covers both.
    template <class T> T* ActivePopup() const { return dynamic_cast<T*>(popups->GetCurrentActivePopup()); }
    template <class T> T* ActivePage() const { return dynamic_cast<T*>(pages->GetCurrentActivePage()); }
    // The short run lets the queue bring the popup up before it is looked up. Callers still have
    // to check the result for null.
    WeeklyChallengeProgressPopup* OpenProgress(Action onClose = {}) {
        popups->ShowWeeklyChallengeProgressPopup(
            std::make_shared<WeeklyChallengeProgressPopupArgs>(Action{}, onClose));
        RunFor(0.3);
        return ActivePopup<WeeklyChallengeProgressPopup>();
    }
    // Collects the whole requirement each time, so progress already held spills over: with 1 of 3
    // there, 3 more fill the first objective and 1 goes to the second. It only moves forward, so
    // repeated calls need rising indexes.
    void ClaimUpTo(int index) {
        while (weekly->GetWeeklyChallengeCurrentObjectiveIndex() < index) {
            weekly->IncreaseWeeklyChallengeObjectivesCollectAmount(
                weekly->GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount());
            ASSERT_TRUE(weekly->ClaimWeeklyChallengeReward(*weekly->GetWeeklyChallengeCurrentObjective()));
        }
    }
};

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using WeeklyChallengeViewScreenshots = WeeklyChallengeViewsTest;

// The suite name is an alias of the plain fixture, which lets the picture tests be selected by
// name while sharing its setup. The theme is set by hand so that the text and the picture do not
// depend on the date.
TEST_F(WeeklyChallengeViewScreenshots, TheInfoPopupExplainsTheLockOrTheTheme) {
    user->GetWeeklyChallengeData().WeeklyChallengeType = WeeklyChallengeTypes::SushiChallenge;
    popups->ShowWeeklyChallengeInfoPopup(std::make_shared<WeeklyChallengeInfoPopupArgs>());
    RunFor(0.3);
    auto* info = ActivePopup<WeeklyChallengeInfoPopup>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->_titleText->Text(), "SUSHI CHALLENGE!");
    EXPECT_EQ(info->_descriptionText->Text(), "Collect Sushi &\nwin great rewards!");
    view.Save(view.Draw(), "weekly-info-popup");

    // A fresh player below the unlock score.
    int closed = 0;
    info->OnContinueButtonClicked();
    RunFor(0.3);
    user->AssignMiniGamesHighScoresToLocalUserData({999});
    popups->ShowWeeklyChallengeInfoPopup(
        std::make_shared<WeeklyChallengeInfoPopupArgs>(Action{}, [&] { ++closed; }));
    RunFor(0.3);
    info = ActivePopup<WeeklyChallengeInfoPopup>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->_titleText->Text(), "WEEKLY CHALLENGE");
    EXPECT_EQ(info->_descriptionText->Text(), "Unlock at score 1000");
    view.Save(view.Draw(), "weekly-info-popup-locked");
    // Two presses with no time between them must call back once. The first popup was opened
    // without a callback, so the count belongs to this one alone.
    info->OnCloseButtonClicked();
    info->OnCloseButtonClicked();
    RunFor(0.3);
    EXPECT_EQ(closed, 1);
}

// Rows run from objective 30 at the top to 1 at the bottom, so index 14 is in row 29 - 14 = 15.
// Scroll position 1 is the top and 0 the bottom; -1 marks the middle case, where being in view is
// enough. The cases rise because claims are not undone between them.
TEST_F(WeeklyChallengeViewScreenshots, TheLadderShowsTheLastObjectiveFirstAndOpensOnTheCurrentOne) {
    struct Case {
        int current;
        float position;
    };
    for (const Case c : {Case{0, 0.0f}, Case{14, -1.0f}, Case{29, 1.0f}}) {
        SCOPED_TRACE(c.current);
        ClaimUpTo(c.current);
        weekly->IncreaseWeeklyChallengeObjectivesCollectAmount(1);
        auto* popup = OpenProgress();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->Rows().size(), 30u);
        EXPECT_EQ(popup->Rows().front().numberText->Text(), "30");
        EXPECT_EQ(popup->Rows().back().numberText->Text(), "1");
        const int cell = 29 - c.current;
        const auto& row = popup->Rows()[static_cast<std::size_t>(cell)];
        EXPECT_TRUE(row.isCurrent);
        EXPECT_FALSE(row.lockOverlay) << "the current objective is not locked";
        // Row 0 holds the last objective, so there is no next one to find locked.
        if (cell > 0) {
            EXPECT_TRUE(popup->Rows()[static_cast<std::size_t>(cell - 1)].lockOverlay) << "the next one is";
        }
        EXPECT_TRUE(
            popup->_scrollRect->Viewport()->GetComponent<engine::RectTransform>()->WorldBounds().Overlaps(
                row.root->GetComponent<engine::RectTransform>()->WorldBounds()))
            << "the current row is in view";
        if (c.position >= 0.0f) {
            EXPECT_NEAR(popup->VerticalNormalizedPosition(), c.position, 1e-4f);
        }
        EXPECT_EQ(popup->_progressBarText->Text(),
                  std::to_string(weekly->GetWeeklyChallengeCurrentObjectiveCollectAmount()) + "/" +
                      std::to_string(weekly->GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount()));
        if (c.current == 14)
            view.Save(view.Draw(), "weekly-progress-popup");
        popup->OnCloseButtonClicked();
        RunFor(0.3);
    }
}

// Above two full days the timer counts in days: 172801 s reads 2d 0h 0m. At 172800 s it changes to
// hours, minutes and seconds and reads 48h 0m 0s.
TEST_F(WeeklyChallengeViewsTest, TheCountdownTicksOnRealTimeAndAnEndedWeekRefreshesThePopup) {
    // Two days and a second before the end, then two days exactly.
    user->GetWeeklyChallengeData().WeeklyChallengeFinishTimestamp =
        time->GetServerUTCTimestampInSeconds() + 172801;
    auto* popup = OpenProgress();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_timerText->Text(), "2d 0h 0m");
    RunFor(1.0);
    EXPECT_EQ(popup->_timerText->Text(), "48h 0m 0s");

    const WeeklyChallengeTypes before = weekly->GetWeeklyChallengeType();
    user->GetWeeklyChallengeData().WeeklyChallengeFinishTimestamp =
        time->GetServerUTCTimestampInSeconds() + 2;
    weekly->IncreaseWeeklyChallengeObjectivesCollectAmount(5);
    // The jump passes the old end while the popup stays open, so the popup's own tick has to
    // notice it. From Friday 2027-01-01 12:00 to 2027-01-08 11:00 is 6d 23h, and the 5 collected
    // items go with the old week, hence 0/3.
    SetClock(Utc(2027, 1, 1, 12), 3 * 3600); // a week on: a new theme
    LearnServerTime();
    RunFor(1.1);
    EXPECT_NE(weekly->GetWeeklyChallengeType(), before);
    EXPECT_EQ(popup->_titleText->Text(),
              WeeklyChallengeThemeTextsOf(weekly->GetWeeklyChallengeType())->title);
    EXPECT_EQ(popup->_progressBarText->Text(), "0/3");
    EXPECT_EQ(popup->_timerText->Text(), "6d 23h 0m");
}

// The popup queue runs a record's close callback when its popup closes, so the first opener hears of
// the close once, however the ladder and the info popup alternate.
TEST_F(WeeklyChallengeViewsTest, TheInfoButtonComesBackToAFreshLadder) {
    int closed = 0;
    auto* first = OpenProgress([&] { ++closed; });
    ASSERT_NE(first, nullptr);
    // The handle reads null once its popup is destroyed, which the bare pointer could not show.
    const engine::Handle<WeeklyChallengeProgressPopup> firstHandle(first);
    first->OnInfoButtonClicked();
    // The second press must add nothing, as no popup may be left once the fresh ladder is closed.
    first->OnInfoButtonClicked();
    RunFor(0.3);
    auto* info = ActivePopup<WeeklyChallengeInfoPopup>();
    ASSERT_NE(info, nullptr);
    info->OnContinueButtonClicked();
    RunFor(0.3);
    auto* second = ActivePopup<WeeklyChallengeProgressPopup>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(firstHandle.Get(), nullptr) << "a fresh ladder, not the first one kept";
    second->OnCloseButtonClicked();
    RunFor(0.3);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popups->IsPopupActive());
}

class WeeklyRewardPageTest : public WeeklyChallengeViewsTest {
protected:
    WeeklyChallengeRewardPage* OpenRewardPage() {
        weekly->ShowWeeklyChallengeRewardPage([this] { ++pageClosed; });
        RunFor(0.3);
        return ActivePage<WeeklyChallengeRewardPage>();
    }
    int pageClosed = 0;
    int claims = 0; // rewards claimed, as the claim event counts them
    // Declared after the counter it changes, so it is destroyed first and the callback cannot
    // reach a dead member.
    engine::Subscription countedClaims =
        weekly->OnWeeklyChallengeRewardClaim.Subscribe([this](const WeeklyChallengeObjective&) { ++claims; });
};

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using WeeklyRewardPageScreenshots = WeeklyRewardPageTest;

// Three items fill the first objective, worth 100. The presses come by tap, by direct call and by
// tap again with no time between them, and one alone may pay. The gold is granted at the press and
// the animations follow, so the reward does not depend on their finishing.
TEST_F(WeeklyRewardPageScreenshots, NextClaimsOnceShowsTheNextRewardAndCloses) {
    weekly->IncreaseWeeklyChallengeObjectivesCollectAmount(3);
    const int gold = user->GetGold();
    auto* page = OpenRewardPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->RewardUI(), nullptr);
    EXPECT_TRUE(Shows(*page->RewardUI(), "100"));
    EXPECT_TRUE(page->_rewardSparklesParticle->IsEmitting()) << "the waiting reward sparkles";
    EXPECT_TRUE(page->_showCurrentRewardParticle->IsAlive());
    EXPECT_FALSE(page->_claimParticle->IsAlive());
    RunFor(0.8);
    view.Save(view.Draw(), "weekly-reward-page");

    view.Tap(Centre(*page->_nextButton));
    page->OnNextButtonClicked();
    view.Tap(Centre(*page->_nextButton));
    EXPECT_EQ(user->GetGold(), gold + 100) << "granted before any animation, and once";
    EXPECT_EQ(claims, 1);
    EXPECT_FALSE(page->_rewardSparklesParticle->IsEmitting()) << "the sparkles stop as the reward goes";
    EXPECT_TRUE(page->_claimParticle->IsAlive());
    // The next reward starts to show 0.35 s after the press, so its burst comes at 0.35 + 0.25 =
    // 0.60 s and this look at 0.65 s falls just after it.
    RunFor(0.35 + 0.3); // the next reward's burst comes 0.25 s into its show
    EXPECT_TRUE(page->_showNewRewardParticle->IsAlive());
    EXPECT_TRUE(page->_rewardSparklesParticle->IsEmitting());
    view.Save(view.Draw(), "weekly-reward-page-next");
    RunFor(0.55);
    ASSERT_NE(page->RewardUI(), nullptr);
    EXPECT_TRUE(Shows(*page->RewardUI(), "200")) << "the next objective's reward pops in";
    EXPECT_EQ(pageClosed, 0);
    RunFor(2.0);
    EXPECT_EQ(pageClosed, 1);
    EXPECT_FALSE(pages->IsPageActive());
    EXPECT_EQ(user->GetGold(), gold + 100);
}

TEST_F(WeeklyRewardPageTest, TheLastObjectiveAndARewardWithoutWidgetBothClose) {
    ClaimUpTo(29);
    weekly->IncreaseWeeklyChallengeObjectivesCollectAmount(4000);
    auto* page = OpenRewardPage();
    ASSERT_NE(page, nullptr);
    page->OnNextButtonClicked();
    // With no thirty-first objective to show, the page closes by itself between 1.45 s and 1.65 s
    // after the press.
    RunFor(0.35 + 1.1);
    EXPECT_EQ(pageClosed, 0);
    RunFor(0.2);
    EXPECT_EQ(pageClosed, 1);
    EXPECT_TRUE(weekly->AreWeeklyChallengeObjectivesCompleted());

    // A reward the widgets cannot show: nothing to animate, the page still closes.
    SetClock(Utc(2027, 1, 1, 12), 3 * 3600);
    LearnServerTime();
    weekly->ResetWeeklyChallengeDataIfNecessary();
    // Written after the reset, which replaces the list edited here. PowerUp3 has no widget, yet
    // its claim must still be recorded, and pageClosed counts on from the first half to reach 2.
    user->GetWeeklyChallengeData().WeeklyChallengeObjectives[0].Reward = {RT::PowerUp3, 1, 0};
    weekly->IncreaseWeeklyChallengeObjectivesCollectAmount(3);
    page = OpenRewardPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->RewardUI(), nullptr);
    page->OnNextButtonClicked();
    RunFor(1.3);
    EXPECT_EQ(pageClosed, 2);
    EXPECT_TRUE(user->GetWeeklyChallengeData().WeeklyChallengeObjectives[0].IsRewardClaimed);
}

TEST_F(WeeklyRewardPageTest, APageLeftOpenOverTheWeeksEndStillPaysTheFilledObjectiveOnce) {
    weekly->IncreaseWeeklyChallengeObjectivesCollectAmount(3);
    const int gold = user->GetGold();
    auto* page = OpenRewardPage();
    ASSERT_NE(page, nullptr);
    // The week ends while the page waits for its tap, and the next check starts a new one.
    const int64_t finish = weekly->GetWeeklyChallengeFinishTimestamp();
    // The page was opened for the old week's objective, and the finished check below swaps in a
    // new week under it. The two presses must together pay the old 100 once and leave the new
    // first objective at 0 and unclaimed.
    SetClock(finish + 60, 3 * 3600);
    EXPECT_TRUE(weekly->IsWeeklyChallengeFinished());
    ASSERT_NE(weekly->GetWeeklyChallengeFinishTimestamp(), finish);

    page->OnNextButtonClicked();
    page->OnNextButtonClicked();
    EXPECT_EQ(user->GetGold(), gold + 100);
    EXPECT_EQ(claims, 1);
    const WeeklyChallengeObjective& first = user->GetWeeklyChallengeData().WeeklyChallengeObjectives.at(0);
    EXPECT_FALSE(first.IsRewardClaimed) << "the new week starts untouched";
    EXPECT_EQ(first.CollectAmount, 0);
    RunFor(3.0);
    EXPECT_EQ(pageClosed, 1);
    EXPECT_EQ(user->GetGold(), gold + 100);
}

TEST_F(WeeklyRewardPageTest, APageFlushedMidClaimKeepsTheClaimAndCallsNothingBack) {
    weekly->IncreaseWeeklyChallengeObjectivesCollectAmount(3);
    auto* page = OpenRewardPage();
    ASSERT_NE(page, nullptr);
    page->OnNextButtonClicked();
    RunFor(0.1);
    // This comes 0.1 s after the press, while the claim is already stored, so the claim survives
    // the flush. The close callback may run or not, but must not run twice.
    pages->FlushForSceneChange(); // a scene change while the claim animation runs
    RunFor(3.0);
    EXPECT_FALSE(pages->IsPageActive());
    EXPECT_TRUE(user->GetWeeklyChallengeData().WeeklyChallengeObjectives[0].IsRewardClaimed);
    EXPECT_LE(pageClosed, 1);
}

class MenuWeeklyChallengeBarTest : public WeeklyChallengeViewsTest {
protected:
    // The base constructor has already made the week, so the bar is built with an objective to
    // show. The play button and the page serve as anchors for the flights and are handed over
    // before a test starts one.
    MenuWeeklyChallengeBarTest() {
        canvas = Ui::MakeScreenCanvas("Menu", 10);
        auto& safe = canvas.safeArea->GetGameObject();
        play =
            Ui::Node(safe, "Play", Ui::Place::Bottom({500, 180}, 300)).GetComponent<engine::RectTransform>();
        menuPage = Ui::Node(safe, "Page", Ui::Place::Fill()).GetComponent<engine::RectTransform>();
        bar = &BuildMenuWeeklyChallengeBarUI(
            Ui::Node(safe, "WeeklyBar", Ui::Place::Center({900, 170}, {0, 560})));
        bar->SetFlightAnchors(play, menuPage, &safe);
        Frame();
    }
    Ui::ScreenCanvas canvas;
    engine::RectTransform* play = nullptr;
    engine::RectTransform* menuPage = nullptr;
    MenuWeeklyChallengeBarUI* bar = nullptr;
};

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using MenuWeeklyChallengeBarScreenshots = MenuWeeklyChallengeBarTest;

// The timer and the offline warning follow the connection without any call from the test. The same
// tap does nothing while offline and opens the ladder once the connection is back.
TEST_F(MenuWeeklyChallengeBarScreenshots, TheBarShowsTheLockTheProgressAndTheConnection) {
    EXPECT_TRUE(bar->_unlockedState->ActiveInHierarchy());
    EXPECT_EQ(bar->_progressText->Text(), "0/3");
    ASSERT_NE(bar->RewardUI(), nullptr);
    EXPECT_TRUE(Shows(*bar->RewardUI(), "100"));
    EXPECT_TRUE(bar->_timer->ActiveInHierarchy());
    view.Save(view.Draw(), "weekly-menu-bar");

    GoOffline();
    EXPECT_FALSE(bar->_timer->ActiveInHierarchy());
    EXPECT_TRUE(bar->_offlineWarning->ActiveInHierarchy());
    view.Tap(Centre(*bar->_barButton));
    EXPECT_FALSE(popups->IsPopupActive()) << "offline, the bar does not react";
    view.Save(view.Draw(), "weekly-menu-bar-offline");
    GoOnline();
    view.Tap(Centre(*bar->_barButton));
    RunFor(0.3);
    EXPECT_NE(ActivePopup<WeeklyChallengeProgressPopup>(), nullptr);
}

// A locked bar opens the info popup even without a connection, unlike the unlocked one. After the
// score is lowered, the test asks the bar to arrange itself again before reading it.
TEST_F(MenuWeeklyChallengeBarScreenshots, BelowTheUnlockScoreTheBarOpensTheInfoPopup) {
    user->AssignMiniGamesHighScoresToLocalUserData({999});
    bar->ArrangeAppropriateUI();
    EXPECT_TRUE(bar->_lockedState->ActiveInHierarchy());
    EXPECT_EQ(bar->_lockedStateDescriptionText->Text(), "UNLOCK AT\nSCORE 1000");
    view.Save(view.Draw(), "weekly-menu-bar-locked");
    GoOffline();
    view.Tap(Centre(*bar->_barButton));
    RunFor(0.3);
    EXPECT_NE(ActivePopup<WeeklyChallengeInfoPopup>(), nullptr);
}

// Runs the bar's steps one by one: the item flies in, the bar fills, the reward leaves and the
// next one arrives. The controller already holds 3 of 3 by then, so the bar merely replays the
// change, and its text is first set back to 0/3.
TEST_F(MenuWeeklyChallengeBarScreenshots, TheCollectCycleStepsRunTheirLengths) {
    weekly->IncreaseWeeklyChallengeObjectivesCollectAmount(5);
    bool flown = false, filled = false, moved = false, back = false;
    bar->SetProgressBarText(0, 3);
    engine::Sequence flight = bar->StartCollectObjectiveItemSequence(5, [&] { flown = true; });
    ASSERT_NE(bar->FlyingItem(), nullptr);
    EXPECT_TRUE(Shows(*bar->FlyingItem(), "+5"));
    const auto* item = bar->FlyingItem()->GetComponent<WeeklyChallengeObjectiveCollectItemUI>();
    ASSERT_NE(item, nullptr);
    RunFor(0.1);
    EXPECT_TRUE(item->_collectParticle->IsEmitting()) << "the item trails sparkles from the start";
    EXPECT_FALSE(bar->_collectParticle->IsAlive());
    RunFor(0.2);
    view.Save(view.Draw(), "weekly-bar-objective-flight");
    // At 0.1 + 0.2 + 0.95 = 1.25 s the item is still in flight. It lands by 1.35 s and is gone by
    // 1.40 s.
    RunFor(0.95);
    EXPECT_FALSE(flown);
    RunFor(0.1);
    EXPECT_TRUE(flown);
    EXPECT_TRUE(bar->_collectParticle->IsAlive()) << "the icon sparks as the item lands";
    RunFor(0.05);
    EXPECT_EQ(bar->FlyingItem(), nullptr);

    bar->StartFillProgressBarSequence(0, 3, 3, [&] { filled = true; });
    RunFor(0.85);
    EXPECT_TRUE(filled);
    EXPECT_EQ(bar->_progressText->Text(), "3/3");
    EXPECT_FLOAT_EQ(bar->_fillImage->FillAmount(), 1.0f);

    EXPECT_TRUE(bar->StartMoveRewardToClaimPageSequence([&] { moved = true; }).IsAlive());
    RunFor(0.7);
    EXPECT_TRUE(moved);
    bar->DespawnRewardUI();
    EXPECT_FALSE(bar->StartMoveRewardToClaimPageSequence({}).IsAlive()) << "no widget, no flight";
    // The claim comes before UpdateRewardUI, so the widget is rebuilt for the second objective,
    // worth 200, and not for the first again.
    ASSERT_TRUE(weekly->ClaimWeeklyChallengeReward(*weekly->GetWeeklyChallengeCurrentObjective()));
    bar->UpdateRewardUI();
    EXPECT_TRUE(Shows(*bar->RewardUI(), "200"));
    bar->StartMoveNewRewardToBarSequence([&] { back = true; });
    RunFor(0.75);
    EXPECT_TRUE(back);
}

} // namespace
