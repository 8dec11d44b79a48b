/*
 * The queued kinds keep their sync type, id and time in BaseServerSyncItem and add their own
 * payload. Each can be built complete through its long constructor, or by default and then filled
 * field by field. Strings and lists are taken by value and moved into place, so a caller that
 * moves its arguments in pays for no copy. LevelEndSyncItem and EarnCoinItem stand outside this
 * family: they have no base and no sync type.
 */
#pragma once

// Economy events waiting on the device for the game server. Each item is persisted inside the player
// record with its base keys first; Id is a random GUID in its 36-character lower-case form and
// Timestamp the device's UTC second at queueing time.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/models/PowerUpData.h"
#include "platform/RecordFields.h"
#include "player/model/sync/ServerSyncTypes.h"

namespace Assets::Scripts {

// Copying a derived item into a variable or vector of this type cuts off its payload, so each kind
// has to be held as its own type.
struct BaseServerSyncItem {
    // Starts as 0, which matches no enumerator (10, 12, 20). A default item is therefore of no
    // valid kind until this is filled.
    ServerSyncTypes ServerSyncType{};
    std::string Id;
    int64_t Timestamp = 0;

    BaseServerSyncItem() = default;
    // Stores what it is given: the id is not generated and the time is not read here, so the
    // caller supplies both.
    BaseServerSyncItem(ServerSyncTypes serverSyncType, std::string id, int64_t timestamp)
        : ServerSyncType(serverSyncType), Id(std::move(id)), Timestamp(timestamp) {}

    RECORD_FIELDS(ServerSyncType, Id, Timestamp)
    bool operator==(const BaseServerSyncItem&) const = default;
};

// The direction is kept apart from the amount, as Earn (10) or Consume (20).
struct GoldTransactionServerSyncItem : BaseServerSyncItem {
    CoinTransactionTypes GoldTransactionType{};
    int GoldAmount = 0;

    GoldTransactionServerSyncItem() = default;
    // The sync type is not checked against the struct. The caller has to pass GoldTransaction,
    // since LevelEnd would compile just as well and mislabel the item.
    GoldTransactionServerSyncItem(ServerSyncTypes serverSyncType, std::string id, int64_t timestamp,
                                  CoinTransactionTypes goldTransactionType, int goldAmount)
        : BaseServerSyncItem(serverSyncType, std::move(id), timestamp),
          GoldTransactionType(goldTransactionType), GoldAmount(goldAmount) {}

    RECORD_FIELDS_WITH_BASE(BaseServerSyncItem, GoldTransactionType, GoldAmount)
    bool operator==(const GoldTransactionServerSyncItem&) const = default;
};

// Everything one finished game changes is kept in a single item, so it is queued, stored and
// removed as a unit.
struct LevelEndServerSyncItem : BaseServerSyncItem {
    std::string GameId;
    int CrystalAmount = 0;
    int Score = 0;
    // Held next to Score because a game's result counts separately for the weekly leaderboard.
    int WeeklyScore = 0;
    std::vector<std::string> ClaimWeeklyMinigameLeaderboardRewardIdList; // tournament rewards claimed locally
    // These are the framework's PowerUpData, not PowerUpDataDTO, so each entry has to be converted
    // before it fits into a SyncLevelEndItemRequestDTO.
    std::vector<::Assets::VornGames::Common::Scripts::PowerUpData> ChangePowerUpsAmountsList;

    LevelEndServerSyncItem() = default;
    // The three ints in the middle are told apart by position only: crystals, score, weekly score.
    // Swapping two of them compiles without complaint.
    LevelEndServerSyncItem(
        ServerSyncTypes serverSyncType, std::string id, int64_t timestamp, std::string gameId,
        int crystalAmount, int score, int weeklyScore,
        std::vector<std::string> claimWeeklyMinigameLeaderboardRewardIdList,
        std::vector<::Assets::VornGames::Common::Scripts::PowerUpData> changePowerUpsAmountsList)
        : BaseServerSyncItem(serverSyncType, std::move(id), timestamp), GameId(std::move(gameId)),
          CrystalAmount(crystalAmount), Score(score), WeeklyScore(weeklyScore),
          ClaimWeeklyMinigameLeaderboardRewardIdList(std::move(claimWeeklyMinigameLeaderboardRewardIdList)),
          ChangePowerUpsAmountsList(std::move(changePowerUpsAmountsList)) {}

    RECORD_FIELDS_WITH_BASE(BaseServerSyncItem, GameId, CrystalAmount, Score, WeeklyScore,
                            ClaimWeeklyMinigameLeaderboardRewardIdList, ChangePowerUpsAmountsList)
    bool operator==(const LevelEndServerSyncItem&) const = default;
};

// Item kinds of the kit that nothing in this game creates.
struct CrystalTransactionServerSyncItem : BaseServerSyncItem {
    // Uses the same direction enum as gold transactions, so Earn is 10 and Consume 20 here too.
    CoinTransactionTypes CrystalTransactionType{};
    int CrystalAmount = 0;

    CrystalTransactionServerSyncItem() = default;
    CrystalTransactionServerSyncItem(ServerSyncTypes serverSyncType, std::string id, int64_t timestamp,
                                     CoinTransactionTypes crystalTransactionType, int crystalAmount)
        : BaseServerSyncItem(serverSyncType, std::move(id), timestamp),
          CrystalTransactionType(crystalTransactionType), CrystalAmount(crystalAmount) {}

    RECORD_FIELDS_WITH_BASE(BaseServerSyncItem, CrystalTransactionType, CrystalAmount)
    bool operator==(const CrystalTransactionServerSyncItem&) const = default;
};

// ServerSyncTypes has no enumerator named after this kind, so the struct type, not ServerSyncType,
// is what identifies it.
struct EarnCoinServerSyncItem : BaseServerSyncItem {
    std::string GameId;
    int CrystalAmount = 0;

    EarnCoinServerSyncItem() = default;
    EarnCoinServerSyncItem(ServerSyncTypes serverSyncType, std::string id, int64_t timestamp,
                           std::string gameId, int crystalAmount)
        : BaseServerSyncItem(serverSyncType, std::move(id), timestamp), GameId(std::move(gameId)),
          CrystalAmount(crystalAmount) {}

    RECORD_FIELDS_WITH_BASE(BaseServerSyncItem, GameId, CrystalAmount)
    bool operator==(const EarnCoinServerSyncItem&) const = default;
};

// Has the payload of LevelEndServerSyncItem without the base. There is no sync type, and Timestamp
// follows the scores instead of the id.
struct LevelEndSyncItem {
    std::string Id;
    std::string GameId;
    int CrystalAmount = 0;
    int Score = 0;
    int WeeklyScore = 0;
    int64_t Timestamp = 0;
    std::vector<std::string> ClaimWeeklyMinigameLeaderboardRewardIdList;
    std::vector<::Assets::VornGames::Common::Scripts::PowerUpData> ChangePowerUpsAmountsList;

    LevelEndSyncItem() = default;
    // The timestamp is the sixth argument here but the third in LevelEndServerSyncItem. Take care
    // when moving a call from one to the other, because integer arguments convert silently.
    LevelEndSyncItem(std::string id, std::string gameId, int crystalAmount, int score, int weeklyScore,
                     int64_t timestamp, std::vector<std::string> claimWeeklyMinigameLeaderboardRewardIdList,
                     std::vector<::Assets::VornGames::Common::Scripts::PowerUpData> changePowerUpsAmountsList)
        : Id(std::move(id)), GameId(std::move(gameId)), CrystalAmount(crystalAmount), Score(score),
          WeeklyScore(weeklyScore), Timestamp(timestamp),
          ClaimWeeklyMinigameLeaderboardRewardIdList(std::move(claimWeeklyMinigameLeaderboardRewardIdList)),
          ChangePowerUpsAmountsList(std::move(changePowerUpsAmountsList)) {}

    RECORD_FIELDS(Id, GameId, CrystalAmount, Score, WeeklyScore, Timestamp,
                  ClaimWeeklyMinigameLeaderboardRewardIdList, ChangePowerUpsAmountsList)
    bool operator==(const LevelEndSyncItem&) const = default;
};

// Differs from EarnCoinServerSyncItem in having neither a sync type nor a timestamp, and in
// calling its amount CoinAmount.
struct EarnCoinItem {
    std::string Id;
    std::string GameId;
    int CoinAmount = 0;

    EarnCoinItem() = default;
    EarnCoinItem(std::string id, std::string gameId, int coinAmount)
        : Id(std::move(id)), GameId(std::move(gameId)), CoinAmount(coinAmount) {}

    RECORD_FIELDS(Id, GameId, CoinAmount)
    bool operator==(const EarnCoinItem&) const = default;
};

} // namespace Assets::Scripts
