/*
 * Runs the silent sign-up and sign-in flow, and the account requests that follow it, against a
 * scripted cloud backend and a game-server peer. The checks look at the live user object, the
 * saved record, the events raised and the number of backend calls. Work completes only while
 * RunUntil pumps, so the tests start a call, let its callback fill an optional, and wait for that.
 * The server tests build on a finished sign-up whose token has been given to the peer. Peer
 * answers carry an outer status and a separate code inside the record, and the outcomes tested
 * here turn on that inner code.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GameServerFixture.h"
#include "player/AccountDataController.h"
#include "player/AuthenticationController.h"
#include "player/UserController.h"

using namespace Assets::Scripts;
using namespace playertest;
using Op = platform::CloudBackend::Operation;
using Scripted = platform::CloudBackend::ScriptedAnswer;
namespace DTO = Assets::Scripts::Model::DTO;

namespace {

// Brings the backend up before each test body, because the auth flow needs an initialised backend.
// GoogleTest builds a new fixture object for each test, so the order list starts empty every time.
class UserControllerAuthTest : public GameServerFixture {
protected:
    UserControllerAuthTest() {
        std::optional<bool> initialised;
        firebase->InitializeFirebase([&](bool ok) { initialised = ok; });
        EXPECT_TRUE(RunUntil([&] { return initialised.has_value(); }));
        // The listener writes to the same list as the callback in AuthFlow, which is how a test
        // can tell which of the two came first.
        user->OnUserAuthFlowCompleted.Add([this] { order.push_back("event"); });
    }

    // Runs the silent flow to its end; what its callback got.
    std::optional<bool> AuthFlow() {
        // Stays empty if the callback never arrives. An empty optional equals neither true nor
        // false, so a flow that hangs fails a check for false as well.
        std::optional<bool> result;
        user->StartUserAuthFlow([&](bool ok) {
            order.push_back("callback");
            result = ok;
        });
        RunUntil([&] { return result.has_value(); });
        return result;
    }

    // The record as it was written to the store.
    User StoredRecord() const {
        User stored;
        // Reads the store instead of asking the user object, so a change made in memory but never
        // saved is caught. An ASSERT macro cannot be used here because the function returns a
        // value.
        EXPECT_TRUE(platform::ReadJson(store->Secure().GetString(UserController::kUserDataKey), stored));
        return stored;
    }

    // Call this after a successful AuthFlow, since the token and the user id it passes on come
    // from the signed-in account.
    void TellPeerTheToken() { peer.AddAccount(firebase->Token(), firebase->GetFirebaseUserId()); }

    std::vector<std::string> order;
};

// Used with regex_match, which must match the whole string, so a longer key or one with uppercase
// digits fails too.
const std::regex kKey("[0-9a-f]{62}");

TEST_F(UserControllerAuthTest, AFreshInstallSignsUpAndKeepsItsKeysOnlyOnceItHasAToken) {
    ASSERT_EQ(AuthFlow(), true);
    const User stored = StoredRecord();
    for (const std::string* key : {&stored.Key1, &stored.Key2, &stored.Key3}) {
        EXPECT_TRUE(std::regex_match(*key, kKey));
    }
    EXPECT_NE(stored.Key1, stored.Key2);
    ASSERT_TRUE(backend.CurrentUser());
    // The account's email is built from the first two keys, so equal emails mean the same Key1 and
    // Key2. Key3 does not appear in it.
    EXPECT_EQ(backend.CurrentUser()->Email, stored.Key1 + "@" + stored.Key2 + ".com");
    EXPECT_EQ(user->GetUserEmail(), backend.CurrentUser()->Email);
    EXPECT_TRUE(user->IsUserAuthFlowCompleted());
    // The caller's callback runs before the completion event is raised.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "event"}));
    EXPECT_EQ(analytics->events, std::vector<std::string>{"firebase_token_initialized"});

    // The next start signs in with the same keys and makes no new account.
    ASSERT_EQ(AuthFlow(), true);
    // The counts cover both flows: the first made the single CreateUser call, the second the
    // single SignIn call.
    EXPECT_EQ(backend.CallCount(Op::CreateUser), 1);
    EXPECT_EQ(backend.CallCount(Op::SignIn), 1);
    EXPECT_EQ(StoredRecord().Key3, stored.Key3);

    // Taken after both flows, so the search covers what sign-up and sign-in logged.
    const std::string logged = EverythingLogged();
    for (const std::string* key : {&stored.Key1, &stored.Key2, &stored.Key3}) {
        EXPECT_EQ(logged.find(*key), std::string::npos) << "a key was logged";
    }
}

TEST_F(UserControllerAuthTest, AFailedSignUpLeavesNoKeysAndTheNextAttemptMakesNewOnes) {
    // The first case fails before an account exists. In the other two the account is created and
    // only the token step fails, yet the keys must still be dropped.
    struct Case {
        const char* name;
        Op operation;
        Scripted answer;
    };
    const std::vector<Case> failures = {
        {"sign-up refused", Op::CreateUser, Scripted::Faulted("network")},
        {"token refused", Op::GetToken, Scripted::Faulted("network")},
        {"empty token", Op::GetToken, Scripted::Token("")},
    };
    std::vector<std::string> emails;
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        // The script covers one answer only, so each case sets its own and the final attempt after
        // the loop runs unscripted.
        backend.ScriptNextAnswer(c.operation, c.answer);
        EXPECT_EQ(AuthFlow(), false);
        EXPECT_FALSE(user->IsUserHaveEmailPassword());
        // A record is still present in the store after the failure; it just holds no keys.
        EXPECT_TRUE(StoredRecord().Key1.empty());
        EXPECT_FALSE(user->IsUserAuthFlowCompleted());
        // A refused sign-up can leave no current user, so an email is collected only when there is
        // one.
        if (backend.CurrentUser()) {
            emails.push_back(backend.CurrentUser()->Email);
        }
    }
    // Three failed flows give three callbacks and no completion event.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "callback", "callback"}));
    ASSERT_EQ(AuthFlow(), true);
    emails.push_back(backend.CurrentUser()->Email);
    // A set drops duplicates, so equal sizes mean that no two collected emails match.
    EXPECT_EQ(std::set<std::string>(emails.begin(), emails.end()).size(), emails.size())
        << "keys were reused";
}

TEST_F(UserControllerAuthTest, OnlyAFullKeySetSignsIn) {
    user->SetUserEmailPassword("aa", "bb", ""); // two of three
    ASSERT_EQ(AuthFlow(), true);
    // An incomplete set counts as no keys at all: the flow signs up and overwrites the two partial
    // values with new keys.
    EXPECT_EQ(backend.CallCount(Op::SignIn), 0);
    EXPECT_TRUE(std::regex_match(StoredRecord().Key1, kKey));

    // Keys the backend rejects keep failing the sign-in; no new account is made for them.
    user->SetUserEmailPassword(std::string(62, 'a'), std::string(62, 'b'), std::string(62, 'c'));
    // The second round shows that a rejection does not clear the keys, which would otherwise turn
    // the next attempt into a sign-up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(AuthFlow(), false);
    }
    // The one creation belongs to the sign-up at the start of this test; the two rejected sign-ins
    // added none.
    EXPECT_EQ(backend.CallCount(Op::CreateUser), 1);
    EXPECT_EQ(StoredRecord().Key1, std::string(62, 'a'));
}

TEST_F(UserControllerAuthTest, ClearUserEmptiesEveryPreferenceAndStartsANewRecordNow) {
    ASSERT_EQ(AuthFlow(), true);
    store->Plain().SetString("settings", "{\"IsAudioMuted\":true}");
    store->Secure().SetString("minigame-progress-calvix", "{}");
    // Read before any gold is earned, so it can stand for the balance a new record begins with.
    const int startGold = user->GetGold();
    user->EarnGold(500);
    // Moves time on by an hour, so the new record's first-open time cannot be mistaken for the old
    // one.
    clock->Advance(3600);
    const int64_t wipedAt = clock->UtcNowMilliseconds() / 1000;

    user->ClearUser();
    EXPECT_FALSE(store->Plain().HasKey("settings"));
    EXPECT_FALSE(store->Secure().HasKey("minigame-progress-calvix"));
    // Nothing is pumped between the wipe and this read, so the fresh record has to be saved before
    // ClearUser returns.
    const User stored = StoredRecord();
    EXPECT_TRUE(stored.Key1.empty());
    EXPECT_EQ(stored.FirstOpenTimestamp, wipedAt);
    EXPECT_EQ(user->GetFirstOpenTimestamp(), wipedAt);
    EXPECT_EQ(stored.GoldAmount, startGold);
    // The backend account stays signed in.
    EXPECT_TRUE(backend.CurrentUser());
}

// Starts each test with a signed-up player known to the peer. The order list is cleared so that
// the setup's own callback and event do not show up in it.
class ServerAccountTest : public UserControllerAuthTest {
protected:
    ServerAccountTest() {
        EXPECT_EQ(AuthFlow(), true);
        TellPeerTheToken();
        order.clear();
    }

    std::string AccountAnswer(int code) const {
        // The extra JSON begins with a comma because it is joined on after the record's own
        // fields.
        return GameServerPeer::Record(
            code, 1'900'000'000, "3",
            R"(,"accountData":{"nickname":"Server","sessionCount":99,)"
            R"("powerUps":[{"powerUpType":1,"powerUpAmount":7}]},)"
            R"("coinData":{"goldAmount":1234},)"
            R"("sessionData":{"isServerInMaintenance":true,"requiredAndroidVersion":42})");
    }

    std::optional<bool> Login() {
        std::optional<bool> result;
        user->LoginUser([&](bool ok) { result = ok; });
        RunUntil([&] { return result.has_value(); });
        return result;
    }
};

TEST_F(ServerAccountTest, LoginTakesTheServersAccountGoldAndSessionAndResetsThePowerUpChanges) {
    // Leaves a pending change of 2, so the test can see it sent with the login and then set back
    // to zero.
    user->IncreasePowerUpChangeAmount(NetworkController::PowerUpTypes::Type1, 2);
    peer.On("user/loginUserV5",
            [&](const GameServerPeer::Received&) { return GameServerPeer::Answer(200, AccountAnswer(200)); });
    std::vector<ReturnCodes> authenticated;
    authentication->OnAuthenticate.Add([&](ReturnCodes c) { authenticated.push_back(c); });

    ASSERT_EQ(Login(), true);
    const platform::Json sent = platform::ParseJson(peer.Requests().back().json).Value();
    EXPECT_EQ(sent["changePowerUpsAmountsList"][0]["powerUpAmount"], 2);
    const User stored = StoredRecord();
    EXPECT_EQ(stored.Nickname, "Server");
    EXPECT_EQ(stored.SessionCount, 99);
    // The server's balance replaces the local one; it is not added to it.
    EXPECT_EQ(stored.GoldAmount, 1234);
    EXPECT_TRUE(stored.IsServerInMaintenance);
    EXPECT_EQ(stored.RequiredAndroidVersion, 42);
    for (const auto& change : stored.PowerUpsChangeAmounts) {
        EXPECT_EQ(change.PowerUpAmount, 0);
    }
    EXPECT_EQ(authenticated, std::vector<ReturnCodes>{ReturnCodes::OK});
    EXPECT_NE(supportLog->CachedText().find("Assign Crystal Data To Local -> Local Gold Amount: "),
              std::string::npos);
}

TEST_F(ServerAccountTest, OnlyAnAuthenticUnknownUserAnswerWipesThePlayerAndSignsANewAccountUp) {
    const std::string firstEmail = user->GetUserEmail();
    store->Plain().SetString("settings", "{}");

    // The code says the user is unknown, but the hash does not match. Login must fail and leave
    // the account and the preferences untouched.
    peer.On("user/loginUserV5", [](const GameServerPeer::Received&) {
        return GameServerPeer::Answer(200, GameServerPeer::Record(20, 1), GameServerPeer::HashMode::Wrong);
    });
    EXPECT_EQ(Login(), false);
    EXPECT_EQ(user->GetUserEmail(), firstEmail);
    EXPECT_TRUE(store->Plain().HasKey("settings"));

    // The same answer with a matching hash takes the place of the earlier handler for this path.
    peer.On("user/loginUserV5", [](const GameServerPeer::Received&) {
        return GameServerPeer::Answer(200, GameServerPeer::Record(20, 1));
    });
    // Login reports success although the answer was an unknown user, because the wipe is followed
    // by a new sign-up.
    EXPECT_EQ(Login(), true);
    EXPECT_FALSE(store->Plain().HasKey("settings"));
    EXPECT_TRUE(user->IsUserHaveEmailPassword());
    EXPECT_NE(user->GetUserEmail(), firstEmail);
    // One creation comes from the fixture's setup and one from the sign-up after the wipe.
    EXPECT_EQ(backend.CallCount(Op::CreateUser), 2);
}

TEST_F(ServerAccountTest, RegisterAnsweredLockedBlocksThePlayerAndReportsNoRecords) {
    peer.On("user/registerUserV5", [](const GameServerPeer::Received&) {
        return GameServerPeer::Answer(200, GameServerPeer::Record(423, 1));
    });
    std::vector<std::string> seen;
    // The text gains a suffix if even one of the three record pointers is set, so the plain
    // "register Locked" below proves that all were null.
    authentication->OnRegister.Add([&](ReturnCodes c, const auto* a, const auto* g, const auto* s) {
        seen.push_back("register " + ToString(c) + (a || g || s ? " with records" : ""));
    });
    authentication->OnAuthenticate.Add([&](ReturnCodes c) { seen.push_back("authenticate " + ToString(c)); });
    std::optional<bool> result;
    std::optional<ReturnCodes> called;
    authentication->RegisterUserRequest("e", "p", "", "", "", "", "", "", "", "android", "os", "1", "1",
                                        [&](ReturnCodes c, const auto* a, const auto*, const auto*) {
                                            called = c;
                                            result = a != nullptr;
                                        });
    ASSERT_TRUE(RunUntil([&] { return called.has_value(); }));
    EXPECT_EQ(*called, ReturnCodes::Locked);
    EXPECT_EQ(result, false);
    // The register event comes first, and the same code is then passed on as an authenticate
    // event.
    EXPECT_EQ(seen, (std::vector<std::string>{"register Locked", "authenticate Locked"}));
    EXPECT_TRUE(user->GetIsUserBlocked());
}

TEST_F(ServerAccountTest, NicknameIsTheServersOnlyWhenItAccepts) {
    user->SetNickname("Local");
    struct Case {
        int code;
        const char* stored;
    };
    // Code 34 is a refusal and keeps "Local". Code 200 stores the name from the answer, "Server
    // Name", and not the "Asked" that was sent.
    for (const Case& c : {Case{34, "Local"}, Case{200, "Server Name"}}) {
        // The handler refers to the loop's current case, so the request has to be answered before
        // the iteration ends.
        peer.On("user/setNicknameWithCheck", [&](const GameServerPeer::Received&) {
            return GameServerPeer::Answer(
                200, GameServerPeer::Record(c.code, 1, "8", R"(,"nickname":"Server Name")"));
        });
        std::optional<ReturnCodes> code;
        bool gotRecord = false;
        accountData->SetNickname("Asked", [&](ReturnCodes r, const auto* record) {
            code = r;
            gotRecord = record != nullptr;
        });
        ASSERT_TRUE(RunUntil([&] { return code.has_value(); }));
        EXPECT_EQ(static_cast<int>(*code), c.code);
        EXPECT_EQ(gotRecord, c.code == 200);
        EXPECT_EQ(user->GetNickname(), c.stored);
    }
    // The old name in the event is still "Local" because the refused first round did not change
    // it.
    EXPECT_EQ(analytics->events.back(), "change_nickname:Local>Server Name");
}

TEST_F(ServerAccountTest, WeeklyInformationReplacesTheOwedRewardsEvenWithNone) {
    // Seeds one reward, so that the empty list in the answer has something to replace.
    user->SetWeeklyMinigameLeaderboardRewards({DTO::Reward::WeeklyMinigameLeaderboardRewardDTO{}});
    peer.On("user/getWeeklyMinigameLeaderboardInfo", [](const GameServerPeer::Received&) {
        return GameServerPeer::Answer(
            200, GameServerPeer::Record(200, 1, "8",
                                        R"(,"weeklyMinigameLeaderboardHighScores":{"highScore":321},)"
                                        R"("weeklyMinigameLeaderboardRewards":[])"));
    });
    std::optional<ReturnCodes> code;
    accountData->GetWeeklyMinigameLeaderboardInfo([&](ReturnCodes r, const auto*) { code = r; });
    ASSERT_TRUE(RunUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, ReturnCodes::OK);
    EXPECT_TRUE(StoredRecord().WeeklyMinigameLeaderboardRewards.empty());
    EXPECT_EQ(user->GetWeeklyMinigameLeaderboardHighScore(), 321);
}

} // namespace

// Clearing the pending callbacks while requests are out: the answers still reach the player record and
// the events, but no caller is called back.
TEST_F(ServerAccountTest, InitializeVariablesForgetsThePendingCallbacksButNotTheAnswers) {
    peer.On("user/setNicknameWithCheck", [](const GameServerPeer::Received&) {
        return GameServerPeer::Answer(200,
                                      GameServerPeer::Record(200, 1, "8", R"(,"nickname":"Server Name")"));
    });
    peer.On("user/registerUserV5",
            [&](const GameServerPeer::Received&) { return GameServerPeer::Answer(200, AccountAnswer(200)); });
    std::vector<std::string> called;
    std::vector<ReturnCodes> authenticated;
    authentication->OnAuthenticate.Add([&](ReturnCodes c) { authenticated.push_back(c); });
    accountData->SetNickname("Asked", [&](ReturnCodes, const auto*) { called.push_back("nickname"); });
    authentication->RegisterUserRequest(
        "e", "p", "", "", "", "", "", "", "", "android", "os", "1", "1",
        [&](ReturnCodes, const auto*, const auto*, const auto*) { called.push_back("register"); });
    // Both calls must come after the requests are sent and before anything is pumped, so that the
    // callbacks are still pending when they are dropped.
    accountData->InitializeVariables();
    authentication->InitializeVariables();
    // No callback will signal the end, so the wait is on the effects: the stored nickname and the
    // authenticate event.
    ASSERT_TRUE(RunUntil([&] { return user->GetNickname() == "Server Name" && !authenticated.empty(); }));
    EXPECT_TRUE(called.empty());
    EXPECT_EQ(authenticated, std::vector<ReturnCodes>{ReturnCodes::OK});

    accountData->SetNickname("Again", [&](ReturnCodes, const auto*) { called.push_back("nickname"); });
    ASSERT_TRUE(RunUntil([&] { return !called.empty(); }));
    EXPECT_EQ(called, std::vector<std::string>{"nickname"}) << "a later request is called back";
}
