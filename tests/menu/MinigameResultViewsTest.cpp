/*
 * Drives the tournament result popup, in both of its versions, and the result page through a whole
 * stage instead of mocks. A test first fills the leaderboard caches and the user's scores, then
 * opens a view, lets time run frame by frame, and reads the view's own widgets. The order matters,
 * because the boards have to be in the caches before the popup opens and picks its animation from
 * them. Advertisements are scripted, so a test decides when a video loads and how it closes, and
 * claims are written down as short strings to compare.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../support/ScriptedRewardedAds.h"
#include "ResultViewStage.h"
#include "menu/MinigameResultArgs.h"
#include "menu/MinigameResultPage.h"
#include "menu/MinigameResultPopup.h"
#include "services/AdvertisementController.h"

using namespace Assets::Scripts;
using namespace resultviewtest;

namespace {

// A rewarded video the test loads and closes itself; interstitials close at once.
class ScriptedAds : public testing_support::ScriptedRewardedAds {
public:
    // Interstitials share the placements list with the rewarded videos, so one comparison shows
    // which advertisements ran and in what order. Closing happens inside the call, and a test
    // never has to finish an interstitial itself.
    void ShowInterstitial(const std::string& placement, BoolCallback, BoolCallback onClosed, BaseGoldBarUI*,
                          BaseGameplaySceneController*) override {
        placements.push_back(placement);
        onClosed(false);
    }
};

// The all-time board has its own row type, so the four fields are copied one by one. This lets
// Ladder serve both boards.
std::vector<AllTimeRow> AllTimeRows(const std::vector<WeeklyRow>& weekly) {
    std::vector<AllTimeRow> rows;
    for (const auto& w : weekly) {
        AllTimeRow row;
        row.userId = w.userId;
        row.nickname = w.nickname;
        row.rank = w.rank;
        row.score = w.score;
        rows.push_back(row);
    }
    return rows;
}

// Ranks 1..n with falling scores, the player at `myRank`.
std::vector<WeeklyRow> Ladder(int count, int myRank, const std::string& me) {
    // The score follows from the rank: 5000 - 8 * 100 gives 4200 for the eighth place. A myRank
    // outside 1..count gives a board without the player.
    std::vector<WeeklyRow> rows;
    for (int rank = 1; rank <= count; ++rank) {
        WeeklyRow row;
        row.userId = rank == myRank ? me : "p" + std::to_string(rank);
        // The player's row carries a nickname that differs from the one the user controller holds,
        // so a test can tell which of the two a view shows.
        row.nickname = rank == myRank ? "server-name" : "Player " + std::to_string(rank);
        row.rank = rank;
        row.score = 5000 - rank * 100;
        rows.push_back(row);
    }
    return rows;
}

class MinigameResultViewsTest : public ::testing::Test {
protected:
    // The stage is a member and therefore fully built and signed in when this body runs. The
    // scripted ads go into the registry here, before a view is opened.
    MinigameResultViewsTest() {
        stage.user->SetNickname("Merger");
        ads = &stage.Make<ScriptedAds>();
        stage.registry->AdvertisementController = ads;
        // A tournament week that ends in three days.
        auto week = stage.user->GetWeeklyMinigameLeaderboardData();
        // The end is counted from the controller's server time and not from the machine's clock: 3
        // * 86400 = 259200 seconds ahead. The week is changed in a local copy, so it has to be set
        // back afterwards.
        week.endTimestamp = stage.registry->TimeController->GetServerUTCTimestampInSeconds() + 3 * 86400;
        stage.user->SetWeeklyMinigameLeaderboardData(week);
    }
    // Both boards are filed under one game id, the same one under which PreviousWeekly stores last
    // week's board; a climb can only be found when the two weekly boards share it.
    void Boards(const std::vector<WeeklyRow>& weekly, const std::vector<WeeklyRow>& allTime) {
        WeeklyBoard w;
        w.gameId = "Durnwick";
        w.weeklyMinigameLeaderboardDataArr = weekly;
        stage.leaderboards->AddToWeeklyMinigameLeaderboardDict(w);
        AllTimeBoard a;
        a.gameId = "Durnwick";
        a.leaderboardDataArr = AllTimeRows(allTime);
        stage.leaderboards->AddToAllTimeMinigameLeaderboardDict(a);
    }
    void PreviousWeekly(const std::vector<WeeklyRow>& rows) {
        WeeklyBoard w;
        w.gameId = "Durnwick";
        w.weeklyMinigameLeaderboardDataArr = rows;
        stage.leaderboards->AddToPreviousWeeklyMinigameLeaderboardDict(w);
    }
    // Opens the version named by the template argument and ticks once before asking for it. The
    // result is null when another popup, or none, is active, so callers assert on it first.
    template <class TPopup> TPopup* OpenPopup(bool weeklyBest, bool allTimeBest) {
        auto args = std::make_shared<MinigameResultPopupArgs>(weeklyBest, allTimeBest, false);
        // The two versions have separate show calls but take the same arguments, so the choice is
        // made at compile time.
        if constexpr (std::is_same_v<TPopup, MinigameResultPopupAB>) {
            stage.popups->ShowMinigameResultPopupAB(args);
        } else {
            stage.popups->ShowMinigameResultPopup(args);
        }
        stage.Tick();
        return stage.ActivePopup<TPopup>();
    }
    static std::vector<std::string> ShownRanks(const MinigameResultTab& tab) {
        std::vector<std::string> ranks;
        for (const auto& row : tab._otherItems) {
            // Rows that are switched off stay in the vector, so reading them all would also report
            // places the player can't see.
            if (row->GetGameObject().ActiveSelf()) {
                ranks.push_back(row->_rankTexts[0]->Text());
            }
        }
        return ranks;
    }

    ResultViewStage stage;
    // Points at a component that lives on the stage; it is not owned here.
    ScriptedAds* ads = nullptr;
};

TEST_F(MinigameResultViewsTest, ThePopupListsTheBoardsAndMarksThePlayerByExactId) {
    stage.user->SetAllTimeMinigameLeaderboardHighScore(4200);
    stage.user->SetWeeklyMinigameLeaderboardHighScore(3300);
    auto weekly = Ladder(20, 8, stage.Me());
    // A 21st row whose id begins with the player's whole id. A comparison by prefix would take it
    // for the player, and rank 21 would then be missing from the list below.
    weekly.push_back(weekly[0]);
    weekly.back().userId = stage.Me() + "x";
    weekly.back().rank = 21;
    Boards(weekly, Ladder(12, 2, stage.Me()));
    auto* popup = OpenPopup<MinigameResultPopup>(false, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsWeeklyTabActive());
    EXPECT_FALSE(popup->IsNewWeeklyRank());

    // Weekly: the list starts at the first place (no top rows on this tab) and holds the whole board.
    const auto& w = popup->_weekly;
    // Rank 8 is absent because the player's place is drawn by a row of its own, which leaves 20 of
    // the 21 rows here.
    EXPECT_EQ(ShownRanks(w),
              (std::vector<std::string>{"1",  "2",  "3",  "4",  "5",  "6",  "7",  "9",  "10", "11",
                                        "12", "13", "14", "15", "16", "17", "18", "19", "20", "21"}));
    ASSERT_TRUE(w._youItem->GetGameObject().ActiveSelf());
    EXPECT_EQ(w._youItem->_rankTexts[0]->Text(), "8");
    EXPECT_EQ(w._youItem->_nicknameText->Text(), "Merger");
    // Items line up with board rows by index, so index 7 is rank 8. The item is switched off and
    // not removed, which keeps the later items at their places.
    EXPECT_FALSE(w._otherItems[7]->GetGameObject().ActiveSelf()) << "the player's own row takes its place";

    // All-time: the player second among the top places, marked there only.
    const auto& a = popup->_allTime;
    // On this tab ranks 1 to 3 have their own items, index 1 being the second place. The list
    // below therefore starts at rank 4.
    EXPECT_TRUE(a._topRankItems[1]->IsYouShown());
    EXPECT_FALSE(a._topRankItems[0]->IsYouShown());
    EXPECT_EQ(a._topRankItems[1]->_nicknameText->Text(), "Merger");
    EXPECT_EQ(ShownRanks(a), (std::vector<std::string>{"4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    // The player already stands among the top places, so the separate row would show the same
    // place twice.
    EXPECT_FALSE(a._youItem->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->_nextButton->Interactable());
    // Gives the opening animation time to finish before the picture is taken.
    stage.Run(0.3);
    stage.Shoot("minigame-result-popup-weekly");
    popup->OnAllTimeTabClicked();
    stage.Shoot("minigame-result-popup-all-time");
}

TEST_F(MinigameResultViewsTest, AClimbOfTenPlacesShowsTheMergedBoardAndCountsTheRankUp) {
    // Last week's board had the player 25th of 40; now 12th of a board cut at 14.
    PreviousWeekly(Ladder(40, 25, stage.Me()));
    Boards(Ladder(14, 12, stage.Me()), Ladder(12, 2, stage.Me()));
    auto* popup = OpenPopup<MinigameResultPopup>(false, false);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsNewWeeklyRank());
    ASSERT_TRUE(popup->ShownWeeklyBoard().has_value());
    const auto& rows = popup->ShownWeeklyBoard()->weeklyMinigameLeaderboardDataArr;
    // Last week's ranks 15 to 40 are 26 rows; one of them is the player's old 25th place, which is
    // left out, so 14 + 26 - 1 = 39.
    ASSERT_EQ(rows.size(), 39u) << "14 current rows, then ranks 15..40 of last week without the player";
    // The seam between the boards: index 13 is the last current row and index 14 the first one
    // taken from last week, with no rank skipped or repeated.
    EXPECT_EQ(rows[13].rank, 14);
    EXPECT_EQ(rows[14].rank, 15);
    EXPECT_EQ(rows.back().rank, 40);
    EXPECT_TRUE(popup->IsNewRankSequenceActive());
    // Leaving is blocked while the climb plays; the button comes back once the sequence has ended.
    EXPECT_FALSE(popup->_nextButton->Interactable());
    const auto& w = popup->_weekly;
    // The row opens with last week's rank and counts to the new one, so 25 is right here and 12
    // only at the end.
    EXPECT_EQ(w._youItem->_rankTexts[0]->Text(), "25");
    EXPECT_TRUE(w._threeDotsItem->GetGameObject().ActiveSelf());
    // A blank row keeps the 12th place open; the player's row waits below it, fixed on screen, while the
    // list slides down under it until the blank place reaches it.
    ASSERT_TRUE(w._invisibleLeaderboardItem->GetGameObject().ActiveSelf());
    // Rows are 120 units high and the first lies at 0, so the twelfth lies 11 rows down, at -1320.
    EXPECT_FLOAT_EQ(w._invisibleLeaderboardItem->GetRectTransform()->AnchoredPosition().y, -120.0f * 11);
    // A child of the content would move along with the scrolling. The row is taken out for the
    // climb and must be put back afterwards, which is checked below.
    EXPECT_NE(w._youItem->GetTransform().Parent(), &w._listContent->GetTransform()) << "out of the list";
    const float startY = w._listContent->AnchoredPosition().y;
    stage.Run(0.8);
    stage.Shoot("minigame-result-popup-climb");
    EXPECT_LT(w._listContent->AnchoredPosition().y, startY);
    // Together with the 0.8 seconds above this makes 1.8 seconds, by which time the climb is over.
    stage.Run(1.0);
    EXPECT_FALSE(popup->IsNewRankSequenceActive());
    EXPECT_FALSE(w._invisibleLeaderboardItem->GetGameObject().ActiveSelf());
    EXPECT_EQ(w._youItem->GetTransform().Parent(), &w._listContent->GetTransform()) << "back in the list";
    EXPECT_EQ(w._youItem->_rankTexts[0]->Text(), "12");
    EXPECT_TRUE(popup->_nextButton->Interactable());
    // Showing the popup also replaces last week's board in the cache with the merged one, under
    // the same game id.
    const auto* stored = stage.leaderboards->GetPreviousWeeklyMinigameLeaderboardIfExist("Durnwick");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->weeklyMinigameLeaderboardDataArr.size(), 39u) << "the next game compares against it";
}

// A climb in the weekly board: the previous board's size and the player's place in it, the current one's.
struct Climb {
    const char* name;
    const char* testName;
    int previousRows, previousRank, rows, rank;
};

// Found by googletest through the argument's type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const Climb& climb, std::ostream* os) {
    *os << climb.name;
}

// Adds a parameter to the shared fixture, so the climb cases use the same stage, ads and helpers
// as the plain tests.
class MinigameResultClimbTest : public MinigameResultViewsTest,
                                public ::testing::WithParamInterface<Climb> {};

// Through the whole climb the player's row stands in the list's window, and it comes to rest on the blank
// row that keeps its new place, also when the list cannot scroll far enough to bring that place to it.
TEST_P(MinigameResultClimbTest, TheClimbingRowStaysInTheListAndLandsOnItsNewPlace) {
    const Climb& climb = GetParam();
    PreviousWeekly(Ladder(climb.previousRows, climb.previousRank, stage.Me()));
    Boards(Ladder(climb.rows, climb.rank, stage.Me()), Ladder(12, 2, stage.Me()));
    auto* popup = OpenPopup<MinigameResultPopup>(false, false);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsNewRankSequenceActive());
    const auto& w = popup->_weekly;
    EXPECT_FALSE(w._threeDotsItem->_preloader->ActiveSelf()) << "the dots are no row being loaded";
    // These references are taken once, but the bounds are read anew in the loop, because the list
    // and the row move from frame to frame.
    const engine::RectTransform& window = *w._scrollRect->Viewport();
    const engine::RectTransform& own = *w._youItem->GetRectTransform();
    const engine::RectTransform& place = *w._invisibleLeaderboardItem->GetRectTransform();
    stage.Run(0.35); // the popup has scaled in, the row has swollen
    // The limit of 120 frames ends the loop if the sequence hangs; the check after the loop then
    // fails instead of the test running forever.
    for (int frame = 0; popup->IsNewRankSequenceActive() && frame < 120; ++frame) {
        const engine::Rect inside = window.WorldBounds();
        const engine::Rect row = own.WorldBounds();
        // Four canvas units above the window's top edge, as the list stands after focusing on a row.
        EXPECT_LE(row.yMax(), inside.yMax() + 3.0f) << "frame " << frame;
        // The lower edge has no tolerance, unlike the upper one: the row may not reach below the
        // window at all.
        EXPECT_GE(row.yMin(), inside.yMin()) << "frame " << frame;
        if (frame == 30) {
            stage.Shoot(std::string("minigame-result-popup-climb-") + climb.name);
        }
        // By this frame the counting is done while the sequence still runs, so the row and the
        // blank place can be compared before the blank row is switched off.
        if (frame == 60) {
            EXPECT_NEAR(row.yMax(), place.WorldBounds().yMax(), 0.5f) << "the count has ended on its place";
        }
        stage.Tick();
    }
    EXPECT_FALSE(popup->IsNewRankSequenceActive());
    // Checked once more after the end, since the row has changed its parent by then and could have
    // jumped.
    EXPECT_LE(own.WorldBounds().yMax(), window.WorldBounds().yMax() + 3.0f);
    EXPECT_GE(own.WorldBounds().yMin(), window.WorldBounds().yMin());
    EXPECT_EQ(w._youItem->_rankTexts[0]->Text(), std::to_string(climb.rank));
}

// The first case climbs 13 places, from 25 to 12, and the second 12 places, from 40 to 28,
// starting near the end of a longer board. The last argument names the cases by testName in place
// of a running number.
INSTANTIATE_TEST_SUITE_P(Places, MinigameResultClimbTest,
                         ::testing::Values(Climb{"mid-list", "MidList", 40, 25, 14, 12},
                                           Climb{"list-end", "ListEnd", 50, 40, 30, 28}),
                         [](const auto& info) { return std::string(info.param.testName); });

TEST_F(MinigameResultViewsTest, TheSecondVersionOpensOnAllTimeAndPlaysTheBestScoreThere) {
    stage.user->SetAllTimeMinigameLeaderboardHighScore(4800);
    Boards(Ladder(10, 5, stage.Me()), Ladder(10, 6, stage.Me()));
    auto* popup = OpenPopup<MinigameResultPopupAB>(false, true);
    ASSERT_NE(popup, nullptr);
    // The opening sound belongs to the popup and plays at once, while the confetti and landing
    // sounds wait for their moments in the sequence.
    EXPECT_TRUE(popup->_popupOpeningAudioSource->IsPlaying());
    EXPECT_FALSE(popup->IsWeeklyTabActive());
    EXPECT_TRUE(popup->IsNewBestScoreSequenceActive());
    EXPECT_FALSE(popup->_homeButton->Interactable());
    EXPECT_FALSE(popup->_confettiParticle->IsAlive()) << "the badge grows first";
    EXPECT_FALSE(popup->_confettiExplosionAudioSource->IsPlaying());
    // Half a second lies between the confetti and the landing, so this point shows the one running
    // and the other not yet begun.
    stage.Run(0.5);
    EXPECT_TRUE(popup->_confettiParticle->IsAlive());
    EXPECT_GT(popup->_confettiParticle->ParticleCount(), 0);
    EXPECT_TRUE(popup->_confettiExplosionAudioSource->IsPlaying());
    EXPECT_FALSE(popup->_trophyBadgeLandingParticle->IsAlive());
    stage.Shoot("minigame-result-popup-b-best-score");
    // With the half second above this comes to 1.7 seconds, just past the landing.
    stage.Run(1.2); // the badge lands on the trophy at 1.6 s
    EXPECT_FALSE(popup->IsNewBestScoreSequenceActive());
    const auto& trophy = *popup->_allTime._newBestScoreTrophyBadgeImage;
    EXPECT_TRUE(trophy.GetGameObject().ActiveSelf());
    // Both tabs have a trophy badge; only the one on the tab with the new best may light up.
    EXPECT_FALSE(popup->_weekly._newBestScoreTrophyBadgeImage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->_trophyBadgeLandingParticle->IsAlive());
    // World positions are compared because the particles and the trophy need not share a parent.
    EXPECT_LT(
        (popup->_trophyBadgeLandingParticle->GetTransform().Position() - trophy.GetTransform().Position())
            .Magnitude(),
        0.01f)
        << "the landing sparks go off on the trophy";
    EXPECT_TRUE(popup->_trophyBadgeLandingAudioSource->IsPlaying());
    EXPECT_TRUE(popup->_homeButton->Interactable());
}

// --- The result page ----------------------------------------------------------------------------------

class MinigameResultPageTest : public MinigameResultViewsTest {
protected:
    // Opens the page with callbacks that note a claim as text: "x1 150" for the plain one and "x2
    // 300 150" for factor, total and extra. The factor is cast to int so that it prints without
    // decimals.
    MinigameResultPageAB* OpenPage(int score, int earned, bool best) {
        stage.pages->ShowMinigameResultPageAB(std::make_shared<PageArgs::MinigameResultPageABArgs>(
            score, earned, best, stage.goldBar,
            [this](int amount) { claims.push_back("x1 " + std::to_string(amount)); },
            [this](float factor, int total, int extra) {
                claims.push_back("x" + std::to_string(static_cast<int>(factor)) + " " +
                                 std::to_string(total) + " " + std::to_string(extra));
            }));
        stage.Tick();
        return stage.ActivePage<MinigameResultPageAB>();
    }
    std::vector<std::string> claims;
};

TEST_F(MinigameResultPageTest, ShowsTheBalanceBeforeTheGameAndOffersTheGoldOnceOrTwice) {
    stage.user->SetAllTimeMinigameLeaderboardHighScore(2400);
    stage.user->SetGold(1000);
    auto* page = OpenPage(800, 150, false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_claimX1GoldAmountText->Text(), "150");
    EXPECT_EQ(page->_claimX2GoldAmountText->Text(), "300");
    // The user's 1000 gold already includes the 150 just earned, so the bar opens at 1000 - 150 =
    // 850 and has something to count up to.
    EXPECT_EQ(stage.goldBar->_goldAmountText->Text(), "850");
    EXPECT_EQ(page->_titleText->Text(), "Game Over");
    EXPECT_FALSE(page->_confettiParticleSystem->GetGameObject().ActiveSelf()) << "no confetti without a best";
    EXPECT_FALSE(page->_claimX1Button->Interactable()) << "not before the sequence ends";
    // Long enough for the opening sequence to end, which is what enables the claim buttons.
    stage.Run(3.8);
    EXPECT_EQ(page->_scoreText->Text(), "800");
    EXPECT_TRUE(page->_claimX2Button->Interactable());
    stage.Shoot("minigame-result-page-game-over");

    // No video yet: the preloader waits; once one loads, the doubled claim goes through it.
    page->OnClaimX2ButtonClicked();
    EXPECT_TRUE(page->IsAdCheckRunning());
    // Waiting for a video must not lock the player in: the plain claim stays open meanwhile.
    EXPECT_TRUE(page->_claimX1Button->Interactable());
    ads->loaded = true;
    // The page looks for a video by itself as time passes; a little over a second is enough for it
    // to notice and stop waiting.
    stage.Run(1.1);
    EXPECT_FALSE(page->IsAdCheckRunning());
    page->OnClaimX2ButtonClicked();
    ASSERT_EQ(ads->placements, (std::vector<std::string>{"LevelEndClaimX2"}));
    EXPECT_TRUE(claims.empty());
    // The completion is moved out before it is called, which leaves the member free for the next
    // video.
    auto close = std::move(ads->pendingClose);
    close(false);
    EXPECT_TRUE(claims.empty()) << "a failed video gives nothing";
    EXPECT_TRUE(page->_claimX1Button->Interactable());
    page->OnClaimX2ButtonClicked();
    close = std::move(ads->pendingClose);
    close(true);
    // The total of 300 already contains the extra 150; adding the two up would pay too much.
    EXPECT_EQ(claims, (std::vector<std::string>{"x2 300 150"}));
}

TEST_F(MinigameResultPageTest, NothingEarnedDoublesToNothingWithoutAnAdvertisement) {
    // The title follows the best flag and not the score, so a score of 0 still reads as a best.
    auto* page = OpenPage(0, 0, true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_titleText->Text(), "Best Score!");
    stage.Run(2.0);
    // Twice nothing is nothing, so the claim goes through at once and no placement is recorded.
    page->OnClaimX2ButtonClicked();
    EXPECT_EQ(claims, (std::vector<std::string>{"x2 0 0"}));
    EXPECT_TRUE(ads->placements.empty());
}

TEST_F(MinigameResultPageTest, APlainClaimPaysTheEarnedGoldThenShowsTheEndGameBreak) {
    stage.user->SetAllTimeMinigameLeaderboardHighScore(3100);
    auto* page = OpenPage(3100, 150, true);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->_confettiParticleSystem->IsAlive());
    stage.Run(0.5); // the confetti goes off at 0.4 s, with its sound
    EXPECT_GT(page->_confettiParticleSystem->ParticleCount(), 0);
    EXPECT_TRUE(page->_confettiParticleAudioSource->IsPlaying());
    stage.Run(0.4);
    stage.Shoot("minigame-result-page-best-score");
    stage.Run(2.5);
    EXPECT_EQ(page->_highScoreText->Text(), "3100");
    page->OnClaimX1ButtonClicked();
    // The claim is noted inside the click, before more time runs; the interstitial comes only
    // during the seconds after it.
    EXPECT_EQ(claims, (std::vector<std::string>{"x1 150"}));
    stage.Run(3.0);
    EXPECT_EQ(ads->placements, (std::vector<std::string>{"EndGame"}));
}

} // namespace
