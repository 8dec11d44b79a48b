/*
 * Checks how the weekly tournament controller reacts as a week runs out and as unclaimed prizes
 * are shown in the menu. The fixture registers the controller with the other game objects, keeps
 * them across scene loads and counts two of its events. Tests put week data and prizes into the
 * user object, advance frames, then read the popup, the event counters and the requests received
 * by the peer. Signing in is a separate step, because the tests also cover what the controller
 * holds back until then.
 */
#include "player/WeeklyMinigameLeaderboardController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameServerFixture.h"
#include "engine/SceneManager.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/Popup.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/View.h"
#include "framework/ui/views/WarningController.h"
#include "platform/JsonRecord.h"
#include "player/WeeklyTournamentRewardArgs.h"
#include "services/GameViewControllers.h"

using namespace Assets::Scripts;
using namespace playertest;
using RewardDTO = Assets::Scripts::Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO;

namespace {

constexpr const char* kWeeklyInfoPath = "user/getWeeklyMinigameLeaderboardInfo";

// The tournament reward popup as far as the controller sees it: it reports its opening, and its claim
// button claims the prize and closes it.
class RewardPopup : public Popup {
public:
    // Kept after opening so that Claim can call back into the controller and a test can read which
    // prize is on screen.
    std::shared_ptr<WeeklyMinigameTournamentRewardPopupArgs> args;

    // The static cast does no type check, so this popup must only be opened with weekly tournament
    // reward arguments.
    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override {
        args = std::static_pointer_cast<WeeklyMinigameTournamentRewardPopupArgs>(popupArgs);
        args->OnPopupOpen();
    }
    // The claim is reported before the popup closes, so the controller has handled this prize by
    // the time the close callback can lead on to the next one.
    void Claim() {
        args->OnClaimReward(args->WeeklyMinigameLeaderboardRewardDTO);
        ClosePopup(true, args->OnPopupClose);
    }
};

// Only the id varies. Prizes made here share "week-9", which is why the winning board requests
// below name the same week twice.
RewardDTO Prize(const std::string& id) {
    return {"calvix", id, "week-9", 1'799'000'000, 1, 4000, {}};
}

class WeeklyMinigameLeaderboardControllerTest : public GameServerFixture {
protected:
    // Replaces the popup's prefab with RewardPopup, so opening a prize through the real popup
    // controller yields an object the test can claim from.
    WeeklyMinigameLeaderboardControllerTest() {
        ViewControllers views = AttachViewControllers(nullptr, &registry);
        popups = views.popups;
        popups->_weeklyMinigameTournamentRewardPopup = {
            "RewardPopup", [](engine::GameObject& root) { MakeViewRoot<RewardPopup>(root); }};
        tournament = &engine::GameObject::Create("WeeklyMinigameLeaderboardController")
                          .AddComponent<WeeklyMinigameLeaderboardController>();
        registry.WeeklyMinigameLeaderboardController = tournament;
        // Scene loads in EnterScene would otherwise take these objects with them. The explicit
        // list type is needed because the pointers have different classes and share only the
        // Component base.
        for (engine::Component* kept : std::initializer_list<engine::Component*>{
                 &registry, time, supportLog, analytics, config, serverConfig, firebase, network,
                 authentication, user, accountData, tournament}) {
            engine::DontDestroyOnLoad(kept->GetGameObject());
        }
        // The scenes are empty: only their names and the act of entering them matter to these
        // tests.
        runtime.Scenes().Register("MenuScene", [](engine::Runtime&) {});
        runtime.Scenes().Register("GameplayScene", [](engine::Runtime&) {});
        Frame();
        finished = tournament->OnFinishWeeklyMinigameLeaderboard.Subscribe([this] { ++finishEvents; });
        allClaimed = tournament->OnAllRewardsClaimed.Subscribe([this] { ++allClaimedEvents; });
    }

    // The auth flow starts from inside the Firebase callback, so it cannot begin before Firebase
    // has answered. An empty `done` means no answer yet, which keeps a timeout apart from a
    // refused sign-in. The account is added last because the token and user id are read from the
    // signed-in Firebase object. A failed ASSERT leaves only this helper, not the calling test.
    void SignIn() {
        std::optional<bool> done;
        firebase->InitializeFirebase([&](bool) { user->StartUserAuthFlow([&](bool ok) { done = ok; }); });
        ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
        peer.AddAccount(firebase->Token(), firebase->GetFirebaseUserId());
    }

    void EnterScene(const std::string& name) {
        runtime.Scenes().LoadScene(name);
        Frame();
        Frame();
    }

    // Null means either that no popup is active or that the active one is of another type, since
    // the dynamic cast fails for it.
    RewardPopup* ShownPrize() const {
        return popups->IsPopupActive() ? dynamic_cast<RewardPopup*>(popups->GetCurrentActivePopup())
                                       : nullptr;
    }

    // Counts over the whole list of received requests, so the result is a running total for the
    // test and not the number since the last call.
    std::size_t WeeklyInfoRequests() const {
        std::size_t count = 0;
        for (const auto& request : peer.Requests()) {
            count += request.path == kWeeklyInfoPath ? 1 : 0;
        }
        return count;
    }

    PopupController* popups = nullptr;
    WeeklyMinigameLeaderboardController* tournament = nullptr;
    engine::Subscription finished;
    engine::Subscription allClaimed;
    int finishEvents = 0;
    int allClaimedEvents = 0;
};

// The remaining time is clamped at zero: an end 100 seconds ago gives 0, not -100. The boundary
// belongs to the finished side, so an end equal to now is finished while now + 1 still has 1
// second left. `now` is read once and no frame runs in the loop, which keeps the expected values
// in step with the clock.
TEST_F(WeeklyMinigameLeaderboardControllerTest, AWeekWithoutTimeLeftCountsAsFinished) {
    const int64_t now = time->GetServerUTCTimestampInSeconds();
    struct Case {
        int64_t end;
        int64_t remaining;
        bool finished;
    };
    for (const Case& c :
         {Case{0, 0, true}, Case{now - 100, 0, true}, Case{now, 0, true}, Case{now + 1, 1, false}}) {
        SCOPED_TRACE(c.end);
        user->SetWeeklyMinigameLeaderboardData({"week-9", c.end});
        EXPECT_EQ(tournament->GetWeeklyMinigameLeaderboardFinishTimestamp(), c.end);
        EXPECT_EQ(tournament->GetRemainingTimestampToWeeklyMinigameLeaderboardFinish(), c.remaining);
        EXPECT_EQ(tournament->IsWeeklyMinigameLeaderboardFinished(), c.finished);
    }
    // Signed out: nothing was acted on.
    EXPECT_EQ(finishEvents, 0);
}

// The finished query has side effects here: repeated calls raise the finish event once and lead to
// one delayed request. The week ended 10 seconds ago, so the first call already sees it as over.
TEST_F(WeeklyMinigameLeaderboardControllerTest,
       CalledEveryFrameAfterTheEndItAsksForTheNewWeekOnceAfterFiveSeconds) {
    SignIn();
    user->SetWeeklyMinigameLeaderboardData({"week-9", time->GetServerUTCTimestampInSeconds() - 10});
    double elapsed = 0.0;
    // Stops just short of the five-second delay, so the event must have been raised by now while
    // the request must not have been sent.
    while (elapsed < 4.9) {
        EXPECT_TRUE(tournament->IsWeeklyMinigameLeaderboardFinished());
        Frame(0.1);
        elapsed += 0.1;
    }
    EXPECT_EQ(WeeklyInfoRequests(), 0u);
    EXPECT_EQ(finishEvents, 1);
    // The query stays inside the condition so that it is still called while frames pass, as a
    // screen polling it would do.
    ASSERT_TRUE(RunUntil([&] {
        tournament->IsWeeklyMinigameLeaderboardFinished();
        return WeeklyInfoRequests() > 0;
    }));
    // Sixty frames of 0.1 seconds make 6 seconds, longer than the delay, so a second request would
    // have had time to show up.
    for (int i = 0; i < 60; ++i) {
        tournament->IsWeeklyMinigameLeaderboardFinished();
        Frame(0.1);
    }
    EXPECT_EQ(WeeklyInfoRequests(), 1u);
    EXPECT_EQ(finishEvents, 1);

    // A new week with time left arms it again.
    user->SetWeeklyMinigameLeaderboardData({"week-10", time->GetServerUTCTimestampInSeconds() + 60});
    EXPECT_FALSE(tournament->IsWeeklyMinigameLeaderboardFinished());
    // An end of 0 leaves no time, so the same week goes from running to finished and the event
    // count rises from 1 to 2.
    user->SetWeeklyMinigameLeaderboardData({"week-10", 0});
    EXPECT_TRUE(tournament->IsWeeklyMinigameLeaderboardFinished());
    EXPECT_EQ(finishEvents, 2);
}

// Of three prizes one is already in the claimed list, which leaves two to show. They must appear
// one at a time in list order, and the all-claimed event must come once at the end, not once per
// prize.
TEST_F(WeeklyMinigameLeaderboardControllerTest, EnteringTheMenuShowsEveryUnclaimedPrizeInTurnThenAllClaimed) {
    user->SetIsGamesTutorialCompleted(true);
    user->SetWeeklyMinigameLeaderboardRewards({Prize("claimed-before"), Prize("r1"), Prize("r2")});
    user->AddClaimWeeklyMinigameLeaderboardRewardId("claimed-before");
    EXPECT_EQ(tournament->GetClaimableWeeklyMinigameLeaderboardRewardsCount(), 2);

    // Before the sign-in completes, the menu waits for it.
    EnterScene("MenuScene");
    EXPECT_EQ(ShownPrize(), nullptr);
    SignIn();
    Frame();
    std::vector<std::string> shown;
    for (int prize = 0; prize < 2; ++prize) {
        ASSERT_TRUE(RunUntil([&] { return ShownPrize() != nullptr; }));
        // The id is read before claiming, because Claim closes the popup and ShownPrize may then
        // return null.
        shown.push_back(ShownPrize()->args->WeeklyMinigameLeaderboardRewardDTO.rewardId);
        EXPECT_TRUE(tournament->IsShowWeeklyMinigameLeaderboardRewardPopupAutomaticInProgress());
        ShownPrize()->Claim();
        // Gives the claimed popup time to close, so the next wait finds the following prize and
        // not this one again.
        for (int i = 0; i < 30; ++i) {
            Frame();
        }
    }

    EXPECT_EQ(shown, (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(allClaimedEvents, 1);
    EXPECT_FALSE(tournament->IsShowWeeklyMinigameLeaderboardRewardPopupAutomaticInProgress());
    EXPECT_EQ(ShownPrize(), nullptr);
    // Claiming r1 and r2 removes them from the reward list and appends their ids to the claimed
    // list. A prize that was claimed beforehand is skipped but stays in the reward list.
    ASSERT_EQ(user->GetWeeklyMinigameLeaderboardRewards().size(), 1u); // the one claimed before
    EXPECT_EQ(user->GetClaimWeeklyMinigameLeaderboardRewardIdList(),
              (std::vector<std::string>{"claimed-before", "r1", "r2"}));

    // No final board of that week was kept, so each prize asked for it.
    const auto winningRequests = [&] {
        // Filters the requests afresh on each call, because the wait below has to notice requests
        // that arrive in later frames.
        std::vector<GameServerPeer::Received> found;
        for (const auto& request : peer.Requests()) {
            if (request.path == "leaderboard/getWeeklyMinigameWinningLeaderboard") {
                found.push_back(request);
            }
        }
        return found;
    };
    EXPECT_TRUE(RunUntil([&] { return winningRequests().size() >= 2; }));
    std::vector<std::string> winningWeeks;
    for (const auto& request : winningRequests()) {
        if (request.path == "leaderboard/getWeeklyMinigameWinningLeaderboard") {
            auto sent = platform::ParseJson(request.json);
            ASSERT_TRUE(sent);
            winningWeeks.push_back(sent.Value()["weeklyMinigameLeaderboardBaseId"].get<std::string>());
        }
    }
    // Two prizes of one week cause two requests: they are made per prize and are not merged by
    // week.
    EXPECT_EQ(winningWeeks, (std::vector<std::string>{"week-9", "week-9"}));

    // Another scene and back: nothing is left to show.
    EnterScene("GameplayScene");
    EnterScene("MenuScene");
    EXPECT_EQ(ShownPrize(), nullptr);
}

} // namespace
