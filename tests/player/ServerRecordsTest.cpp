/*
 * Checks how server request and response records are read from and written to JSON. The tests
 * cover fields that are absent, return codes without a name, the order of keys, nested results and
 * a full round trip. Each test builds or parses its own records, so they share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/JsonRecord.h"
#include "player/model/ReturnCodes.h"
#include "player/model/dto/AccountDTOs.h"
#include "player/model/dto/CommonDTOs.h"
#include "player/model/dto/LeaderboardDTOs.h"
#include "player/model/dto/SyncDTOs.h"
#include "player/model/dto/UserDTOs.h"

namespace {

using namespace Assets::Scripts;
namespace DTO = Assets::Scripts::Model::DTO;

// Collects the keys of the top level in the order they are stored, which lets the tests compare
// key order and not just presence.
std::vector<std::string> KeysOf(const platform::OrderedJson& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

TEST(ServerRecordsTest, ResponseWithoutCommonFieldsReadsStartValues) {
    const auto read = platform::FromJson<DTO::User::SetNicknameResponseDTO>(R"({"nickname":"Pet12345"})");
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read->returnCode, ReturnCodes::NotSent);
    // An absent code reads as 0, so an answer that lacks the field cannot pass for OK, which is
    // 200.
    EXPECT_EQ(static_cast<int>(read->returnCode), 0);
    EXPECT_EQ(read->serverTimestamp, 0);
    EXPECT_FALSE(read->isSuccess);
    EXPECT_EQ(read->nickname, "Pet12345");
}

TEST(ServerRecordsTest, UnknownReturnCodeSurvivesAsItsNumber) {
    const auto read = platform::FromJson<DTO::Common::GetServerInfoResponseDTO>(
        R"({"salt":"42","serverTimestamp":1800000000,"isSuccess":false,"returnCode":777})");
    ASSERT_TRUE(read) << read.Error();
    // The number 777 has no enumerator, yet it is kept in the enum value. Reading does not fail
    // and does not map it to some default.
    EXPECT_EQ(static_cast<int>(read->returnCode), 777);
    EXPECT_NE(read->returnCode, ReturnCodes::OK);
    // Without a name the text is the number itself, and writing the record gives back the same
    // number, so nothing is lost on the way through.
    EXPECT_EQ(ToString(read->returnCode), "777");
    EXPECT_EQ(platform::ToJsonValue(read.Value())["returnCode"], 777);
}

TEST(ServerRecordsTest, ReturnCodeNames) {
    struct Case {
        ReturnCodes code;
        const char* name;
    };
    // The last case is a negative value without a name, which must keep its sign in the text.
    for (const Case& c :
         {Case{ReturnCodes::OK, "OK"}, Case{ReturnCodes::Locked, "Locked"},
          Case{ReturnCodes::NotSent, "NotSent"}, Case{ReturnCodes::InvalidHash, "InvalidHash"},
          Case{static_cast<ReturnCodes>(-3), "-3"}}) {
        EXPECT_EQ(ToString(c.code), c.name);
    }
}

TEST(ServerRecordsTest, BaseKeysComeFirstAndEmptyValuesAreWritten) {
    DTO::Account::LoginRequestDTO login;
    login.salt = "123";
    // Compared as exact text, so a reordered key or an omitted empty value fails: salt from the
    // base comes first, empty strings are written as "" and the empty list as [].
    EXPECT_EQ(
        platform::ToJson(login),
        R"({"salt":"123","advertisementId":"","currentApplicationVersion":"","changePowerUpsAmountsList":[]})");

    const auto response = platform::ToJsonValue(DTO::Account::LoginResponseDTO{});
    const std::vector<std::string> expected = {"salt",        "serverTimestamp", "isSuccess",  "returnCode",
                                               "accountData", "coinData",        "sessionData"};
    EXPECT_EQ(KeysOf(response), expected);
    // Adding a field to the account data or removing one changes this count, so it has to be
    // updated along with the record.
    EXPECT_EQ(KeysOf(response["accountData"]).size(), 28u);
    EXPECT_EQ(response["accountData"]["purchasedProductTypes"], platform::OrderedJson::array());
}

// The outer code and the codes inside an item are independent: here the batch is accepted with 200
// while the high score part of its item carries 500.
TEST(ServerRecordsTest, SyncAnswerItemsCarryTheirOwnResult) {
    const auto read = platform::FromJson<DTO::Sync::SyncLevelEndItemListResponseDTO>(R"({
        "salt": "9", "serverTimestamp": 1800000000, "isSuccess": true, "returnCode": 200,
        "levelEndItemResponseList": [{
            "serverSyncType": 20, "requestId": "a", "requestTimestamp": 1799999999,
            "goldTransactionResponse": {"isSuccess": true, "returnCode": 200, "goldAmount": 1500},
            "setMinigameHighScoreResponse": {"isSuccess": false, "returnCode": 500},
            "changePowerUpsAmountsListResponse": {"isSuccess": true, "returnCode": 200,
                                                  "powerUps": [{"powerUpType": 2, "powerUpAmount": 4}]}
        }]})");
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read->returnCode, ReturnCodes::OK);
    ASSERT_EQ(read->levelEndItemResponseList.size(), 1u);
    const auto& item = read->levelEndItemResponseList[0];
    // The sync type arrives as the number 20 and is read as the LevelEnd enumerator.
    EXPECT_EQ(item.serverSyncType, ServerSyncTypes::LevelEnd);
    EXPECT_EQ(item.goldTransactionResponse.goldAmount, 1500);
    EXPECT_EQ(item.setMinigameHighScoreResponse.returnCode, ReturnCodes::InternalError);
    // The JSON has no claim response for this item, so that part keeps its start value instead of
    // making the read fail.
    EXPECT_EQ(item.claimWeeklyMinigameLeaderboardRewardResponse.returnCode, ReturnCodes::NotSent);
    ASSERT_EQ(item.changePowerUpsAmountsListResponse.powerUps.size(), 1u);
    EXPECT_EQ(item.changePowerUpsAmountsListResponse.powerUps[0].powerUpAmount, 4);
}

// Two records share a short name in different namespaces. Comparing their keys shows that each is
// written with its own field list and that neither is mistaken for the other.
TEST(ServerRecordsTest, SameShortNameRecordsAreDistinct) {
    const auto account = platform::ToJsonValue(DTO::Account::WeeklyMinigameLeaderboardDataDTO{"w", 5});
    const auto row = platform::ToJsonValue(DTO::Leaderboard::WeeklyMinigameLeaderboardDataDTO{});
    EXPECT_EQ(KeysOf(account), (std::vector<std::string>{"leaderboardBaseId", "endTimestamp"}));
    EXPECT_EQ(KeysOf(row), (std::vector<std::string>{"userId", "leaderboardBaseId", "nickname", "countryCode",
                                                     "petJson", "rank", "score"}));
}

TEST(ServerRecordsTest, LeaderboardAnswerRoundTrips) {
    DTO::Leaderboard::GetMinigameLeaderboardsResponseDTO answer;
    answer.salt = "77";
    answer.returnCode = ReturnCodes::OK;
    // The braces fill the fields by position, so a field inserted in the middle of a record shifts
    // the values here. Weekly rows carry the leaderboard id as their second value, all-time rows
    // do not.
    answer.leaderboard = {
        "calvix", "alltime", {{"u1", "Pet10001", "DE", "", 1, 9000}, {"u2", "Bo", "", "", 2, 10}}};
    answer.weeklyMinigameLeaderboard = {
        "calvix", "weekly", "w-3", 1'800'000'000, {{"u1", "w-3", "Pet10001", "", "", 1, 80}}};
    const auto read =
        platform::FromJson<DTO::Leaderboard::GetMinigameLeaderboardsResponseDTO>(platform::ToJson(answer));
    ASSERT_TRUE(read) << read.Error();
    // Compares the whole record at once, so a field that is written but not read back, or the
    // other way round, shows up as a difference.
    EXPECT_EQ(read.Value(), answer);
}

} // namespace
