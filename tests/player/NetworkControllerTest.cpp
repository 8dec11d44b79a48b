/*
 * Drives a NetworkController against a scripted game-server peer and checks both directions: what
 * a request carries when it reaches the peer, and what the caller's callback gets back. A test
 * usually scripts an answer for a path with peer.On, sends a request, lets frames run until the
 * callback has fired, then reads the recorded request or the answer's return code. The tests share
 * the fixture's signed-in user, its registry and its clock, and some change them before sending.
 * The two opening tests stand apart and check the hashing helper alone.
 */
#include "player/NetworkController.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameServerFixture.h"
#include "player/HashStringHelper.h"

using namespace Assets::Scripts;
using namespace playertest;
namespace DTO = Assets::Scripts::Model::DTO;
using HashMode = GameServerPeer::HashMode;

namespace {

class NetworkControllerTest : public GameServerFixture {
protected:
    // Signing in comes before the test body, so requests carry a real user id and token unless a
    // test logs out itself.
    NetworkControllerTest() { SignInToBackend(); }

    // The response type is spelled out for Call because the callback is a generic parameter from
    // which it cannot be deduced. The optional is checked before use, as it is empty when no
    // answer came.
    std::optional<DTO::User::SetNicknameResponseDTO> SetNickname(const std::string& nickname) {
        return Call<DTO::User::SetNicknameResponseDTO>(
            [&](auto done) { network->SetNicknameRequest(nickname, std::move(done)); });
    }
    // Takes no arguments of its own, which makes it the plainest request for tests that care about
    // transport and signing and not about the record.
    std::optional<DTO::Common::GetServerInfoResponseDTO> GetServerInfo() {
        return Call<DTO::Common::GetServerInfoResponseDTO>(
            [&](auto done) { network->GetServerInfoRequest(std::move(done)); });
    }
    // Reads the newest recorded request, so at least one must have reached the peer, and it must
    // be called before another is sent. Parsing has exceptions turned off: bad text gives a
    // discarded value that fails the comparisons and does not throw.
    platform::OrderedJson LastRequestJson() const {
        return platform::OrderedJson::parse(peer.Requests().back().json, nullptr, false);
    }
};

// The arguments run opposite to the hashed text. With input "c", salt "b" and password "a", the
// digest is that of "abc": password first, then salt, then input. Swapping two of them in the
// helper would change the digests expected here.
TEST(HashStringHelperTest, DigestCoversPasswordSaltAndInputInThatOrderAndVerifiesInAnyCase) {
    // SHA-1 of "abc".
    EXPECT_EQ(HashStringHelper::GetSha1Hash("c", "b", "a"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The same "abc" under SHA-256, so both algorithms must join the parts in the same order.
    EXPECT_EQ(HashStringHelper::GetSha256Hash("c", "b", "a"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The expected hash is the third argument here and the password comes last. The digest is the
    // one above in capitals, which must still match.
    EXPECT_TRUE(HashStringHelper::VerifySha1Hash("c", "b", "A9993E364706816ABA3E25717850C26C9CD0D89D", "a"));
    // Only the last digit differs, "e" for "d", so a comparison that stopped early would be
    // caught.
    EXPECT_FALSE(HashStringHelper::VerifySha1Hash("c", "b", "a9993e364706816aba3e25717850c26c9cd0d89e", "a"));
    // An empty expected hash has to fail; it must not count as having nothing to compare.
    EXPECT_FALSE(HashStringHelper::VerifySha1Hash("c", "b", "", "a"));
    // Input and salt change places, which hashes "acb". The order of the parts matters, not just
    // which letters are present.
    EXPECT_FALSE(HashStringHelper::VerifySha1Hash("b", "c", "a9993e364706816aba3e25717850c26c9cd0d89d", "a"));
}

// Draws many salts, checks the written form of each, and then counts how many were distinct.
TEST(HashStringHelperTest, SaltsAreIndependentDecimalsBelowTheBound) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string salt = HashStringHelper::GetSalt();
        ASSERT_FALSE(salt.empty());
        ASSERT_EQ(salt.find_first_not_of("0123456789"), std::string::npos) << salt;
        // A lone "0" is a valid salt, but a longer one may not begin with a zero, so a number has
        // just one spelling.
        ASSERT_TRUE(salt == "0" || salt[0] != '0') << salt;
        // The bound itself is excluded: 2147483646 is the largest value accepted. The digit check
        // above has already ruled out a sign.
        ASSERT_LT(std::stoll(salt), 2147483647LL);
        seen.insert(salt);
    }
    // 2,000 draws form about 2 million pairs, so roughly 0.001 collisions are expected. Up to nine
    // repeats still pass, while a generator that restarted from the same state within a short time
    // would fail clearly.
    EXPECT_GT(seen.size(), 1990u); // collisions in 2,000 draws of 2^31 are rare, never most
}

// Runs a table of operations one at a time through the same checks. A new operation needs a row
// with its path and a call, and both counts of 27 raised.
TEST_F(NetworkControllerTest, EveryOperationReachesThePeerSignedEncipheredAndWithTheSessionCookie) {
    using Done = std::function<void(ReturnCodes)>;
    // The operations answer with different types, so a generic callback picks out the return code
    // they have in common and lets them share one table. It holds its target by value because the
    // answer arrives after the call that made it has returned.
    auto code = [](Done done) { return [done](const auto& answer) { done(answer.returnCode); }; };
    const std::vector<std::pair<std::string, std::function<void(Done)>>> operations = {
        {"user/registerUserV5",
         [&](Done d) {
             network->RegisterRequest("e", "p", "", "", "", "", "", "ad", "", "android", "os", "1", "1",
                                      code(d));
         }},
        {"user/loginUserV5", [&](Done d) { network->LoginRequest("ad", "1.0.0", nullptr, code(d)); }},
        {"user/deleteUserAuth", [&](Done d) { network->DeleteUserAuthRequest(code(d)); }},
        {"user/getUserFromFacebookId", [&](Done d) { network->GetUserFromFacebookIdRequest("fb", code(d)); }},
        {"user/getUserFromAppleId", [&](Done d) { network->GetUserFromAppleIdRequest("ap", code(d)); }},
        {"user/getUserFromGoogleId", [&](Done d) { network->GetUserFromGoogleIdRequest("gg", code(d)); }},
        {"user/recoverAlpha", [&](Done d) { network->RecoverAlphaRequest("e", "p", code(d)); }},
        {"user/linkFacebook", [&](Done d) { network->LinkFacebookRequest("fb", "tok", code(d)); }},
        {"user/unlinkFacebook", [&](Done d) { network->UnlinkFacebookRequest(code(d)); }},
        {"user/linkApple", [&](Done d) { network->LinkAppleRequest("ap", "id", "code", code(d)); }},
        {"user/unlinkApple", [&](Done d) { network->UnlinkAppleRequest(code(d)); }},
        {"user/linkGoogle", [&](Done d) { network->LinkGoogleRequest("gg", "id", code(d)); }},
        {"user/unlinkGoogle", [&](Done d) { network->UnlinkGoogleRequest(code(d)); }},
        {"user/setExtraInfo", [&](Done d) { network->SetExtraInfoRequest("extra", code(d)); }},
        {"user/setNicknameWithCheck", [&](Done d) { network->SetNicknameRequest("Pet12345", code(d)); }},
        {"user/setEquippedPetId", [&](Done d) { network->SetEquippedPetIdRequest("pet", code(d)); }},
        {"user/setMinigameHighScore",
         [&](Done d) { network->SetMinigameHighScoreRequest("calvix", 10, code(d)); }},
        {"user/claimDailyGift",
         [&](Done d) { network->ClaimDailyGiftRequest(DailyGiftTypes::OneTimeWithAd, code(d)); }},
        {"user/claimPowerUpWithRewardedVideo",
         [&](Done d) {
             network->ClaimPowerUpWithRewardedVideoRequest(NetworkController::PowerUpTypes::Type2, nullptr,
                                                           code(d));
         }},
        {"user/getWeeklyMinigameLeaderboardInfo",
         [&](Done d) { network->GetWeeklyMinigameLeaderboardInfoRequest(code(d)); }},
        {"user/claimWeeklyMinigameLeaderboardReward",
         [&](Done d) { network->ClaimWeeklyMinigameLeaderboardRewardRequest({"r1"}, code(d)); }},
        {"sync/syncGoldTransactionItemListV1",
         [&](Done d) { network->SyncGoldTransactionItemListRequest({}, code(d)); }},
        {"sync/syncLevelEndItemListV2", [&](Done d) { network->SyncLevelEndItemListRequest({}, code(d)); }},
        {"matchmaker/getAppropriateGameServer",
         [&](Done d) { network->GetAppropriateGameServerRequest("eu", code(d)); }},
        {"common/getServerInfo", [&](Done d) { network->GetServerInfoRequest(code(d)); }},
        {"leaderboard/getMinigameLeaderboards",
         [&](Done d) { network->GetMinigameLeaderboardsRequest("calvix", code(d)); }},
        {"leaderboard/getWeeklyMinigameWinningLeaderboard",
         [&](Done d) { network->GetWeeklyMinigameWinningLeaderboardRequest("calvix", "base", code(d)); }},
    };
    // Keeps a row from being dropped unnoticed; the same number is compared with the peer's count
    // after the loop.
    ASSERT_EQ(operations.size(), 27u);
    for (const auto& [path, call] : operations) {
        std::optional<ReturnCodes> answered;
        call([&](ReturnCodes c) { answered = c; });
        // The callback writes to a variable local to this pass, so the answer is awaited before
        // the next operation starts. Waiting also makes the newest recorded request the one that
        // belongs to this row.
        ASSERT_TRUE(RunUntil([&] { return answered.has_value(); })) << path;
        EXPECT_EQ(*answered, ReturnCodes::OK) << path;
        const GameServerPeer::Received got = peer.Requests().back();
        EXPECT_EQ(got.path, path);
        // The peer works out the hash for itself from what it received, so this shows that both
        // sides sign the same text.
        EXPECT_TRUE(got.hashValid) << path;
        EXPECT_EQ(got.userId, firebase->GetFirebaseUserId()) << path;
        EXPECT_EQ(got.hashAlgorithm, "sha1") << path;
        EXPECT_EQ(got.contentType, "application/json; charset=UTF-8") << path;
        const auto record = platform::OrderedJson::parse(got.json, nullptr, false);
        ASSERT_TRUE(record.is_object()) << path;
        // The position of the salt can be checked only because the ordered JSON type keeps keys as
        // they were sent; a sorting one would put others ahead of it.
        EXPECT_EQ(record.begin().key(), "salt") << path;
        EXPECT_EQ(record["salt"].get<std::string>().find_first_not_of("0123456789"), std::string::npos)
            << path;
    }
    // One request per operation: nothing was resent, and signing in did not add to the count.
    EXPECT_EQ(peer.RequestCount(), 27u);
    // The clock offset comes from the answers themselves, as no test step sets it.
    EXPECT_TRUE(time->IsServerDeltaTimestampSet());
}

// Sends the same kind of request with and without list contents and looks at the record the peer
// deciphered. The assertions on the calls only require that an answer came, not which code it had.
TEST_F(NetworkControllerTest, RequestRecordsCarryTheArgumentsAndEmptyListsAsArrays) {
    ASSERT_TRUE((Call<DTO::Account::LoginResponseDTO>(
        [&](auto done) { network->LoginRequest("ad-1", "2.0.0", nullptr, std::move(done)); })));
    // A null list pointer goes out as an empty array, not as null or a missing key.
    EXPECT_EQ(LastRequestJson()["changePowerUpsAmountsList"], platform::OrderedJson::array());
    EXPECT_EQ(LastRequestJson()["advertisementId"], "ad-1");

    // The third value, 99, must not appear in the record: the exact dump below holds only the type
    // and the amount, in that order. The negative amount has to keep its sign.
    const std::vector<NetworkController::PowerUpData> changes = {
        {NetworkController::PowerUpTypes::Type2, -2, 99}};
    ASSERT_TRUE((Call<DTO::Account::LoginResponseDTO>(
        [&](auto done) { network->LoginRequest("ad-1", "2.0.0", &changes, std::move(done)); })));
    EXPECT_EQ(LastRequestJson()["changePowerUpsAmountsList"].dump(),
              R"([{"powerUpType":2,"powerUpAmount":-2}])");

    // The two trailing empty lists are what the last checks are about; both must arrive as []
    // within the item.
    const std::vector<LevelEndServerSyncItem> items = {
        LevelEndServerSyncItem(ServerSyncTypes::LevelEnd, "id-1", 1700000000, "calvix", 0, 120, 30, {}, {})};
    ASSERT_TRUE((Call<DTO::Sync::SyncLevelEndItemListResponseDTO>(
        [&](auto done) { network->SyncLevelEndItemListRequest(items, std::move(done)); })));
    const platform::OrderedJson item = LastRequestJson()["syncLevelEndItemList"][0];
    EXPECT_EQ(item["requestId"], "id-1");
    EXPECT_EQ(item["score"], 120);
    EXPECT_EQ(item["claimWeeklyMinigameLeaderboardRewardIdList"], platform::OrderedJson::array());
    EXPECT_EQ(item["changePowerUpsAmountsList"], platform::OrderedJson::array());
}

// The record is sent as pure ASCII, with other characters written as JSON escapes, so the signed
// text does not depend on how the bytes of a name are encoded on the way.
TEST_F(NetworkControllerTest, NonAsciiTextTravelsAsEscapesAndArrivesWhole) {
    ASSERT_TRUE(SetNickname("Zoë 🐱"));
    const GameServerPeer::Received got = peer.Requests().back();
    EXPECT_TRUE(got.hashValid);
    // The byte has to be unsigned. Where char is signed, bytes from 0x80 up would be negative and
    // pass the comparison.
    for (unsigned char c : got.json) {
        ASSERT_LT(c, 0x80) << got.json;
    }
    // "ë" is U+00EB and takes one escape. The cat is U+1F431, beyond 16 bits, so it is split into
    // the surrogate pair d83d and dc31.
    EXPECT_NE(got.json.find("Zo\\u00eb \\ud83d\\udc31"), std::string::npos) << got.json;
    EXPECT_EQ(LastRequestJson()["nickname"], "Zoë 🐱");
}

// Feeds a range of answers to the same request and checks the code, the clock, the block flag and
// the returned field together. An answer may change the clock or block the player only after its
// hash has verified.
TEST_F(NetworkControllerTest, AnswersAreBelievedOnlyWhenTheirHashVerifies) {
    struct Case {
        const char* name;
        GameServerPeer::Answer answer;
        ReturnCodes code;
        // True for verified 200 and 500 records, but not for a verified 423, which blocks the
        // player and leaves the clock alone.
        bool clockSet;
        // Only the verified 423 sets this. The same record with a wrong hash must not lock anyone
        // out.
        bool blocked;
        const char* nickname; // the answer's field as the caller sees it
    };
    // Starts with a comma because it is added behind the fields the record already has.
    const std::string named = R"(,"nickname":"Server Name")";
    // Two codes are in play: the first number is the HTTP status, the one inside Record is the
    // game server's own. The 500 and 423 records travel under HTTP 200, while the 503 case carries
    // a correct 200 record that must be ignored because of its status.
    const std::vector<Case> cases = {
        {"authentic OK",
         {200, GameServerPeer::Record(200, 1'900'000'000, "41", named)},
         ReturnCodes::OK,
         true,
         false,
         "Server Name"},
        {"upper-case hash",
         {200, GameServerPeer::Record(200, 1'900'000'000, "42", named), HashMode::UpperCase},
         ReturnCodes::OK,
         true,
         false,
         "Server Name"},
        {"plain text without quotes",
         {200, GameServerPeer::Record(200, 1'900'000'000, "43", named), HashMode::Correct, false},
         ReturnCodes::OK,
         true,
         false,
         "Server Name"},
        {"authentic 500",
         {200, GameServerPeer::Record(500, 1'900'000'000)},
         ReturnCodes::InternalError,
         true,
         false,
         ""},
        {"authentic 423",
         {200, GameServerPeer::Record(423, 1'900'000'000)},
         ReturnCodes::Locked,
         false,
         true,
         ""},
        {"missing hash",
         {200, GameServerPeer::Record(200, 1'900'000'000, "44", named), HashMode::Missing},
         ReturnCodes::InvalidHash,
         false,
         false,
         ""},
        {"empty hash",
         {200, GameServerPeer::Record(200, 1'900'000'000, "45", named), HashMode::Empty},
         ReturnCodes::InvalidHash,
         false,
         false,
         ""},
        {"forged 423",
         {200, GameServerPeer::Record(423, 1'900'000'000), HashMode::Wrong},
         ReturnCodes::InvalidHash,
         false,
         false,
         ""},
        {"200 with an empty body", GameServerPeer::Answer::Raw(200, ""), ReturnCodes::InvalidResponse, false,
         false, ""},
        {"401 with a body", GameServerPeer::Answer::Raw(401, "{\"error\":\"expired\"}"),
         ReturnCodes::Unauthorized, false, false, ""},
        {"503",
         {503, GameServerPeer::Record(200, 1'900'000'000)},
         ReturnCodes::InvalidResponse,
         false,
         false,
         ""},
        {"garbage body", GameServerPeer::Answer::Raw(200, "<html>oops</html>"), ReturnCodes::NotSent, false,
         false, ""},
        {"wrong cipher text", GameServerPeer::Answer::Raw(200, R"({"encryptedResponseJson":"AAAA"})"),
         ReturnCodes::NotSent, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh clock offset and an unblocked player.
        engine::Destroy(time->GetGameObject());
        time = &engine::GameObject::Create("TimeController").AddComponent<TimeController>();
        // The old component has been destroyed, so the registry has to point to the new one before
        // the controller is initialised again below.
        registry.TimeController = time;
        user->SetIsUserBlocked(false);
        network->Init();

        // Replaces the answer of the previous case. Holding the case by reference is enough, since
        // its answer is awaited within this pass.
        peer.On("user/setNicknameWithCheck", [&](const GameServerPeer::Received&) { return c.answer; });
        const auto answer = SetNickname("Pet12345");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->returnCode, c.code);
        // Rejected answers with a name in them must give an empty field, so nothing from an
        // unverified record reaches the caller.
        EXPECT_EQ(answer->nickname, c.nickname);
        EXPECT_EQ(time->IsServerDeltaTimestampSet(), c.clockSet);
        if (c.clockSet) {
            // The frame after the answer may carry the clock into the next second.
            EXPECT_NEAR(time->GetServerUTCTimestampInSeconds(), 1'900'000'000, 1);
        }
        // Checked for the unblocked cases too, which is why the flag is cleared at the start of
        // each pass.
        EXPECT_EQ(user->GetIsUserBlocked(), c.blocked);
    }
}

// The byte 0xff never occurs in UTF-8. It must become a single "?" while the valid two-byte "ë"
// before it stays whole, and the answer still counts as OK.
TEST_F(NetworkControllerTest, AnswerTextKeepsUtf8AndMarksBrokenBytes) {
    peer.On("user/setNicknameWithCheck", [](const GameServerPeer::Received&) {
        // The hex escape ends at the backslash that follows. A hex digit placed right behind it
        // would be read as part of the same escape.
        return GameServerPeer::Answer{200, GameServerPeer::Record(200, 1, "9", ",\"nickname\":\"Zoë\xff\"")};
    });
    const auto answer = SetNickname("x");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->returnCode, ReturnCodes::OK);
    EXPECT_EQ(answer->nickname, "Zoë?");
}

TEST_F(NetworkControllerTest, SlowAnswerFailsWithinTheTimeOut) {
    // The server would answer after the loopback's whole patience (the peer cuts the wait short when it
    // goes): the failure can only come from the request's own one-second time-out.
    config->timeout = 1;
    // The record is a good one and would be accepted if it came in time, so lateness is the only
    // reason for the failure.
    peer.On("common/getServerInfo", [](const GameServerPeer::Received&) {
        GameServerPeer::Answer slow{200, GameServerPeer::Record(200, 1)};
        slow.delay = testing_support::kLoopbackPatience;
        return slow;
    });
    // Taken before the request is sent, so the measured time covers the whole wait.
    const auto started = std::chrono::steady_clock::now();
    const auto answer = GetServerInfo();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->returnCode, ReturnCodes::InvalidResponse);
    // Half the patience leaves room for a slow machine, yet is still well short of the moment the
    // delayed answer would arrive.
    EXPECT_LT(std::chrono::steady_clock::now() - started, testing_support::kLoopbackPatience / 2);
}

// Puts two requests in flight at once, with the peer echoing the nickname it was sent, so an
// answer handed to the wrong callback shows up as the wrong name.
TEST_F(NetworkControllerTest, EachCallGetsItsOwnAnswer) {
    peer.On("user/setNicknameWithCheck", [](const GameServerPeer::Received& got) {
        const std::string sent = platform::ParseJson(got.json).Value()["nickname"];
        return GameServerPeer::Answer{200,
                                      GameServerPeer::Record(200, 1, "5", ",\"nickname\":\"" + sent + "\"")};
    });
    // Lists, not single values, so that a callback fired twice is seen: two entries in one list
    // would end the wait below but fail the comparison.
    std::vector<std::string> first, second;
    // No frame runs between the two calls, so the second is made before the first has been
    // answered. Which of them is answered first is left open.
    network->SetNicknameRequest("first", [&](const auto& r) { first.push_back(r.nickname); });
    network->SetNicknameRequest("second", [&](const auto& r) { second.push_back(r.nickname); });
    ASSERT_TRUE(RunUntil([&] { return first.size() + second.size() == 2; }));
    EXPECT_EQ(first, std::vector<std::string>{"first"});
    EXPECT_EQ(second, std::vector<std::string>{"second"});
}

// Breaks one setting at a time. Trouble with the cipher settings gives NotSent, while a missing
// address gives InvalidResponse, the code also used for a time-out.
TEST_F(NetworkControllerTest, RequestsThatCannotBeSentAnswerWithTheirFailureCodeOnALaterFrame) {
    struct Case {
        const char* name;
        std::function<void(GameServerConfig&)> configure;
        ReturnCodes code;
    };
    const std::vector<Case> cases = {
        {"no cipher key", [](GameServerConfig& c) { c.ProductionCipherKey = ""; }, ReturnCodes::NotSent},
        {"IV of the wrong size", [](GameServerConfig& c) { c.ProductionCipherIV = "0011"; },
         ReturnCodes::NotSent},
        {"no server address", [](GameServerConfig& c) { c.ProductionServerUrl = ""; },
         ReturnCodes::InvalidResponse},
    };
    // A copy of the working settings, put back at the start of each pass so that the faults do not
    // add up.
    const GameServerConfig configured = serverConfig->GameServerConfig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serverConfig->GameServerConfig = configured;
        c.configure(serverConfig->GameServerConfig);
        // The edited settings are applied by initialising again, before the request is made.
        network->InitializeServerConfig();
        std::optional<ReturnCodes> answered;
        network->GetServerInfoRequest([&](const auto& r) { answered = r.returnCode; });
        // The callback must not run inside the request call, even when the failure is known at
        // once, so a caller can finish its own work before the answer comes.
        EXPECT_FALSE(answered);
        ASSERT_TRUE(RunUntil([&] { return answered.has_value(); }));
        EXPECT_EQ(*answered, c.code);
    }
    // The failures above were found on this side; none of them put a request on the wire.
    EXPECT_EQ(peer.RequestCount(), 0u);
}

// Being signed out does not hold a request back. It is still sent and answered, with the token and
// user id both empty and a hash that the peer can verify over the empty id.
TEST_F(NetworkControllerTest, SignedOutRequestsHashAnEmptyUserIdAndCarryTheHeldToken) {
    firebase->LogoutFirebase();
    ASSERT_TRUE(GetServerInfo());
    const GameServerPeer::Received got = peer.Requests().back();
    EXPECT_EQ(got.token, "");
    EXPECT_EQ(got.userId, "");
    EXPECT_TRUE(got.hashValid);
}

// Provokes failures while handling private values, then searches the log for them.
TEST_F(NetworkControllerTest, NoSecretReachesTheLogs) {
    // With logging off the search would pass without proving anything. The switch is static and
    // outlives this test, so it is turned off again after the requests.
    VornLog::VornLogController::IsLoggingEnabled = true;
    // Two ways to fail: a number where text is expected, and text that does not decipher to a
    // record.
    for (const char* body : {"{\"encryptedResponseJson\":7}", "{\"encryptedResponseJson\":\"AAAA\"}"}) {
        peer.On("user/recoverAlpha",
                [body](const GameServerPeer::Received&) { return GameServerPeer::Answer::Raw(200, body); });
        ASSERT_TRUE((Call<DTO::Account::RecoverAlphaResponseDTO>([&](auto done) {
            network->RecoverAlphaRequest("secret@mail.com", "hunter2-password", std::move(done));
        })));
    }
    VornLog::VornLogController::IsLoggingEnabled = false;
    const std::string logged = EverythingLogged();
    // Shows that the failure really was logged, so the absence of the secrets below is not due to
    // an empty log.
    EXPECT_NE(logged.find("ValidateAndParseGameServerResponse -> Exception"), std::string::npos) << logged;
    for (const std::string& secret :
         {std::string("secret@mail.com"), std::string("hunter2-password"), firebase->Token(),
          std::string(kPeerKeyHex), std::string(kPeerIvHex), std::string(kPeerPassword)}) {
        // The message leaves out both the log and the secret, since printing either would itself
        // expose the value.
        EXPECT_EQ(logged.find(secret), std::string::npos) << "a secret was logged";
    }
}

// Destroys the controller while its request is unanswered; the callback must then stay silent.
TEST_F(NetworkControllerTest, AnswerAfterTheControllerIsGoneIsDropped) {
    bool answered = false;
    network->GetServerInfoRequest([&](const auto&) { answered = true; });
    engine::Destroy(network->GetGameObject());
    Frame();
    // Waits until the transport has nothing left pending, then runs one more frame for anything
    // still to be delivered. Checking earlier could pass merely because the answer had not arrived
    // yet.
    ASSERT_TRUE(RunUntil([&] { return http.PendingCount() == 0; }));
    Frame();
    EXPECT_FALSE(answered);
}

// Four reports lead to two events, because a report equal to the current state is swallowed.
TEST_F(NetworkControllerTest, ConnectivityChangesAreRaisedOnceEach) {
    std::vector<bool> raised;
    network->OnNetworkConnectionStatusChanged.Add([&](bool connected) { raised.push_back(connected); });
    // The first report counts as unchanged only if the controller starts out connected, so that is
    // made certain here.
    ASSERT_TRUE(network->IsNetworkConnectionAvailable());
    reachability.OnStatusChanged(true); // unchanged
    reachability.OnStatusChanged(false);
    reachability.OnStatusChanged(false);
    reachability.OnStatusChanged(true);
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
}

} // namespace
