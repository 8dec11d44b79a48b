/*
 * Drives the daily challenge's menu page, calendar, win bar and reward page through their button
 * handlers and reads back texts, colours, positions and visibility. The fixture puts the clock on
 * 9 December 2026 and builds a canvas; a test sets the switch, score and wins, builds the page,
 * and calls RepreparePage after later changes. Claiming leads from the menu page to a queued
 * reward page, whose Next button opens the chest and starts the coin and power-up flights.
 * Transitions take time, so tests run frames before they look at the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ChallengeFixture.h"
#include "engine/SceneManager.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/ViewLayout.h"
#include "live/DailyChallengeViews.h"
#include "player/LedgerGoldBarUI.h"

using namespace Assets::Scripts;
using namespace challengetest;
using Status = DailyChallengeDayStatusTypes;
using State = DailyChallengePageState;
using Reward = Assets::VornGames::Common::Scripts::DailyChallengeReward;

namespace {

// The four fields of a look are tick shown, number shown, number colour and background colour.
// Today is passed as 9, so the same open status gets the current-day background on the 9th and the
// ordinary one on the 10th. When the feature is not open, a completed day shows neither tick nor
// number.
TEST(DailyChallengeViewRules, CellsAreDrawnByTheirDayAndStatus) {
    struct Case {
        int day;
        Status status;
        bool open;
        DailyChallengeDayLook look;
    };
    const Case cases[] = {
        {0, Status::Available, true, {false, false, kDailyPlayableNumber, kDailyUnavailableBackground}},
        {5, Status::Completed, true, {true, false, kDailyPlayableNumber, kDailyAvailableBackground}},
        {5, Status::Completed, false, {false, false, kDailyPlayableNumber, kDailyAvailableBackground}},
        {5, Status::Failed, true, {false, true, kDailyFailedNumber, kDailyAvailableBackground}},
        {9, Status::Available, true, {false, true, kDailyPlayableNumber, kDailyCurrentDayBackground}},
        {10, Status::Available, true, {false, true, kDailyPlayableNumber, kDailyAvailableBackground}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(DailyChallengeDayLookOf(c.day, c.status, 9, c.open), c.look);
    }
}

class DailyChallengeViewsTest : public ChallengeTest {
protected:
    DailyChallengeViewsTest() {
        // The clock is set before the update so that the 1st to the 8th are already failed and the
        // 9th is open when a test begins.
        SetClock(Utc(2026, 12, 9, 9), 3 * 3600); // Wednesday 9 December, local noon
        daily->UpdateDailyChallengeData();
        canvas = Ui::MakeScreenCanvas("Menu", 10);
        auto* loading =
            &engine::GameObject::Create("SceneLoadingController").AddComponent<SceneLoadingController>();
        loading->UsePreferenceStore(*store);
        registry->SceneLoadingController = loading;
        // An empty builder is enough: the tests only check that the scene becomes the active one,
        // and no gameplay has to be built.
        view.runtime.Scenes().Register("GameplayScene", [](engine::Runtime&) {});
    }
    void SwitchOn() { SetRemote(DailyChallengeController::kSwitchKey, 1); }
    // The page reads the player's state when it is prepared. Set the score, switch and wins before
    // this call, or call RepreparePage afterwards.
    DailyChallengeMenuPage& BuildPage() {
        page = &BuildDailyChallengeMenuPage(canvas.safeArea->GetGameObject());
        Frame();
        page->PreparePage();
        return *page;
    }
    void Win(int day) { daily->SetCurrentDailyChallengeDayStatus(day, Status::Completed); }
    // The challenge on, a best score that unlocks it and the month's first three days won: a chest is due.
    void WinTheFirstThreeDays() {
        SwitchOn();
        SetBestScore(25000);
        Win(1);
        Win(2);
        Win(3);
    }
    // Being active in the hierarchy includes the parents, so an object under a hidden layer counts
    // as not visible. An empty handle or null pointer gives false.
    bool Visible(const engine::Handle<engine::GameObject>& o) const { return o && o->ActiveInHierarchy(); }
    bool Visible(const engine::Button* b) const {
        return b != nullptr && b->GetGameObject().ActiveInHierarchy();
    }

    Ui::ScreenCanvas canvas;
    DailyChallengeMenuPage* page = nullptr;
};

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using DailyChallengeViewScreenshots = DailyChallengeViewsTest;

TEST_F(DailyChallengeViewScreenshots, ThePageOffersLockPlayClaimOrSolvedInThatOrder) {
    SetBestScore(19999);
    BuildPage();
    EXPECT_EQ(page->State(), State::Locked);
    EXPECT_EQ(page->_warningText->Text(), "UNLOCK AT\n20000 SCORE");
    view.Save(view.Draw(), "daily-page-locked");

    // The score is now high enough but the switch is still off, which gives a state of its own
    // under the same lock layer.
    SetBestScore(20000);
    page->RepreparePage();
    EXPECT_EQ(page->State(), State::ComingSoon);
    EXPECT_EQ(page->_warningText->Text(), "COMING SOON");
    EXPECT_TRUE(Visible(page->_lockLayer));

    SwitchOn();
    // This wins the 3rd of the month, the only win so far, so the count is 1 and the first chest
    // is due.
    Win(3);
    page->RepreparePage();
    EXPECT_EQ(page->State(), State::Claim);
    EXPECT_TRUE(Visible(page->_claimButton.Get()));
    EXPECT_FALSE(Visible(page->_playButton.Get())) << "a chest due comes before today's game";

    daily->SetIsRewardClaimed(DailyChallengeRewardTypes::FirstReward, true);
    page->RepreparePage();
    EXPECT_EQ(page->State(), State::Play);
    EXPECT_TRUE(Visible(page->_playButton.Get()));
    EXPECT_FALSE(Visible(page->_lockLayer));

    // Today's win brings the count to 2, which has no chest. With a chest due the page would show
    // Claim instead of Solved.
    Win(9);
    page->RepreparePage();
    EXPECT_EQ(page->State(), State::Solved);
    EXPECT_TRUE(Visible(page->_puzzleSolvedButton));
    EXPECT_FALSE(Visible(page->_playButton.Get()));
}

TEST_F(DailyChallengeViewScreenshots, TheCalendarLaysOutTheMonthWithTodayAndItsArrows) {
    SwitchOn();
    SetBestScore(25000);
    // A player who has been here since November: both months are kept.
    SetClock(Utc(2026, 11, 20, 9), 3 * 3600);
    user->SetCurrentDailyChallengeData(DailyChallengeData(std::chrono::year{2026} / std::chrono::November));
    user->SetPreviousDailyChallengeData(DailyChallengeData(std::chrono::year{2026} / std::chrono::November));
    // Marks 3 November, because November is the current month at this point. The update after the
    // clock change moves it to the previous month and starts December.
    Win(3);
    SetClock(Utc(2026, 12, 9, 9), 3 * 3600);
    daily->UpdateDailyChallengeData();
    Win(1);
    Win(2);
    BuildPage();
    MenuDailyChallengeCalendarUI& calendar = *page->_menuDailyChallengeCalendarUI;
    EXPECT_EQ(calendar._dateText->Text(), "DECEMBER 2026");
    // December 2026 starts on a Tuesday.
    EXPECT_EQ(calendar._dayBlockItems[0].day, 0);
    // With one empty cell before the 1st, the cell index equals the day number in December: cell
    // 31 holds the 31st and cell 32 is empty again.
    EXPECT_EQ(calendar._dayBlockItems[1].day, 1);
    EXPECT_EQ(calendar._dayBlockItems[31].day, 31);
    EXPECT_EQ(calendar._dayBlockItems[32].day, 0);
    EXPECT_TRUE(calendar._dayBlockItems[1].tick->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(calendar._dayBlockItems[4].status, Status::Failed);
    EXPECT_EQ(calendar._dayBlockItems[9].background->GetColor(), kDailyCurrentDayBackground)
        << "today, the 9th";
    EXPECT_EQ(calendar._dayBlockItems[10].background->GetColor(), kDailyAvailableBackground);
    // An arrow shows only when there is a kept month in its direction. From December that is
    // November on the left; after the click only the way back is left.
    EXPECT_TRUE(calendar._leftArrowButton->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(calendar._rightArrowButton->GetGameObject().ActiveInHierarchy());
    view.Save(view.Draw(), "daily-page-calendar");

    calendar.OnLeftArrowButtonClicked();
    EXPECT_EQ(calendar._dateText->Text(), "NOVEMBER 2026");
    // The cell is the offset plus the day minus one: 6 + 3 - 1 = 8.
    EXPECT_EQ(calendar._dayBlockItems[8].day, 3) << "November 2026 starts on a Sunday: offset 6";
    EXPECT_EQ(calendar._dayBlockItems[8].status, Status::Completed);
    EXPECT_FALSE(calendar._leftArrowButton->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(calendar._rightArrowButton->GetGameObject().ActiveInHierarchy());
    view.Save(view.Draw(), "daily-page-calendar-previous");
}

TEST_F(DailyChallengeViewsTest, ANewPlayerSeesNoArrowsAndALockedMonthShowsNoTicks) {
    SetBestScore(25000);
    // The win is stored although the switch is off, so the missing tick below comes from the lock
    // and not from a missing win.
    Win(2);
    BuildPage();
    MenuDailyChallengeCalendarUI& calendar = *page->_menuDailyChallengeCalendarUI;
    EXPECT_FALSE(calendar._leftArrowButton->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(calendar._rightArrowButton->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(calendar._dayBlockItems[2].tick->GetGameObject().ActiveInHierarchy()) << "switched off";
    EXPECT_FALSE(calendar._dayBlockItems[2].number->GetGameObject().ActiveInHierarchy());
}

TEST_F(DailyChallengeViewsTest, PlayStartsTodaysGameOnlyWhenTheDayIsOpen) {
    BuildPage(); // locked
    // Calls the handler directly, so the page's own state has to refuse the click; a hidden button
    // is no protection here.
    page->OnPlayButtonClicked();
    Frame();
    EXPECT_EQ(session->LastSelectedGameMode(), Assets::VornGames::Common::Scripts::GameModes::Standard);

    SwitchOn();
    SetBestScore(20000);
    page->RepreparePage();
    ASSERT_EQ(page->State(), State::Play);
    page->OnPlayButtonClicked();
    EXPECT_EQ(session->LastSelectedGameMode(), Assets::VornGames::Common::Scripts::GameModes::DailyChallenge);
    // The game mode is set at once, but the scene changes only after a transition, which this time
    // has to cover.
    RunFor(0.7);
    EXPECT_EQ(view.runtime.Scenes().GetActiveScene().name, "GameplayScene");
}

TEST_F(DailyChallengeViewsTest, AWinBarGrowsFromTheLastWinAfterADailyWin) {
    WinTheFirstThreeDays();
    // Has to be set before the page is built: preparing the bar consumes the flag. With it the bar
    // starts at the fill for two wins, 0.25, and grows to the fill for three, 0.4295.
    session->SetIsDailyChallengeCompleted(true);
    BuildPage();
    MenuDailyChallengeRewardProgressBarUI& bar = *page->_menuDailyChallengeRewardProgressBarUI;
    EXPECT_NEAR(bar._fillImage->FillAmount(), 0.25f, 0.001f);
    RunFor(0.55);
    EXPECT_NEAR(bar._fillImage->FillAmount(), 0.4295f, 0.001f);
    EXPECT_EQ(bar._goalLabels[0]->Text(), "WIN");
    EXPECT_EQ(bar._goalLabels[1]->Text(), "WINS");
    EXPECT_EQ(bar._goalNumbers[3]->Text(), "24");
    EXPECT_FALSE(session->IsDailyChallengeCompleted()) << "read once";
}

class DailyRewardPageTest : public DailyChallengeViewsTest {
protected:
    // Gives null when no page is active or the active one is of another type. Call it again after
    // frames have run, since a different reward page may have taken over.
    DailyChallengeRewardPage* Shown() const {
        return dynamic_cast<DailyChallengeRewardPage*>(pages->GetCurrentActivePage());
    }
};

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using DailyRewardPageScreenshots = DailyRewardPageTest;

TEST_F(DailyRewardPageScreenshots, TheChestIsLaidOutByItsRewardCountAndOpenedOnce) {
    WinTheFirstThreeDays();
    BuildPage();
    const int gold = user->GetGold();
    int opened = 0;
    auto counted = daily->OnDailyChallengeRewardChestOpen.Subscribe([&](const Reward&) { ++opened; });
    page->OnClaimButtonClicked();
    // Both clicks come before any frame runs, so the second finds the chest still due and queues
    // another page.
    page->OnClaimButtonClicked(); // two pages queued for one chest
    RunFor(0.3);
    DailyChallengeRewardPage* chest = Shown();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->_goldRewardAmountText->Text(), "+200");
    // Gold and two power-ups make three rewards: gold sits centred in the lower row and the
    // power-ups above it. The two-reward chest uses a single row instead.
    EXPECT_EQ(chest->_goldRewardParent->GetComponent<engine::RectTransform>()->AnchoredPosition(),
              (engine::Vector2{0.0f, -245.7f}));
    EXPECT_EQ(chest->_firstPowerUpRewardParent->GetComponent<engine::RectTransform>()->AnchoredPosition(),
              (engine::Vector2{-168.0f, 34.0f}));
    EXPECT_TRUE(chest->_secondPowerUpRewardParent->ActiveInHierarchy());
    EXPECT_EQ(chest->_secondPowerUpRewardAmountText->Text(), "+1");
    view.Save(view.Draw(), "daily-reward-page");

    chest->OnNextButtonClicked();
    // A repeated Next on the same page and a Next on the second queued page must both leave the
    // chest opened once and the gold credited once.
    chest->OnNextButtonClicked();
    RunFor(0.3);
    if (DailyChallengeRewardPage* second = Shown())
        second->OnNextButtonClicked();
    RunFor(0.3);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(user->GetGold(), gold + 200);
    EXPECT_FALSE(daily->IsDailyChallengeRewardClaimable());
    // The three wins are on the 1st to the 3rd and the chest is now claimed, so today, the 9th, is
    // still open to play.
    EXPECT_EQ(page->State(), State::Play) << "the page shows today's game again";
    RunFor(3.0);
    EXPECT_EQ(page->FlyingPowerUpCount(), 0);
}

// After the chest's page closes the coins fly into the gold bar first; only once they are in does each
// power-up take off, the second 0.2 s and the first 0.55 s later (real time).
TEST_F(DailyRewardPageScreenshots, TheCoinsFlyFirstThenEachPowerUpAfterItsOwnWait) {
    WinTheFirstThreeDays();
    BuildPage();
    auto& bar = BuildGoldBar<GoldBarUI>(canvas.safeArea->GetGameObject());
    // The page needs the bar before the claim, as the power-ups wait for the coins to arrive
    // there.
    page->SetGoldBarUI(&bar);
    const auto reward = *daily->GetAppropriateDailyChallengeReward();
    ASSERT_GT(reward.GoldRewardAmount, 0);
    ASSERT_EQ(reward.PowerUpRewards.size(), 2u);
    // At most five icons fly for one power-up, however many are given. The three-win chest gives
    // one of each, so both numbers are 1 here.
    const int first = std::min(reward.PowerUpRewards[0].PowerUpAmount, 5);
    const int second = std::min(reward.PowerUpRewards[1].PowerUpAmount, 5);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);

    page->OnClaimButtonClicked();
    RunFor(0.3);
    DailyChallengeRewardPage* chest = Shown();
    ASSERT_NE(chest, nullptr);
    chest->OnNextButtonClicked();
    EXPECT_TRUE(bar.IsGoldBarFreezed()) << "the bar waits for the coins";
    int frames = 0;
    // Waits for the coins instead of a fixed time. The limit of 600 frames ends the loop if the
    // bar never thaws, and the assertion after it then fails.
    while (bar.IsGoldBarFreezed() && frames++ < 600) {
        ASSERT_EQ(page->FlyingPowerUpCount(), 0) << "no power-up before the coins are in";
        // Presses Next on a reward page that is still shown, once its button accepts input, so an
        // open page cannot hold up the flights.
        if (DailyChallengeRewardPage* shown = Shown();
            shown != nullptr && shown->_nextButton->IsInteractable())
            shown->OnNextButtonClicked();
        Frame();
    }
    ASSERT_FALSE(bar.IsGoldBarFreezed());
    EXPECT_GT(frames, 30) << "the coins took their flight";
    // The checks fall at about 0.15, 0.25, 0.45 and 0.75 s after the coins are in, on either side
    // of the 0.2 s and 0.55 s waits. At the last one the second power-up's icon is still in the
    // air and counts too.
    RunFor(0.15);
    EXPECT_EQ(page->FlyingPowerUpCount(), 0);
    RunFor(0.1);
    EXPECT_EQ(page->FlyingPowerUpCount(), second) << "the second power-up goes first, 0.2 s after the coins";
    RunFor(0.2);
    EXPECT_EQ(page->FlyingPowerUpCount(), second);
    RunFor(0.3); // its icons leave 0.05 s apart
    EXPECT_EQ(page->FlyingPowerUpCount(), second + first) << "the first 0.55 s after the coins";
    view.Save(view.Draw(), "daily-page-power-up-flights");
    RunFor(3.0);
    EXPECT_EQ(page->FlyingPowerUpCount(), 0);
}

TEST_F(DailyRewardPageTest, AOneWinChestShowsGoldAndAHammer) {
    SwitchOn();
    SetBestScore(25000);
    Win(1);
    // Opens the reward page straight from the controller, without a menu page behind it.
    daily->ShowDailyChallengeRewardPage();
    RunFor(0.3);
    DailyChallengeRewardPage* chest = Shown();
    ASSERT_NE(chest, nullptr);
    // Gold counts as one reward beside each kind of power-up, so gold and a hammer make 2.
    EXPECT_EQ(DailyChallengeRewardPage::GetRewardCount(*daily->GetAppropriateDailyChallengeReward()), 2);
    EXPECT_EQ(chest->_goldRewardParent->GetComponent<engine::RectTransform>()->AnchoredPosition(),
              (engine::Vector2{-160.0f, -188.0f}));
    EXPECT_EQ(chest->_firstPowerUpRewardParent->GetComponent<engine::RectTransform>()->AnchoredPosition(),
              (engine::Vector2{230.0f, -188.0f}));
    EXPECT_FALSE(chest->_secondPowerUpRewardParent->ActiveInHierarchy());
    EXPECT_EQ(chest->_firstPowerUpRewardAmountText->Text(), "+1");
    // Closing is ignored on this page; the player leaves it through Next, which is where the chest
    // is credited.
    chest->OnCloseButtonClicked();
    RunFor(0.3);
    EXPECT_EQ(Shown(), chest) << "the back key leaves the chest open";
}

} // namespace
