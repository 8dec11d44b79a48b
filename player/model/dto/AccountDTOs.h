/*
 * Carries account traffic between the client and the game server as plain records without
 * behaviour of their own. Each exchange pairs a request derived from Common::BaseRequestDTO with a
 * response derived from Common::BaseResponseDTO, so a salt travels both ways and an answer has
 * isSuccess and returnCode beside its payload. Register and login return the whole AccountDataDTO
 * snapshot with coin and session data, while lookup, recovery, link and unlink answers carry only
 * a few strings. Member names double as JSON keys, so renaming a member changes the message.
 */
#pragma once

// Registration, login, account lookups by social id, credential recovery, linking and unlinking, and
// the account data the server hands back at register and login.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/models/ProductTypes.h"
#include "platform/RecordFields.h"
#include "player/model/dto/CoinDTOs.h"
#include "player/model/dto/CommonDTOs.h"
#include "player/model/dto/MinigameDTOs.h"
#include "player/model/dto/PowerUpDTOs.h"
#include "player/model/dto/RewardDTOs.h"
#include "player/model/dto/SessionDTOs.h"

namespace Assets::Scripts::Model::DTO::Account {

// The tournament week the player is in and when it ends; kept in the player record. (The leaderboard
// row of the same name is Leaderboard::WeeklyMinigameLeaderboardDataDTO.)
struct WeeklyMinigameLeaderboardDataDTO {
    std::string leaderboardBaseId;
    // Stays 0 until it is read or assigned; on a Unix clock that is the start of 1970, so a plain
    // comparison with the current time takes an unfilled record for a week that has ended.
    int64_t endTimestamp = 0;
    RECORD_FIELDS(leaderboardBaseId, endTimestamp)
    bool operator==(const WeeklyMinigameLeaderboardDataDTO&) const = default;
};

// Shared by the register and login answers, so a member added here reaches both. Add it to the
// field list as well: the defaulted == picks up new members by itself, but the list does not, and
// a member left out would be compared without being one of the record's fields.
struct AccountDataDTO {
    std::string thirdPartyId;
    std::string thirdPartyJwt;
    std::string facebookId;
    std::string appleId;
    std::string googleId;
    std::string gameCenterId;
    std::string googlePlayGamesId;
    std::string advertisementId;
    std::string nickname;
    std::string trackerType;
    std::string countryCode;
    std::string country;
    std::string timezone;
    int sessionCount = 0;
    // 64 bits wide because a 32-bit int ends at 2147483647, which a count of seconds since 1970
    // passes in January 2038.
    int64_t registerTimestamp = 0;
    int64_t lastLoginTimestamp = 0;
    int64_t lastPurchaseTimestamp = 0;
    // Compared exactly by ==, so totals reached by different additions can differ in the last bit.
    // From 131072 upward neighbouring float values lie 1/64 apart, which is more than one cent.
    float totalPaymentInUsd = 0.0f;
    // Stored separately from totalPaymentInUsd; nothing in this record derives one from the other
    // or keeps the two in step.
    bool isPayer = false;
    bool isAdsRemoved = false;
    Minigame::MinigameHighScoresDTO minigameHighScores;
    Minigame::WeeklyMinigameLeaderboardHighScoresDTO weeklyMinigameLeaderboardHighScores;
    Reward::DailyGiftDataDTO dailyGiftData;
    PowerUp::PowerUpLimitDataDTO powerUpLimitData;
    WeeklyMinigameLeaderboardDataDTO weeklyMinigameLeaderboardData;
    std::vector<Reward::WeeklyMinigameLeaderboardRewardDTO> weeklyMinigameLeaderboardRewards;
    std::vector<PowerUp::PowerUpDataDTO> powerUps;
    // A vector, not a set: it can hold the same product twice, and == treats the same products in
    // another order as different.
    std::vector<ProductTypes> purchasedProductTypes;
    RECORD_FIELDS(thirdPartyId, thirdPartyJwt, facebookId, appleId, googleId, gameCenterId, googlePlayGamesId,
                  advertisementId, nickname, trackerType, countryCode, country, timezone, sessionCount,
                  registerTimestamp, lastLoginTimestamp, lastPurchaseTimestamp, totalPaymentInUsd, isPayer,
                  isAdsRemoved, minigameHighScores, weeklyMinigameLeaderboardHighScores, dailyGiftData,
                  powerUpLimitData, weeklyMinigameLeaderboardData, weeklyMinigameLeaderboardRewards, powerUps,
                  purchasedProductTypes)
    bool operator==(const AccountDataDTO&) const = default;
};

// Sends the social ids under the keys appleId and googleId, whereas the lookup and link requests
// below use appleUserId and googleUserId. The keys are not interchangeable when copying code
// between the operations.
struct RegisterRequestDTO : Common::BaseRequestDTO {
    std::string email;
    std::string password;
    std::string facebookId;
    std::string appleId;
    std::string googleId;
    std::string gameCenterId;
    std::string googlePlayGamesId;
    std::string advertisementId;
    std::string trackerType;
    std::string platform;
    std::string osVersion;
    // Sent only at registration; login repeats just the current version.
    std::string firstApplicationVersion;
    std::string currentApplicationVersion;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, email, password, facebookId, appleId, googleId,
                            gameCenterId, googlePlayGamesId, advertisementId, trackerType, platform,
                            osVersion, firstApplicationVersion, currentApplicationVersion)
    bool operator==(const RegisterRequestDTO&) const = default;
};

// Has the same three payload members as LoginResponseDTO, but the two types are unrelated, so a
// member added to one does not appear in the other.
struct RegisterResponseDTO : Common::BaseResponseDTO {
    AccountDataDTO accountData;
    Coin::CoinDataDTO coinData;
    Session::SessionDataDTO sessionData;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, accountData, coinData, sessionData)
    bool operator==(const RegisterResponseDTO&) const = default;
};

struct LoginRequestDTO : Common::BaseRequestDTO {
    std::string advertisementId;
    std::string currentApplicationVersion;
    // Lets a login carry power-up entries along with it; the list is empty unless the caller fills
    // it.
    std::vector<PowerUp::PowerUpDataDTO> changePowerUpsAmountsList;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, advertisementId, currentApplicationVersion,
                            changePowerUpsAmountsList)
    bool operator==(const LoginRequestDTO&) const = default;
};

struct LoginResponseDTO : Common::BaseResponseDTO {
    AccountDataDTO accountData;
    Coin::CoinDataDTO coinData;
    Session::SessionDataDTO sessionData;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, accountData, coinData, sessionData)
    bool operator==(const LoginResponseDTO&) const = default;
};

// Adds no fields, so the salt is the whole body. Comparison uses the operator== inherited from the
// base.
struct DeleteUserAuthRequestDTO : Common::BaseRequestDTO {};
struct DeleteUserAuthResponseDTO : Common::BaseResponseDTO {};

struct GetUserFromFacebookIdRequestDTO : Common::BaseRequestDTO {
    std::string facebookId;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, facebookId)
    bool operator==(const GetUserFromFacebookIdRequestDTO&) const = default;
};

struct GetUserFromAppleIdRequestDTO : Common::BaseRequestDTO {
    std::string appleUserId;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, appleUserId)
    bool operator==(const GetUserFromAppleIdRequestDTO&) const = default;
};

struct GetUserFromGoogleIdRequestDTO : Common::BaseRequestDTO {
    std::string googleUserId;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, googleUserId)
    bool operator==(const GetUserFromGoogleIdRequestDTO&) const = default;
};

// The sign-in keys and name of the account that owns a social id.
struct GetUserFromSocialIdResponseFields : Common::BaseResponseDTO {
    std::string email;
    std::string password;
    std::string nickname;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, email, password, nickname)
    bool operator==(const GetUserFromSocialIdResponseFields&) const = default;
};
// Three distinct types over one set of fields, so overloads and templates can tell the providers
// apart. Fields and == come from the shared base, and a field added there reaches all three
// answers.
struct GetUserFromFacebookIdResponseDTO : GetUserFromSocialIdResponseFields {};
struct GetUserFromAppleIdResponseDTO : GetUserFromSocialIdResponseFields {};
struct GetUserFromGoogleIdResponseDTO : GetUserFromSocialIdResponseFields {};

struct RecoverAlphaRequestDTO : Common::BaseRequestDTO {
    std::string email;
    std::string password;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, email, password)
    bool operator==(const RecoverAlphaRequestDTO&) const = default;
};

// Returns a full email and password pair instead of a bare result code, so the answer can hold
// values other than the ones that were sent.
struct RecoverAlphaResponseDTO : Common::BaseResponseDTO {
    std::string email;
    std::string password;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, email, password)
    bool operator==(const RecoverAlphaResponseDTO&) const = default;
};

struct LinkFacebookRequestDTO : Common::BaseRequestDTO {
    std::string facebookId;
    std::string facebookAccessToken;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, facebookId, facebookAccessToken)
    bool operator==(const LinkFacebookRequestDTO&) const = default;
};

struct LinkFacebookResponseDTO : Common::BaseResponseDTO {
    std::string facebookId;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, facebookId)
    bool operator==(const LinkFacebookResponseDTO&) const = default;
};

// Apple linking sends two proofs beside the user id, an identity token and an authorization code,
// where the Facebook and Google requests send one token each.
struct LinkAppleRequestDTO : Common::BaseRequestDTO {
    std::string appleUserId;
    std::string appleIdentityToken;
    std::string appleAuthorizationCode;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, appleUserId, appleIdentityToken, appleAuthorizationCode)
    bool operator==(const LinkAppleRequestDTO&) const = default;
};

struct LinkAppleResponseDTO : Common::BaseResponseDTO {
    // Named appleId here although the request says appleUserId; it matches the member of the same
    // name in AccountDataDTO. Google follows the same pattern, while Facebook uses facebookId in
    // both directions.
    std::string appleId;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, appleId)
    bool operator==(const LinkAppleResponseDTO&) const = default;
};

struct LinkGoogleRequestDTO : Common::BaseRequestDTO {
    std::string googleUserId;
    std::string googleIdToken;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, googleUserId, googleIdToken)
    bool operator==(const LinkGoogleRequestDTO&) const = default;
};

struct LinkGoogleResponseDTO : Common::BaseResponseDTO {
    std::string googleId;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, googleId)
    bool operator==(const LinkGoogleResponseDTO&) const = default;
};

// The unlink requests name no social id: the salt is the only field, and the provider is expressed
// by the type alone.
struct UnlinkFacebookRequestDTO : Common::BaseRequestDTO {};
struct UnlinkAppleRequestDTO : Common::BaseRequestDTO {};
struct UnlinkGoogleRequestDTO : Common::BaseRequestDTO {};

// Same shape as the link answer, so the facebookId it returns can be handled the same way after
// linking and after unlinking.
struct UnlinkFacebookResponseDTO : Common::BaseResponseDTO {
    std::string facebookId;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, facebookId)
    bool operator==(const UnlinkFacebookResponseDTO&) const = default;
};

struct UnlinkAppleResponseDTO : Common::BaseResponseDTO {
    std::string appleId;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, appleId)
    bool operator==(const UnlinkAppleResponseDTO&) const = default;
};

struct UnlinkGoogleResponseDTO : Common::BaseResponseDTO {
    std::string googleId;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, googleId)
    bool operator==(const UnlinkGoogleResponseDTO&) const = default;
};

} // namespace Assets::Scripts::Model::DTO::Account
