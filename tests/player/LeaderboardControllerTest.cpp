/*
 * Tests fetching, storing and reloading of minigame leaderboards against a scripted server peer. A
 * test installs the answer for the boards path, then Fetch sends a request and runs frames until
 * the callback comes. The result is checked in the controller's lookups, in the lists of the
 * player record and in the events raised. Destroying and recreating the component stands for a new
 * run, in which boards from the player record reappear as the previous ones.
 */
#include "player/LeaderboardController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameServerFixture.h"
#include "platform/JsonRecord.h"

using namespace Assets::Scripts;
using namespace playertest;
namespace Board = Assets::Scripts::Model::DTO::Leaderboard;

namespace {

constexpr const char* kBoardsPath = "leaderboard/getMinigameLeaderboards";

// Rows are numbered from 0 while their last two values run from 1 upward and from 1000 downward,
// so three rows end in (1, 1000), (2, 999) and (3, 998). Zero rows gives a board that exists but
// is empty.
Board::AllTimeMinigameLeaderboardDTO AllTime(const std::string& gameId, int rows) {
    Board::AllTimeMinigameLeaderboardDTO board{gameId, "alltime", {}};
    for (int i = 0; i < rows; ++i) {
        board.leaderboardDataArr.push_back(
            {"user-" + std::to_string(i), "Pet1000" + std::to_string(i), "TR", "", i + 1, 1000 - i});
    }
    return board;
}

// The board and each of its rows carry the same "week-7" id, which a test later uses to recognise
// the board after a restart.
Board::WeeklyMinigameLeaderboardDTO Weekly(const std::string& gameId, int rows) {
    Board::WeeklyMinigameLeaderboardDTO board{gameId, "weekly", "week-7", 1'800'000'000, {}};
    for (int i = 0; i < rows; ++i) {
        board.weeklyMinigameLeaderboardDataArr.push_back(
            {"user-" + std::to_string(i), "week-7", "Pet" + std::to_string(i), "TR", "", i + 1, 500 - i});
    }
    return board;
}

// Both boards are always put in the answer, even without rows, so the controller has to decide by
// content which one to keep.
GameServerPeer::Answer BoardsAnswer(const Board::AllTimeMinigameLeaderboardDTO& allTime,
                                    const Board::WeeklyMinigameLeaderboardDTO& weekly) {
    Board::GetMinigameLeaderboardsResponseDTO answer;
    answer.salt = "51";
    answer.isSuccess = true;
    answer.returnCode = ReturnCodes::OK;
    answer.leaderboard = allTime;
    answer.weeklyMinigameLeaderboard = weekly;
    return {200, platform::ToJson(answer)};
}

class LeaderboardControllerTest : public GameServerFixture {
protected:
    // Signing in comes before the first start, so the component begins with a session in place.
    LeaderboardControllerTest() {
        SignInToBackend();
        Start();
    }

    // A start of the component, as in a new run.
    void Start() {
        // The pointer is null on the call from the constructor. Later calls remove the old
        // component first, so that two never run side by side.
        if (leaderboards != nullptr) {
            engine::Destroy(*leaderboards);
        }
        leaderboards =
            &engine::GameObject::Create("LeaderboardController").AddComponent<LeaderboardController>();
        // The registry is pointed at the new component before the frame runs, so nothing in that
        // frame finds the destroyed one through it.
        registry.LeaderboardController = leaderboards;
        Frame();
        // Handles of the destroyed component are dropped, and subscribing happens after the first
        // frame, so events raised during the start are not recorded.
        subscriptions.clear();
        subscriptions.push_back(leaderboards->OnGetAllTimeMinigameLeaderboard.Subscribe(
            [this](const auto& board) { raised.push_back("allTime:" + board.gameId); }));
        subscriptions.push_back(leaderboards->OnGetWeeklyMinigameLeaderboard.Subscribe(
            [this](const auto& board) { raised.push_back("weekly:" + board.gameId); }));
        subscriptions.push_back(
            leaderboards->OnGetMinigameLeaderboards.Subscribe([this] { raised.push_back("boards"); }));
    }

    // Fetches one game's boards; the code the caller got and whether it got the answer.
    std::optional<std::pair<ReturnCodes, bool>> Fetch(const std::string& gameId) {
        // Stays empty until the callback runs. If RunUntil gives up first, the caller receives
        // nullopt, which is why tests assert on the result before reading it.
        std::optional<std::pair<ReturnCodes, bool>> got;
        leaderboards->GetMinigameLeaderboards(
            gameId, [&](ReturnCodes code, const auto* answer) { got.emplace(code, answer != nullptr); });
        // Checked before any frame has run, so the flag must be raised by the call itself and not
        // by later network progress.
        EXPECT_TRUE(leaderboards->IsGetLeaderboardRequestInProgress());
        RunUntil([&] { return got.has_value(); });
        EXPECT_FALSE(leaderboards->IsGetLeaderboardRequestInProgress());
        return got;
    }

    LeaderboardController* leaderboards = nullptr;
    std::vector<engine::Subscription> subscriptions;
    // Not cleared by Start, so it collects events over the whole test.
    std::vector<std::string> raised;
};

TEST_F(LeaderboardControllerTest, AnAllTimeBoardWithRowsIsStoredAndAnEmptyWeeklyBoardIsNot) {
    peer.On(kBoardsPath, [](const GameServerPeer::Received&) {
        return BoardsAnswer(AllTime("calvix", 3), Weekly("calvix", 0));
    });

    const auto got = Fetch("calvix");

    ASSERT_TRUE(got);
    EXPECT_EQ(*got, std::make_pair(ReturnCodes::OK, true));
    auto sent = platform::ParseJson(peer.Requests().back().json);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent.Value()["gameId"], "calvix");
    ASSERT_NE(leaderboards->GetAllTimeMinigameLeaderboardIfExist("calvix"), nullptr);
    EXPECT_EQ(leaderboards->GetAllTimeMinigameLeaderboardIfExist("calvix")->leaderboardDataArr.size(), 3u);
    EXPECT_FALSE(leaderboards->IsWeeklyMinigameLeaderboardExist("calvix"));
    // The board must also reach the player record, because a later start takes its previous boards
    // from there.
    EXPECT_EQ(user->GetAllTimeMinigameLeaderboardList().size(), 1u);
    EXPECT_TRUE(user->GetWeeklyMinigameLeaderboardList().empty());
    // No weekly event is expected for the board without rows, but the general one still follows,
    // after the all-time event.
    EXPECT_EQ(raised, (std::vector<std::string>{"allTime:calvix", "boards"}));
    EXPECT_GT(leaderboards->LastGetLeaderboardTimestamp(), 0);
}

TEST_F(LeaderboardControllerTest, BoardsOfTwoGamesAreBothKeptAndComeBackAsThePreviousOnesAtTheNextStart) {
    std::string gameId;
    // The handler reads gameId by reference, so one handler serves both fetches as long as gameId
    // is set before each of them.
    peer.On(kBoardsPath, [&](const GameServerPeer::Received&) {
        return BoardsAnswer(AllTime(gameId, 2), Weekly(gameId, gameId == "calvix" ? 4 : 0));
    });
    gameId = "calvix";
    ASSERT_TRUE(Fetch("calvix"));
    gameId = "tiles";
    ASSERT_TRUE(Fetch("tiles"));
    EXPECT_TRUE(leaderboards->IsAllTimeMinigameLeaderboardExist("calvix"));
    EXPECT_TRUE(leaderboards->IsAllTimeMinigameLeaderboardExist("tiles"));
    // The second game's board is added beside the first instead of replacing it.
    EXPECT_EQ(user->GetAllTimeMinigameLeaderboardList().size(), 2u);
    // A saved board without rows is not loaded.
    auto weeklyList = user->GetWeeklyMinigameLeaderboardList();
    // An empty board would not be stored by a fetch, so one is planted in the record by editing a
    // copy of the list and setting it back.
    weeklyList.push_back(Weekly("empty", 0));
    user->SetWeeklyMinigameLeaderboardList(weeklyList);

    Start();

    // After the restart a board counts as previous only: the current lookup stays empty until a
    // new fetch.
    EXPECT_FALSE(leaderboards->IsAllTimeMinigameLeaderboardExist("calvix"));
    EXPECT_TRUE(leaderboards->IsPreviousAllTimeMinigameLeaderboardExist("calvix"));
    EXPECT_TRUE(leaderboards->IsPreviousAllTimeMinigameLeaderboardExist("tiles"));
    ASSERT_NE(leaderboards->GetPreviousWeeklyMinigameLeaderboardIfExist("calvix"), nullptr);
    EXPECT_EQ(leaderboards->GetPreviousWeeklyMinigameLeaderboardIfExist("calvix")->leaderboardBaseId,
              "week-7");
    EXPECT_FALSE(leaderboards->IsPreviousWeeklyMinigameLeaderboardExist("empty"));
}

TEST_F(LeaderboardControllerTest, AFailedFetchStoresNothingAndCallsBackWithItsCode) {
    // Both answers arrive with HTTP status 200, so the failure lies solely in the return code
    // inside the record.
    for (auto [status, code] : {std::pair{200, 423}, std::pair{200, 1}}) {
        SCOPED_TRACE(code);
        // The init capture gives the handler its own copy of the code, so it does not depend on
        // the loop variable.
        peer.On(kBoardsPath, [code = code](const GameServerPeer::Received&) {
            return GameServerPeer::Answer{200, GameServerPeer::Record(code, 1'800'000'000)};
        });
        const auto got = Fetch("calvix");
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, std::make_pair(static_cast<ReturnCodes>(code), false));
    }
    EXPECT_FALSE(leaderboards->IsAllTimeMinigameLeaderboardExist("calvix"));
    EXPECT_TRUE(user->GetAllTimeMinigameLeaderboardList().empty());
    // Not even the general boards event may be raised for a failed fetch.
    EXPECT_TRUE(raised.empty());
}

// Each caller hears of its own fetch, also when a second one starts before the first is answered.
TEST_F(LeaderboardControllerTest, TwoFetchesInFlightEachAnswerTheirOwnCaller) {
    peer.On(kBoardsPath, [](const GameServerPeer::Received&) {
        return BoardsAnswer(AllTime("calvix", 1), Weekly("calvix", 1));
    });
    int first = 0;
    int second = 0;
    leaderboards->GetMinigameLeaderboards("calvix", [&](ReturnCodes, const auto*) { ++first; });
    // Sent before any frame has run, so the first request cannot have been answered yet.
    leaderboards->GetMinigameLeaderboards("calvix", [&](ReturnCodes, const auto*) { ++second; });
    // The sum only ends the wait. It would also be 2 if one caller were called twice, so the
    // counters are checked separately afterwards.
    ASSERT_TRUE(RunUntil([&] { return first + second == 2; }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(leaderboards->IsGetLeaderboardRequestInProgress());
}

} // namespace
