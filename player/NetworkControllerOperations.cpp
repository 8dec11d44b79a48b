// One method per game-server operation: each builds its request record from the arguments and
// sends it through the envelope with the caller's completion.

#include "player/NetworkController.h"

namespace Assets::Scripts {

namespace Account = Model::DTO::Account;
namespace Common = Model::DTO::Common;
namespace Leaderboard = Model::DTO::Leaderboard;
namespace Matchmaker = Model::DTO::Matchmaker;
namespace Minigame = Model::DTO::Minigame;
namespace PowerUp = Model::DTO::PowerUp;
namespace Reward = Model::DTO::Reward;
namespace Sync = Model::DTO::Sync;
namespace UserDTO = Model::DTO::User;

namespace {

// Builds a new list in the caller's order, one DTO per entry, so changes of 3 and 1 give two DTOs
// in that sequence. A null pointer skips the loop and gives the same empty list as an empty
// vector, so callers here pass their pointer on without testing it first.
std::vector<PowerUp::PowerUpDataDTO>
ToPowerUpDataDTOs(const std::vector<::Assets::VornGames::Common::Scripts::PowerUpData>* list) {
    std::vector<PowerUp::PowerUpDataDTO> out;
    if (list != nullptr) {
        out.reserve(list->size());
        for (const auto& entry : *list) {
            // The braces fill the DTO by position, not by name, so its first member has to stay
            // the type and its second the amount.
            out.push_back({entry.PowerUpType, entry.PowerUpAmount});
        }
    }
    return out;
}

} // namespace

// All thirteen text arguments share one type, so two swapped at a call site still compile and
// reach the server under the wrong names; keep the order when editing callers. The password here
// is the account's and travels inside the record. It is separate from the envelope's own password,
// which goes into the "hash" header.
void NetworkController::RegisterRequest(std::string email, std::string password, std::string facebookId,
                                        std::string appleId, std::string googleId, std::string gameCenterId,
                                        std::string googlePlayGamesId, std::string advertisementId,
                                        std::string trackerType, std::string platform, std::string osVersion,
                                        std::string firstApplicationVersion,
                                        std::string currentApplicationVersion,
                                        Completion<Account::RegisterResponseDTO> completion) {
    Account::RegisterRequestDTO request;
    request.email = std::move(email);
    request.password = std::move(password);
    request.facebookId = std::move(facebookId);
    request.appleId = std::move(appleId);
    request.googleId = std::move(googleId);
    request.gameCenterId = std::move(gameCenterId);
    request.googlePlayGamesId = std::move(googlePlayGamesId);
    request.advertisementId = std::move(advertisementId);
    request.trackerType = std::move(trackerType);
    request.platform = std::move(platform);
    request.osVersion = std::move(osVersion);
    request.firstApplicationVersion = std::move(firstApplicationVersion);
    request.currentApplicationVersion = std::move(currentApplicationVersion);
    // The completion's type decides which response record the answer is parsed into, and the
    // request's type decides how the JSON is written. The salt is not set in this file:
    // SendGameServerRequest writes it into the record just before serialising, so a value assigned
    // here would be overwritten. After this line both the record and the completion have been
    // moved from.
    SendGameServerRequest(kRegisterPath, std::move(request), std::move(completion));
}

void NetworkController::LoginRequest(std::string advertisementId, std::string currentApplicationVersion,
                                     const std::vector<PowerUpData>* changePowerUpsAmounts,
                                     Completion<Account::LoginResponseDTO> completion) {
    Account::LoginRequestDTO request;
    request.advertisementId = std::move(advertisementId);
    request.currentApplicationVersion = std::move(currentApplicationVersion);
    // The caller's list is read here and the record is serialised before the method returns, so
    // the pointer need only stay valid for the length of the call, not until the answer arrives.
    request.changePowerUpsAmountsList = ToPowerUpDataDTOs(changePowerUpsAmounts);
    SendGameServerRequest(kLoginPath, std::move(request), std::move(completion));
}

// No argument names the account to delete. The server can tell the player only from what the
// envelope adds: the session cookie and the user id mixed into the hash.
void NetworkController::DeleteUserAuthRequest(Completion<Account::DeleteUserAuthResponseDTO> completion) {
    SendGameServerRequest(kDeleteUserAuthPath, Account::DeleteUserAuthRequestDTO{}, std::move(completion));
}

// A failed lookup also calls the completion. A 401 status, for example, arrives as a fresh record
// whose returnCode is Unauthorized, so callers must look at returnCode before they use any user
// data in the record.
void NetworkController::GetUserFromFacebookIdRequest(
    std::string facebookId, Completion<Account::GetUserFromFacebookIdResponseDTO> completion) {
    Account::GetUserFromFacebookIdRequestDTO request;
    request.facebookId = std::move(facebookId);
    SendGameServerRequest(kGetUserFromFacebookIdPath, std::move(request), std::move(completion));
}

void NetworkController::GetUserFromAppleIdRequest(
    std::string appleUserId, Completion<Account::GetUserFromAppleIdResponseDTO> completion) {
    Account::GetUserFromAppleIdRequestDTO request;
    request.appleUserId = std::move(appleUserId);
    SendGameServerRequest(kGetUserFromAppleIdPath, std::move(request), std::move(completion));
}

// Takes the Google user id alone, without a token; LinkGoogleRequest is the one that sends an id
// together with its token.
void NetworkController::GetUserFromGoogleIdRequest(
    std::string googleUserId, Completion<Account::GetUserFromGoogleIdResponseDTO> completion) {
    Account::GetUserFromGoogleIdRequestDTO request;
    request.googleUserId = std::move(googleUserId);
    SendGameServerRequest(kGetUserFromGoogleIdPath, std::move(request), std::move(completion));
}

// Both credentials go into the record and so into the enciphered body, not into the path or a
// header of their own.
void NetworkController::RecoverAlphaRequest(std::string email, std::string password,
                                            Completion<Account::RecoverAlphaResponseDTO> completion) {
    Account::RecoverAlphaRequestDTO request;
    request.email = std::move(email);
    request.password = std::move(password);
    SendGameServerRequest(kRecoverAlphaPath, std::move(request), std::move(completion));
}

// Sends the id and the access token side by side, and nothing here checks that they belong
// together. Both are plain strings, so their order at the call site matters.
void NetworkController::LinkFacebookRequest(std::string facebookId, std::string facebookAccessToken,
                                            Completion<Account::LinkFacebookResponseDTO> completion) {
    Account::LinkFacebookRequestDTO request;
    request.facebookId = std::move(facebookId);
    request.facebookAccessToken = std::move(facebookAccessToken);
    SendGameServerRequest(kLinkFacebookPath, std::move(request), std::move(completion));
}

// Sends no Facebook id, so a caller cannot choose which link to remove; the request concerns the
// player the envelope identifies.
void NetworkController::UnlinkFacebookRequest(Completion<Account::UnlinkFacebookResponseDTO> completion) {
    SendGameServerRequest(kUnlinkFacebookPath, Account::UnlinkFacebookRequestDTO{}, std::move(completion));
}

// Apple's link carries three values where the Facebook and Google ones carry two: the user id, the
// identity token and the authorization code. None is tested for being empty before it is sent.
void NetworkController::LinkAppleRequest(std::string appleUserId, std::string appleIdentityToken,
                                         std::string appleAuthorizationCode,
                                         Completion<Account::LinkAppleResponseDTO> completion) {
    Account::LinkAppleRequestDTO request;
    request.appleUserId = std::move(appleUserId);
    request.appleIdentityToken = std::move(appleIdentityToken);
    request.appleAuthorizationCode = std::move(appleAuthorizationCode);
    SendGameServerRequest(kLinkApplePath, std::move(request), std::move(completion));
}

void NetworkController::UnlinkAppleRequest(Completion<Account::UnlinkAppleResponseDTO> completion) {
    SendGameServerRequest(kUnlinkApplePath, Account::UnlinkAppleRequestDTO{}, std::move(completion));
}

// The token given here travels only in the record. It does not replace the one in the session
// cookie, which the envelope supplies by itself.
void NetworkController::LinkGoogleRequest(std::string googleUserId, std::string googleIdToken,
                                          Completion<Account::LinkGoogleResponseDTO> completion) {
    Account::LinkGoogleRequestDTO request;
    request.googleUserId = std::move(googleUserId);
    request.googleIdToken = std::move(googleIdToken);
    SendGameServerRequest(kLinkGooglePath, std::move(request), std::move(completion));
}

void NetworkController::UnlinkGoogleRequest(Completion<Account::UnlinkGoogleResponseDTO> completion) {
    SendGameServerRequest(kUnlinkGooglePath, Account::UnlinkGoogleRequestDTO{}, std::move(completion));
}

void NetworkController::SetExtraInfoRequest(std::string nickname,
                                            Completion<UserDTO::SetExtraInfoResponseDTO> completion) {
    // Because the type is shared with SetNicknameRequest, a field added to it would be sent to
    // both operations. Only the path and the response type tell the two apart.
    UserDTO::SetNicknameRequestDTO request; // the extra information travels as a nickname record
    request.nickname = std::move(nickname);
    SendGameServerRequest(kSetExtraInfoPath, std::move(request), std::move(completion));
}

void NetworkController::SetNicknameRequest(std::string nickname,
                                           Completion<UserDTO::SetNicknameResponseDTO> completion) {
    UserDTO::SetNicknameRequestDTO request;
    request.nickname = std::move(nickname);
    SendGameServerRequest(kSetNicknamePath, std::move(request), std::move(completion));
}

// The id is passed on unchecked, so an empty one is sent like any other.
void NetworkController::SetEquippedPetIdRequest(std::string equippedPetId,
                                                Completion<UserDTO::SetEquippedPetIdResponseDTO> completion) {
    UserDTO::SetEquippedPetIdRequestDTO request;
    request.equippedPetId = std::move(equippedPetId);
    SendGameServerRequest(kSetEquippedPetIdPath, std::move(request), std::move(completion));
}

// The score is sent as given, with no comparison against an earlier one, so a lower score also
// produces a request.
void NetworkController::SetMinigameHighScoreRequest(
    std::string gameId, int score, Completion<Minigame::SetMinigameHighScoreResponseDTO> completion) {
    Minigame::SetMinigameHighScoreRequestDTO request;
    request.gameId = std::move(gameId);
    request.score = score;
    SendGameServerRequest(kSetMinigameHighScorePath, std::move(request), std::move(completion));
}

// A time-out reaches the completion as InvalidResponse, which does not tell whether the server had
// already handled the claim. Callers should not read that code as proof that the gift was not
// given.
void NetworkController::ClaimDailyGiftRequest(DailyGiftTypes dailyGiftType,
                                              Completion<Reward::ClaimDailyGiftResponseDTO> completion) {
    Reward::ClaimDailyGiftRequestDTO request;
    request.dailyGiftType = dailyGiftType;
    SendGameServerRequest(kClaimDailyGiftPath, std::move(request), std::move(completion));
}

void NetworkController::ClaimPowerUpWithRewardedVideoRequest(
    PowerUpTypes powerUpType, const std::vector<PowerUpData>* changePowerUpsAmounts,
    Completion<PowerUp::ClaimPowerUpWithRewardedVideoResponseDTO> completion) {
    PowerUp::ClaimPowerUpWithRewardedVideoRequestDTO request;
    request.powerUpType = powerUpType;
    // The unsent changes go along with the claim, converted in the same way as at login, so one
    // request carries both the claimed type and the pending amounts.
    request.changePowerUpsAmountsList = ToPowerUpDataDTOs(changePowerUpsAmounts);
    SendGameServerRequest(kClaimPowerUpWithRewardedVideoPath, std::move(request), std::move(completion));
}

void NetworkController::GetWeeklyMinigameLeaderboardInfoRequest(
    Completion<Leaderboard::GetWeeklyMinigameLeaderboardInfoResponseDTO> completion) {
    SendGameServerRequest(kGetWeeklyMinigameLeaderboardInfoPath,
                          Leaderboard::GetWeeklyMinigameLeaderboardInfoRequestDTO{}, std::move(completion));
}

// Takes the id list by value and moves it into the record, so a caller that still needs its list
// must pass a copy. Level-end items carry a reward id list of the same name, which makes this the
// second route by which such ids reach the server.
void NetworkController::ClaimWeeklyMinigameLeaderboardRewardRequest(
    std::vector<std::string> rewardIds,
    Completion<Reward::ClaimWeeklyMinigameLeaderboardRewardResponseDTO> completion) {
    Reward::ClaimWeeklyMinigameLeaderboardRewardRequestDTO request;
    request.claimWeeklyMinigameLeaderboardRewardIdList = std::move(rewardIds);
    SendGameServerRequest(kClaimWeeklyMinigameLeaderboardRewardPath, std::move(request),
                          std::move(completion));
}

// Packs the whole batch into one request with one completion, so a transport failure concerns all
// the items together. An empty batch is still sent, as an empty list. The items are only read,
// which leaves it to the caller to remove them from its own queue after a good answer.
void NetworkController::SyncGoldTransactionItemListRequest(
    const std::vector<GoldTransactionServerSyncItem>& items,
    Completion<Sync::SyncGoldTransactionItemListResponseDTO> completion) {
    Sync::SyncGoldTransactionItemListRequestDTO request;
    request.syncGoldTransactionItemList.reserve(items.size());
    for (const GoldTransactionServerSyncItem& item : items) {
        // Filled by position: sync type, id, timestamp, transaction type, amount. Reordering the
        // DTO's members means reordering this line as well.
        request.syncGoldTransactionItemList.push_back(
            {item.ServerSyncType, item.Id, item.Timestamp, item.GoldTransactionType, item.GoldAmount});
    }
    SendGameServerRequest(kSyncGoldTransactionItemListPath, std::move(request), std::move(completion));
}

// Works as one batch like the gold sync, but sets each field by name, since the item and the DTO
// name some of them differently.
void NetworkController::SyncLevelEndItemListRequest(
    const std::vector<LevelEndServerSyncItem>& items,
    Completion<Sync::SyncLevelEndItemListResponseDTO> completion) {
    Sync::SyncLevelEndItemListRequestDTO request;
    request.syncLevelEndItemList.reserve(items.size());
    for (const LevelEndServerSyncItem& item : items) {
        // A fresh DTO for each item keeps the lists of one level end from carrying over into the
        // next.
        Sync::SyncLevelEndItemRequestDTO dto;
        dto.serverSyncType = item.ServerSyncType;
        // The item's own id becomes the request id, so each entry in the batch keeps its own
        // identity although they share one HTTP request.
        dto.requestId = item.Id;
        dto.gameId = item.GameId;
        dto.requestTimestamp = item.Timestamp;
        dto.crystalAmount = item.CrystalAmount;
        dto.score = item.Score;
        dto.weeklyScore = item.WeeklyScore;
        dto.claimWeeklyMinigameLeaderboardRewardIdList = item.ClaimWeeklyMinigameLeaderboardRewardIdList;
        // The address of a member is not null, so only the empty-list case of the helper matters
        // here.
        dto.changePowerUpsAmountsList = ToPowerUpDataDTOs(&item.ChangePowerUpsAmountsList);
        // Moving hands over the two lists just built instead of copying them again; the DTO is not
        // used afterwards.
        request.syncLevelEndItemList.push_back(std::move(dto));
    }
    SendGameServerRequest(kSyncLevelEndItemListPath, std::move(request), std::move(completion));
}

void NetworkController::GetAppropriateGameServerRequest(
    std::string regionId, Completion<Matchmaker::GetAppropriateGameServerResponseDTO> completion) {
    Matchmaker::GetAppropriateGameServerRequestDTO request;
    request.regionId = std::move(regionId);
    SendGameServerRequest(kGetAppropriateGameServerPath, std::move(request), std::move(completion));
}

// By the time the completion runs, the answer has already been through AcceptAnswer, so after an
// authentic answer other than Locked the completion can count on the server clock being set.
void NetworkController::GetServerInfoRequest(Completion<Common::GetServerInfoResponseDTO> completion) {
    SendGameServerRequest(kGetServerInfoPath, Common::GetServerInfoRequestDTO{}, std::move(completion));
}

void NetworkController::GetMinigameLeaderboardsRequest(
    std::string gameId, Completion<Leaderboard::GetMinigameLeaderboardsResponseDTO> completion) {
    Leaderboard::GetMinigameLeaderboardsRequestDTO request;
    request.gameId = std::move(gameId);
    SendGameServerRequest(kGetMinigameLeaderboardsPath, std::move(request), std::move(completion));
}

// Needs both the game and the leaderboard's base id. They are both strings, so a swapped pair
// compiles and is sent as it stands.
void NetworkController::GetWeeklyMinigameWinningLeaderboardRequest(
    std::string gameId, std::string weeklyMinigameLeaderboardBaseId,
    Completion<Leaderboard::GetWeeklyMinigameWinningLeaderboardResponseDTO> completion) {
    Leaderboard::GetWeeklyMinigameWinningLeaderboardRequestDTO request;
    request.gameId = std::move(gameId);
    request.weeklyMinigameLeaderboardBaseId = std::move(weeklyMinigameLeaderboardBaseId);
    SendGameServerRequest(kGetWeeklyMinigameWinningLeaderboardPath, std::move(request),
                          std::move(completion));
}

} // namespace Assets::Scripts
