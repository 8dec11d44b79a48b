/*
 * Tests how queued gold transactions and level ends reach the server and leave the player's record
 * again. Adding an item puts it into the record. ProcessWaitingServerSyncItemQueue sends one
 * batch, and the answer is matched to the queue by request id before items are removed, balances
 * taken and events raised. InitializeServerSync starts a drain that repeats this with waits after
 * failures. Most tests send by hand through SendBatch, and the last one kills a forked game
 * process to check what survives on disk.
 */
#include "player/ServerSyncController.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GameServerFixture.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "player/PowerUpController.h"
#include "player/model/dto/SyncDTOs.h"

using namespace Assets::Scripts;
using namespace playertest;
namespace Sync = Assets::Scripts::Model::DTO::Sync;
using Assets::VornGames::Common::Scripts::PowerUpData;
using Assets::VornGames::Common::Scripts::PowerUpTypes;

namespace {

constexpr const char* kGoldPath = "sync/syncGoldTransactionItemListV1";
constexpr const char* kLevelEndPath = "sync/syncLevelEndItemListV2";

// The ids a gold or level-end batch carried, in batch order.
std::vector<std::string> GoldIds(const GameServerPeer::Received& got) {
    std::vector<std::string> ids;
    auto request = platform::FromJson<Sync::SyncGoldTransactionItemListRequestDTO>(got.json);
    // A body that cannot be parsed fails the test but still yields an empty list, so the handler
    // can go on and answer.
    EXPECT_TRUE(request) << request.Error();
    if (request) {
        for (const auto& item : request.Value().syncGoldTransactionItemList) {
            ids.push_back(item.requestId);
        }
    }
    return ids;
}

std::vector<std::string> LevelEndIds(const GameServerPeer::Received& got) {
    std::vector<std::string> ids;
    auto request = platform::FromJson<Sync::SyncLevelEndItemListRequestDTO>(got.json);
    EXPECT_TRUE(request) << request.Error();
    if (request) {
        for (const auto& item : request.Value().syncLevelEndItemList) {
            ids.push_back(item.requestId);
        }
    }
    return ids;
}

// A gold answer: code 200, one element per id with its own code and the server's balance.
GameServerPeer::Answer GoldAnswer(const std::vector<std::string>& ids, ReturnCodes itemCode, int goldAmount) {
    // The code of the batch is fixed to OK, and itemCode goes into each element. An accepted batch
    // with refused items is therefore GoldAnswer(ids, InsufficientGold, 0).
    Sync::SyncGoldTransactionItemListResponseDTO answer;
    answer.salt = "41";
    answer.serverTimestamp = 1'800'000'000;
    answer.isSuccess = true;
    answer.returnCode = ReturnCodes::OK;
    for (const std::string& id : ids) {
        Sync::SyncGoldTransactionItemResponseDTO element;
        element.serverSyncType = ServerSyncTypes::GoldTransaction;
        element.requestId = id;
        element.goldTransactionResponse.returnCode = itemCode;
        element.goldTransactionResponse.isSuccess = itemCode == ReturnCodes::OK;
        element.goldTransactionResponse.goldAmount = goldAmount;
        answer.goldTransactionItemResponseList.push_back(element);
    }
    // This 200 is the HTTP status; the return code sits in the JSON body.
    return {200, platform::ToJson(answer)};
}

class ServerSyncControllerTest : public GameServerFixture {
protected:
    ServerSyncControllerTest() {
        sync = &engine::GameObject::Create("ServerSyncController").AddComponent<ServerSyncController>();
        registry.ServerSyncController = sync;
        Frame();
        // The events carry no name, so each listener captures its event's address and EventName
        // turns that into text. The captured pointer is a copy, because the loop variable changes
        // with each round.
        for (auto* event :
             {&sync->OnGoldTransactionServerSyncSuccess, &sync->OnGoldTransactionServerSyncFail,
              &sync->OnLevelEndServerSyncSuccess, &sync->OnLevelEndServerSyncFail, &sync->OnServerSyncSuccess,
              &sync->OnServerFullSyncSuccess, &sync->OnServerSyncFail}) {
            // The subscriptions are kept in a member so that they last for the whole test and not
            // just for this loop.
            subscriptions.push_back(event->Subscribe([this, event] { raised.push_back(EventName(event)); }));
        }
    }

    std::string EventName(const engine::Event<>* event) const {
        if (event == &sync->OnGoldTransactionServerSyncSuccess)
            return "GoldSuccess";
        if (event == &sync->OnGoldTransactionServerSyncFail)
            return "GoldFail";
        if (event == &sync->OnLevelEndServerSyncSuccess)
            return "LevelEndSuccess";
        if (event == &sync->OnLevelEndServerSyncFail)
            return "LevelEndFail";
        if (event == &sync->OnServerSyncSuccess)
            return "SyncSuccess";
        if (event == &sync->OnServerFullSyncSuccess)
            return "FullSyncSuccess";
        return "SyncFail";
    }

    // Queues `count` gold spends of 10, 20, 30 ... and returns their ids, oldest first.
    std::vector<std::string> QueueGold(int count) {
        for (int i = 1; i <= count; ++i) {
            // Queueing a spend does not lower the balance, which is why tests that queue spends of
            // 10, 20 and 30 still expect 500 gold. Taking the gold is a separate ConsumeGold call.
            sync->AddGoldTransactionServerSyncItem(CoinTransactionTypes::Consume, 10 * i);
        }
        std::vector<std::string> ids;
        // Reads the ids back from the whole queue, so the result includes items queued earlier and
        // lacks those dropped at the bound: 102 spends return 100 ids.
        for (const auto& item : user->GetGoldTransactionServerSyncItems()) {
            ids.push_back(item.Id);
        }
        return ids;
    }

    // Sends one batch and runs frames until its answer was handled.
    bool SendBatch() {
        sync->ProcessWaitingServerSyncItemQueue();
        // The flag is set as soon as a request leaves. If it is still off, there was nothing to
        // send, and waiting would be pointless.
        if (!sync->IsServerSyncItemRequestInProgress()) {
            return false;
        }
        return RunUntil([&] { return !sync->IsServerSyncItemRequestInProgress(); });
    }

    std::vector<std::string> QueuedGoldIds() const {
        std::vector<std::string> ids;
        for (const auto& item : user->GetGoldTransactionServerSyncItems()) {
            ids.push_back(item.Id);
        }
        return ids;
    }

public:
    // Public because GameSecondsUntilNextBatch is a free function and cannot call the protected
    // Frame and RunUntil itself.
    void Step(double seconds) { Frame(seconds); }
    bool WaitForAnswer() {
        return RunUntil([&] { return !sync->IsServerSyncItemRequestInProgress(); });
    }

protected:
    ServerSyncController* sync = nullptr;
    std::vector<engine::Subscription> subscriptions;
    std::vector<std::string> raised;
};

// Takes the list by value and reverses that copy, so the caller's list keeps its order.
std::vector<std::string> Reversed(std::vector<std::string> ids) {
    std::reverse(ids.begin(), ids.end());
    return ids;
}

// The end is exclusive: Slice(ids, 5, 45) gives the indexes 5 to 44, which are the 6th to the 45th
// item.
std::vector<std::string> Slice(const std::vector<std::string>& ids, std::size_t from, std::size_t to) {
    return {ids.begin() + static_cast<std::ptrdiff_t>(from), ids.begin() + static_cast<std::ptrdiff_t>(to)};
}

TEST_F(ServerSyncControllerTest, FortyFiveGoldItemsGoNewestFirstInBatchesOfFortyAndLeaveWhenAnswered) {
    SignInToBackend();
    const std::vector<std::string> queued = QueueGold(45);
    ASSERT_EQ(queued.size(), 45u);
    peer.On(kGoldPath, [](const GameServerPeer::Received& got) {
        return GoldAnswer(GoldIds(got), ReturnCodes::OK, 777);
    });

    ASSERT_TRUE(SendBatch());
    ASSERT_TRUE(SendBatch());

    const auto requests = peer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].hashValid);
    // Of 45 items the first batch takes the 40 newest, and the second takes the 5 that remain.
    // Both are compared in reverse queue order.
    EXPECT_EQ(GoldIds(requests[0]), Reversed(Slice(queued, 5, 45))); // items 45 down to 6
    EXPECT_EQ(GoldIds(requests[1]), Reversed(Slice(queued, 0, 5)));  // items 5 down to 1
    EXPECT_TRUE(user->GetGoldTransactionServerSyncItems().empty());
    EXPECT_EQ(user->GetGold(), 777);
    // The full sync event comes once, after the batch that emptied the queue; the first batch
    // leaves 5 items and ends with SyncSuccess.
    EXPECT_EQ(raised, (std::vector<std::string>{"GoldSuccess", "SyncSuccess", "GoldSuccess", "SyncSuccess",
                                                "FullSyncSuccess"}));
    // Nothing is left, so nothing more is sent.
    sync->ProcessWaitingServerSyncItemQueue();
    EXPECT_FALSE(sync->IsServerSyncItemRequestInProgress());
}

// Inside an accepted batch, each item's own answer decides only whether the server's balance is taken.
TEST_F(ServerSyncControllerTest, AnItemTheServerRefusesLeavesTheQueueAndKeepsTheGold) {
    SignInToBackend();
    user->EarnGold(500);
    const std::vector<std::string> queued = QueueGold(2);
    peer.On(kGoldPath, [&](const GameServerPeer::Received& got) {
        // The answer names a balance of 0, so the 500 gold expected below shows that a refused
        // item's balance is not taken.
        return GoldAnswer(GoldIds(got), ReturnCodes::InsufficientGold, 0);
    });

    ASSERT_TRUE(SendBatch());

    EXPECT_TRUE(user->GetGoldTransactionServerSyncItems().empty());
    EXPECT_EQ(user->GetGold(), 500);
    EXPECT_NE(EverythingLogged().find("SyncGoldTransactionResponse Code -> InsufficientGold"),
              std::string::npos);
}

// Only an authentic answer with code 200 takes items off the queue, and then only the items of the
// batch in flight that it lists.
TEST_F(ServerSyncControllerTest, OnlyAnAuthenticAcceptingAnswerRemovesAndOnlyTheBatchItListed) {
    struct Case {
        const char* name;
        // Gets the ids of the batch as sent, newest first, so sent[0] is the last of the three
        // queued spends.
        std::function<GameServerPeer::Answer(const std::vector<std::string>& sent)> answer;
        std::size_t left; // of three queued
        int gold;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"code 200, one of three listed",
         [](const auto& sent) { return GoldAnswer({sent[0]}, ReturnCodes::OK, 90); },
         2,
         90,
         {"GoldSuccess", "SyncSuccess"}},
        {"code 200 listing only ids that were never sent",
         [](const auto&) {
             // The batch counts as a success and raises the success events, but with no matching
             // id it removes nothing and its balance of 90 is ignored.
             return GoldAnswer({"not-queued", "also-not"}, ReturnCodes::OK, 90);
         },
         3,
         500,
         {"GoldSuccess", "SyncSuccess"}},
        {"code 200 with a wrong hash",
         [](const auto& sent) {
             auto answer = GoldAnswer(sent, ReturnCodes::OK, 90);
             // The content would be accepted as it stands; the wrong hash alone turns it into a
             // failure.
             answer.hash = GameServerPeer::HashMode::Wrong;
             return answer;
         },
         3,
         500,
         {"GoldFail", "SyncFail"}},
        {"an error code",
         [](const auto&) {
             // The HTTP status is 200 here, and the failure comes from the code 3 inside the
             // record. The next case fails at the HTTP level instead.
             return GameServerPeer::Answer{200, GameServerPeer::Record(3, 1)};
         },
         3,
         500,
         {"GoldFail", "SyncFail"}},
        {"HTTP 500",
         [](const auto&) { return GameServerPeer::Answer::Raw(500, "oops"); },
         3,
         500,
         {"GoldFail", "SyncFail"}},
    };
    SignInToBackend();
    user->EarnGold(500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one signed-in player, so balance, queue and event list are put back
        // before each of them.
        user->SetGold(500);
        user->SetGoldTransactionServerSyncItems({});
        QueueGold(3);
        raised.clear();
        // Replaces the handler of the case before. It refers to c, which works because SendBatch
        // waits for the answer before the loop moves on.
        peer.On(kGoldPath, [&](const GameServerPeer::Received& got) { return c.answer(GoldIds(got)); });
        ASSERT_TRUE(SendBatch());
        EXPECT_EQ(user->GetGoldTransactionServerSyncItems().size(), c.left);
        EXPECT_EQ(user->GetGold(), c.gold);
        EXPECT_EQ(raised, c.events);
    }
}

// A queue replaced while its batch is on the way (for example by a wipe of the player) is not touched
// by the late answer, and the drain can send again.
TEST_F(ServerSyncControllerTest, AnAnswerForABatchNoLongerQueuedChangesNothing) {
    SignInToBackend();
    user->EarnGold(500);
    QueueGold(2);
    peer.On(kGoldPath,
            [](const GameServerPeer::Received& got) { return GoldAnswer(GoldIds(got), ReturnCodes::OK, 5); });
    // Sends without SendBatch, because the queue has to be replaced while the request is still on
    // its way.
    sync->ProcessWaitingServerSyncItemQueue();
    ASSERT_TRUE(sync->IsServerSyncItemRequestInProgress());
    user->SetGoldTransactionServerSyncItems({});
    // The new spend gets a new id, so the late answer, which lists the two old ids, does not match
    // it.
    const std::vector<std::string> later = QueueGold(1);

    ASSERT_TRUE(RunUntil([&] { return !sync->IsServerSyncItemRequestInProgress(); }));

    EXPECT_EQ(user->GetGold(), 500);
    EXPECT_EQ(QueuedGoldIds(), later);
    // The late answer counts neither as a success nor as a failure: no event is raised, and the
    // fail count below stays at 0, so it causes no retry wait.
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(sync->GetProcessServerSyncItemQueueFailCount(), 0);
}

TEST_F(ServerSyncControllerTest, FailedBatchesWaitTheRetryTimesAndASuccessResetsTheWait) {
    SignInToBackend();
    QueueGold(1);
    bool accept = false;
    // The handler looks at accept on each request, so flipping the variable later changes the next
    // answer without a new handler.
    peer.On(kGoldPath, [&](const GameServerPeer::Received& got) {
        return accept ? GoldAnswer(GoldIds(got), ReturnCodes::OK, 1)
                      : GameServerPeer::Answer{200, GameServerPeer::Record(1, 1)};
    });
    std::vector<double> waits;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // A batch sent by hand does not wait for the retry time, so four failures can follow each
        // other at once while the reported wait grows.
        ASSERT_TRUE(SendBatch());
        waits.push_back(sync->GetProcessServerSyncItemQueueWaitTime());
    }
    // After the first to fourth failure the wait is 1, 1, 2 and 3 seconds, each value from the
    // third on being the sum of the two before it.
    EXPECT_EQ(waits, (std::vector<double>{1, 1, 2, 3}));
    EXPECT_EQ(user->GetGoldTransactionServerSyncItems().size(), 1u);
    accept = true;
    ASSERT_TRUE(SendBatch());
    EXPECT_EQ(sync->GetProcessServerSyncItemQueueWaitTime(), 0);
    EXPECT_EQ(sync->GetProcessServerSyncItemQueueFailCount(), 0);
}

// Game seconds, in steps of 50 ms, until the drain sends its next batch; then waits for the answer.
double GameSecondsUntilNextBatch(ServerSyncControllerTest& test, ServerSyncController& sync, double limit);

TEST_F(ServerSyncControllerTest, TheDrainWaitsForTheSignInAndThenTheRetryTimesBetweenAttempts) {
    std::optional<bool> initialised;
    firebase->InitializeFirebase([&](bool ok) { initialised = ok; });
    ASSERT_TRUE(RunUntil([&] { return initialised.has_value(); }));
    QueueGold(1);
    bool accept = false;
    peer.On(kGoldPath, [&](const GameServerPeer::Received& got) {
        return accept ? GoldAnswer(GoldIds(got), ReturnCodes::OK, 1)
                      : GameServerPeer::Answer{200, GameServerPeer::Record(1, 1)};
    });
    // An item is already queued at this point, so the missing sign-in is what holds the drain
    // back.
    sync->InitializeServerSync();
    // 20 frames of 0.25 seconds are 5 game seconds, far more than the drain needs for its first
    // batch once the sign-in is done.
    for (int i = 0; i < 20; ++i) {
        Frame(0.25);
    }
    EXPECT_FALSE(sync->IsServerSyncItemRequestInProgress()) << "sent before the sign-in";

    std::optional<bool> signedIn;
    user->StartUserAuthFlow([&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(RunUntil([&] { return signedIn.has_value(); }));
    ASSERT_TRUE(*signedIn);
    peer.AddAccount(firebase->Token(), firebase->GetFirebaseUserId());
    // This first batch is answered with a failure, which is the first of the four counted below.
    ASSERT_LT(GameSecondsUntilNextBatch(*this, *sync, 1.0), 0.2);

    // After the 1st, 2nd and 3rd failure.
    for (double wait : {1.0, 1.0, 2.0}) {
        SCOPED_TRACE(wait);
        const double waited = GameSecondsUntilNextBatch(*this, *sync, 5.0);
        // The lower bound proves that the wait is kept. The upper one leaves 0.2 seconds for the
        // 50 ms steps and the frames around an answer.
        EXPECT_GE(waited, wait);
        EXPECT_LT(waited, wait + 0.2);
    }
    EXPECT_EQ(sync->GetProcessServerSyncItemQueueFailCount(), 4);
    accept = true;
    // The wait after the fourth failure is 3 seconds, which fits into the limit of 5.
    GameSecondsUntilNextBatch(*this, *sync, 5.0);
    EXPECT_TRUE(user->GetGoldTransactionServerSyncItems().empty());
    QueueGold(1);
    EXPECT_LT(GameSecondsUntilNextBatch(*this, *sync, 1.0), 0.2) << "a success resets the wait";
    // Four failures, the success that emptied the queue, and the batch for the spend queued after
    // it.
    EXPECT_EQ(peer.RequestCount(), 6u);
}

double GameSecondsUntilNextBatch(ServerSyncControllerTest& test, ServerSyncController& sync, double limit) {
    double waited = 0.0;
    // Returns 0 if a batch is already on its way. The limit ends the loop when nothing is sent,
    // and the check after it then fails the test.
    while (!sync.IsServerSyncItemRequestInProgress() && waited <= limit) {
        test.Step(0.05);
        waited += 0.05;
    }
    EXPECT_TRUE(sync.IsServerSyncItemRequestInProgress()) << "no batch within " << limit << " s";
    // The answer is handled before returning, so the next call starts measuring from there.
    EXPECT_TRUE(test.WaitForAnswer());
    return waited;
}

// Spends queue items and nothing sends them while the drain has not been started.
TEST_F(ServerSyncControllerTest, ThreeSpendsLeaveThreeStoredItemsAndSendNothing) {
    SignInToBackend();
    user->EarnGold(1000);
    for (int price : {100, 250, 40}) {
        // Taking the gold and queueing the transaction are two calls, and the caller makes both
        // with the same amount.
        user->ConsumeGold(price);
        sync->AddGoldTransactionServerSyncItem(CoinTransactionTypes::Consume, price);
    }
    // 120 frames of half a second give 60 game seconds in which a running drain would have sent
    // the items.
    for (int i = 0; i < 120; ++i) {
        Frame(0.5);
    }

    // Reads the saved text from the secure store instead of asking the user controller, so this
    // proves that the items were written and not just held in memory.
    auto stored = platform::FromJson<User>(store->Secure().GetString(UserController::kUserDataKey));
    ASSERT_TRUE(stored) << stored.Error();
    const auto& items = stored.Value().GoldTransactionServerSyncItems;
    ASSERT_EQ(items.size(), 3u);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].ServerSyncType, ServerSyncTypes::GoldTransaction);
        EXPECT_EQ(items[i].GoldTransactionType, CoinTransactionTypes::Consume);
        EXPECT_EQ(items[i].Id.size(), 36u);
        ids.insert(items[i].Id);
    }
    EXPECT_EQ(items[0].GoldAmount, 100);
    EXPECT_EQ(items[2].GoldAmount, 40);
    // A set drops duplicates, so three entries mean three different ids.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_FALSE(sync->IsDrainRunning());
    EXPECT_EQ(peer.RequestCount(), 0u);
}

TEST_F(ServerSyncControllerTest, LevelEndsWaitForTheGoldQueueAndTheirAnswersReachTheRecord) {
    SignInToBackend();
    user->EarnGold(300);
    user->AddClaimWeeklyMinigameLeaderboardRewardId("reward-1");
    user->IncreasePowerUpChangeAmount(PowerUpTypes::Type1, 2);
    sync->AddLevelEndServerSyncItem("calvix", 0, 1200, 900);
    // The item took copies: later claims and changes belong to the next item.
    user->AddClaimWeeklyMinigameLeaderboardRewardId("reward-2");
    ASSERT_EQ(user->GetLevelEndServerSyncItems().size(), 1u);
    // A copy, because the queue in the record is emptied later in this test.
    const LevelEndServerSyncItem item = user->GetLevelEndServerSyncItems()[0];
    EXPECT_EQ(item.ClaimWeeklyMinigameLeaderboardRewardIdList, (std::vector<std::string>{"reward-1"}));
    EXPECT_EQ(item.ChangePowerUpsAmountsList[0].PowerUpAmount, 2);
    // Queueing the level end moved the change of 2 into the item and set the record's own count
    // back to 0, so the same change is not reported twice.
    EXPECT_EQ(user->GetPowerUpsChangeAmounts()[0].PowerUpAmount, 0);
    // Queued after the level end and still sent first: the gold queue has to be empty before level
    // ends go out.
    QueueGold(1);

    peer.On(kGoldPath, [](const GameServerPeer::Received& got) {
        return GoldAnswer(GoldIds(got), ReturnCodes::OK, 250);
    });
    peer.On(kLevelEndPath, [](const GameServerPeer::Received& got) {
        Sync::SyncLevelEndItemListResponseDTO answer;
        answer.salt = "43";
        answer.returnCode = ReturnCodes::OK;
        Sync::SyncLevelEndItemResponseDTO element;
        element.requestId = LevelEndIds(got).at(0);
        // Each part of the element has its own return code. All four are set to OK here so that
        // each part is applied to the record.
        element.goldTransactionResponse.returnCode = ReturnCodes::OK;
        element.goldTransactionResponse.goldAmount = 260;
        element.setMinigameHighScoreResponse.returnCode = ReturnCodes::OK;
        element.setMinigameHighScoreResponse.minigameHighScores.highScore = 1200;
        element.claimWeeklyMinigameLeaderboardRewardResponse.returnCode = ReturnCodes::OK;
        element.changePowerUpsAmountsListResponse.returnCode = ReturnCodes::OK;
        element.changePowerUpsAmountsListResponse.powerUps = {{PowerUpTypes::Type1, 9}};
        answer.levelEndItemResponseList.push_back(element);
        return GameServerPeer::Answer{200, platform::ToJson(answer)};
    });
    auto& powerUps = engine::GameObject::Create("PowerUpController").AddComponent<PowerUpController>();
    int powerUpChanges = 0;
    Frame();
    // Subscribed before the batches are sent. The controller passes the level-end success on to
    // its own listeners, and this counts how often.
    auto changed = powerUps.OnPowerUpAmountChange.Subscribe([&] { ++powerUpChanges; });

    ASSERT_TRUE(SendBatch());
    ASSERT_TRUE(SendBatch());

    const auto requests = peer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, kGoldPath);
    EXPECT_EQ(requests[1].path, kLevelEndPath);
    EXPECT_TRUE(user->GetLevelEndServerSyncItems().empty());
    // The gold answer set 250 and the level-end answer, which came second, replaced it with 260.
    EXPECT_EQ(user->GetGold(), 260);
    EXPECT_EQ(user->GetAllTimeMinigameLeaderboardHighScore(), 1200);
    EXPECT_TRUE(user->GetClaimWeeklyMinigameLeaderboardRewardIdList().empty());
    // The server's count of 9 replaces the local stock instead of being added to it.
    EXPECT_EQ(user->GetPowerUps()[0].PowerUpAmount, 9);
    EXPECT_EQ(powerUpChanges, 1);
    EXPECT_EQ(raised, (std::vector<std::string>{"GoldSuccess", "SyncSuccess", "LevelEndSuccess",
                                                "SyncSuccess", "FullSyncSuccess"}));

    // Gone with its owner: a later success reaches no power-up listener.
    engine::Destroy(powerUps);
    Frame();
    EXPECT_EQ(sync->OnLevelEndServerSyncSuccess.ListenerCount(), 1u); // the test's own
}

// The bounds keep the record's size and its save cost from growing for ever; the oldest go first.
TEST_F(ServerSyncControllerTest, QueuesAndTheClaimedListKeepTheirBoundDroppingTheOldest) {
    const std::size_t goldBound = UserController::kMaxGoldTransactionServerSyncItems;
    const std::size_t levelEndBound = UserController::kMaxLevelEndServerSyncItems;
    const std::size_t claimBound = UserController::kMaxClaimWeeklyMinigameLeaderboardRewardIds;
    // The tests below derive their numbers from the constants, so these three lines pin the values
    // themselves. Changing a bound has to be done here too.
    EXPECT_EQ(goldBound, 100u);
    EXPECT_EQ(levelEndBound, 40u);
    EXPECT_EQ(claimBound, 10u);

    // Queues 102 spends of 10 to 1020 gold. The bound keeps the last 100, so the front of the
    // queue is 30 and the back is 1020.
    const std::vector<std::string> gold = QueueGold(static_cast<int>(goldBound) + 2);
    for (std::size_t i = 0; i < levelEndBound + 1; ++i) {
        // Uses items with chosen ids, so it is easy to see which one was dropped: of end-0 to
        // end-40 the first goes and end-1 is at the front.
        sync->AddLevelEndServerSyncItem(LevelEndServerSyncItem(
            ServerSyncTypes::LevelEnd, "end-" + std::to_string(i), 1, "calvix", 0, 0, 0, {}, {}));
    }
    for (std::size_t i = 0; i < claimBound + 1; ++i) {
        user->AddClaimWeeklyMinigameLeaderboardRewardId("claim-" + std::to_string(i));
    }

    ASSERT_EQ(user->GetGoldTransactionServerSyncItems().size(), goldBound);
    EXPECT_EQ(user->GetGoldTransactionServerSyncItems().front().GoldAmount, 30); // the first two went
    EXPECT_EQ(user->GetGoldTransactionServerSyncItems().back().GoldAmount,
              10 * (static_cast<int>(goldBound) + 2));
    ASSERT_EQ(user->GetLevelEndServerSyncItems().size(), levelEndBound);
    EXPECT_EQ(user->GetLevelEndServerSyncItems().front().Id, "end-1");
    ASSERT_EQ(user->GetClaimWeeklyMinigameLeaderboardRewardIdList().size(), claimBound);
    EXPECT_EQ(user->GetClaimWeeklyMinigameLeaderboardRewardIdList().front(), "claim-1");
    const std::string logged = EverythingLogged();
    // Items are added one at a time, so the list is over its bound by one at most, and the message
    // says 1 even though two spends were dropped in all.
    EXPECT_NE(logged.find("GoldTransactionServerSyncItems: the oldest 1 entries were dropped"),
              std::string::npos);
    EXPECT_NE(logged.find("LevelEndServerSyncItems: the oldest 1 entries were dropped"), std::string::npos);
    EXPECT_NE(logged.find("ClaimWeeklyMinigameLeaderboardRewardIdList: the oldest 1 entries were dropped"),
              std::string::npos);

    // A queued id is not queued again.
    const GoldTransactionServerSyncItem again = user->GetGoldTransactionServerSyncItems().back();
    sync->AddGoldTransactionServerSyncItem(again);
    EXPECT_EQ(user->GetGoldTransactionServerSyncItems().size(), goldBound);
    // The size alone proves little, since adding a duplicate to a full queue would drop the oldest
    // and leave 100 again. It would also shift the entries, so index 98 would then hold what was
    // at 99 before.
    EXPECT_EQ(user->GetGoldTransactionServerSyncItems()[goldBound - 2].Id, gold[gold.size() - 2]);
}

// --- A kill between queueing and the answer ----------------------------------------------------------

// The game as it runs in the killed process: queues one spend, sends it, and tells the test through
// the pipe where its data lives and which item went out, then waits for an answer that never comes.
class KilledGame : public ServerSyncControllerTest {
public:
    // The base class leaves the test body abstract. An empty one lets the child process create the
    // fixture directly, outside the test runner.
    void TestBody() override {}
    [[noreturn]] void Run(int pipeOut) {
        SignInToBackend();
        // An ASSERT in a helper ends just that helper, so the failure has to be asked for here.
        if (HasFatalFailure()) {
            // _exit leaves without destructors or exit handlers, so the child does not run the
            // parent's test runner to its end. The parent sees a normal exit instead of a signal
            // and fails with the status.
            _exit(3);
        }
        std::string itemId;
        peer.On(kGoldPath, [&, pipeOut](const GameServerPeer::Received& got) {
            // Two lines, the data folder and then the item id, each closed by a line break that
            // the parent counts to know that the message is complete.
            const std::string message = folder.Path().string() + "\n" + GoldIds(got).at(0) + "\n";
            (void)!write(pipeOut, message.data(), message.size());
            GameServerPeer::Answer never = GoldAnswer(GoldIds(got), ReturnCodes::OK, 1);
            // The delay keeps the answer back, so the kill arrives while the item is sent but not
            // yet confirmed.
            never.delay = std::chrono::seconds(30);
            return never;
        });
        sync->AddGoldTransactionServerSyncItem(CoinTransactionTypes::Consume, 75);
        sync->ProcessWaitingServerSyncItemQueue();
        // The condition is never met; the call just keeps frames running until the parent kills
        // the process. If it gives up first, the exit code 4 below tells the parent so.
        RunUntil([] { return false; });
        _exit(4);
    }
};

TEST(ServerSyncKillTest, AnItemSentBeforeAKillIsQueuedOnceAfterTheRestart) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // Empties the output buffers before the fork. Text still waiting there would be copied into
    // the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        KilledGame game;
        // Run does not return, so the child never reaches the parent's half of the test.
        game.Run(pipeFds[1]);
    }
    // The parent has to close its own copy of the write end. Otherwise read would not report the
    // end of the pipe if the child died early, and the loop below would block.
    close(pipeFds[1]);
    std::string message;
    char buffer[256];
    for (;;) {
        // One read may return part of the message, so the pieces are joined until both lines are
        // there. Zero or less means that the pipe was closed or failed.
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        message.append(buffer, static_cast<std::size_t>(got));
        if (std::count(message.begin(), message.end(), '\n') >= 2) {
            break;
        }
    }
    // SIGKILL cannot be caught, so the game gets no chance to save or tidy up, and what is found
    // later must have been written before the kill.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    // Checks that the child died from the kill and did not leave by itself with 3 or 4, in which
    // case the rest would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the game ended on its own: " << status;
    const std::size_t firstBreak = message.find('\n');
    ASSERT_NE(firstBreak, std::string::npos);
    const std::filesystem::path folder = message.substr(0, firstBreak);
    // The id lies between the two line breaks. For a message "dir\nid7\n" the breaks are at 3 and
    // 7, so the text starts at 4 and is 7 - 3 - 1 = 3 characters long.
    const std::string sentId =
        message.substr(firstBreak + 1, message.find('\n', firstBreak + 1) - firstBreak - 1);

    {
        // Opens the killed game's folder as a restart would. The block around it closes the store
        // again before the folder is deleted.
        auto reopened = platform::PreferenceStore::Open(folder, [](std::string_view) {});
        ASSERT_TRUE(reopened) << reopened.Error();
        auto stored =
            platform::FromJson<User>(reopened.Value()->Secure().GetString(UserController::kUserDataKey));
        ASSERT_TRUE(stored) << stored.Error();
        const auto& items = stored.Value().GoldTransactionServerSyncItems;
        // The item is still there exactly once and under the id that was sent, so a repeated send
        // carries the same request id.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].Id, sentId);
        EXPECT_EQ(items[0].GoldAmount, 75);
    }
    // The killed process could not run its own cleanup, so its folder is removed here.
    std::filesystem::remove_all(folder);
}

} // namespace
