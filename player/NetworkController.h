#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "framework/models/DailyGiftTypes.h"
#include "framework/models/PowerUpData.h"
#include "platform/Crypto.h"
#include "platform/HttpClient.h"
#include "platform/JsonRecord.h"
#include "player/model/dto/AccountDTOs.h"
#include "player/model/dto/CommonDTOs.h"
#include "player/model/dto/LeaderboardDTOs.h"
#include "player/model/dto/MatchmakerDTOs.h"
#include "player/model/dto/MinigameDTOs.h"
#include "player/model/dto/PowerUpDTOs.h"
#include "player/model/dto/RewardDTOs.h"
#include "player/model/dto/SyncDTOs.h"
#include "player/model/dto/UserDTOs.h"
#include "player/model/sync/ServerSyncItems.h"
#include "plugins/VornLog/VornLogController.h"

namespace platform {
class Reachability;
}

namespace Assets::Scripts {

class UserController;
class FirebaseController;
class ConfigController;
class ServerConfigController;
class AudioController;
class TimeController;

// The game-server client: every operation of the server, the enciphered envelope they travel in, and
// the connectivity status that screens and services ask for.
//
//   network.GetServerInfoRequest([](const GetServerInfoResponseDTO& answer) {
//       if (answer.returnCode == ReturnCodes::OK) { ... }
//   });
//
// Request: the record's JSON, ASCII only (other characters as \uXXXX escapes), in Base64 (B); header
// "hash" = lowercase hex SHA-1 of password + salt + backend user id + B, "hash-algorithm" "sha1";
// body {"encryptedRequestJson": Base64 of AES-256-CBC over B}; cookie "__session" = the ID token.
// Answer: HTTP 200 with {"encryptedResponseJson": ...}, whose plain text is the quoted Base64 of the
// answer's JSON, and its own "hash" over password + the answer's salt + user id + that Base64 text.
//
// Every operation answers its own caller exactly once, on the main thread and never from inside the
// call, with a response record; failures are told by its returnCode:
//   no answer (connection, time-out, refused request)  InvalidResponse (1)
//   HTTP 401                                           Unauthorized (401)
//   another status, or an empty body                   InvalidResponse (1)
//   a body that does not decipher or parse             NotSent (0)
//   a request that could not be enciphered (not sent)  NotSent (0)
//   a missing, empty or wrong "hash"                   InvalidHash (180), a fresh record
// Only an authentic answer changes the player: Locked (423) sets the blocked flag, any other code
// sets the server clock. An answer that arrives after this controller is gone is dropped.
//
// The services come from the start-up: UseHttpClient (polled by its owner) and UseReachability.
// Secrets (keys, password, token, the records' texts) never reach a log line.
class NetworkController : public engine::Component {
public:
    template <class T> using Completion = std::function<void(const T&)>;
    using PowerUpData = ::Assets::VornGames::Common::Scripts::PowerUpData;
    using PowerUpTypes = ::Assets::VornGames::Common::Scripts::PowerUpTypes;

    // Operation paths.
    static constexpr const char* kRegisterPath = "user/registerUserV5";
    static constexpr const char* kLoginPath = "user/loginUserV5";
    static constexpr const char* kDeleteUserAuthPath = "user/deleteUserAuth";
    static constexpr const char* kGetUserFromFacebookIdPath = "user/getUserFromFacebookId";
    static constexpr const char* kGetUserFromAppleIdPath = "user/getUserFromAppleId";
    static constexpr const char* kGetUserFromGoogleIdPath = "user/getUserFromGoogleId";
    static constexpr const char* kRecoverAlphaPath = "user/recoverAlpha";
    static constexpr const char* kLinkFacebookPath = "user/linkFacebook";
    static constexpr const char* kUnlinkFacebookPath = "user/unlinkFacebook";
    static constexpr const char* kLinkApplePath = "user/linkApple";
    static constexpr const char* kUnlinkApplePath = "user/unlinkApple";
    static constexpr const char* kLinkGooglePath = "user/linkGoogle";
    static constexpr const char* kUnlinkGooglePath = "user/unlinkGoogle";
    static constexpr const char* kSetExtraInfoPath = "user/setExtraInfo";
    static constexpr const char* kSetNicknamePath = "user/setNicknameWithCheck";
    static constexpr const char* kSetEquippedPetIdPath = "user/setEquippedPetId";
    static constexpr const char* kSetMinigameHighScorePath = "user/setMinigameHighScore";
    static constexpr const char* kClaimDailyGiftPath = "user/claimDailyGift";
    static constexpr const char* kClaimPowerUpWithRewardedVideoPath = "user/claimPowerUpWithRewardedVideo";
    static constexpr const char* kGetWeeklyMinigameLeaderboardInfoPath =
        "user/getWeeklyMinigameLeaderboardInfo";
    static constexpr const char* kClaimWeeklyMinigameLeaderboardRewardPath =
        "user/claimWeeklyMinigameLeaderboardReward";
    static constexpr const char* kSyncGoldTransactionItemListPath = "sync/syncGoldTransactionItemListV1";
    static constexpr const char* kSyncLevelEndItemListPath = "sync/syncLevelEndItemListV2";
    static constexpr const char* kGetAppropriateGameServerPath = "matchmaker/getAppropriateGameServer";
    static constexpr const char* kGetServerInfoPath = "common/getServerInfo";
    static constexpr const char* kGetMinigameLeaderboardsPath = "leaderboard/getMinigameLeaderboards";
    static constexpr const char* kGetWeeklyMinigameWinningLeaderboardPath =
        "leaderboard/getWeeklyMinigameWinningLeaderboard";
    // Declared with the protocol; no operation sends them.
    static constexpr const char* kSyncCrystalTransactionItemListPath =
        "sync/syncCrystalTransactionItemListV1";
    static constexpr const char* kSendUserInfoEventListPath = "serverEvent/sendUserInfoEventList";
    static constexpr const char* kSendLevelStartEventListPath = "serverEvent/sendLevelStartEventList";
    static constexpr const char* kSendLevelFailEventListPath = "serverEvent/sendLevelFailEventList";
    static constexpr const char* kSendLevelSuccessEventListPath = "serverEvent/sendLevelSuccessEventList";
    static constexpr const char* kSendLevelInvalidEventListPath = "serverEvent/sendLevelInvalidEventList";
    static constexpr const char* kSendAPIRequestCheckEventListPath =
        "serverEvent/sendAPIRequestCheckEventList";
    static constexpr const char* kGenerateLevelPath = "levelGenerator/generateLevel";

    // Raised with the new availability when the reachability watcher reports a change.
    engine::Event<bool> OnNetworkConnectionStatusChanged;

    // The full-screen layer shown while the game considers itself offline.
    engine::Handle<engine::GameObject> NoInternetCanvas;

    void UseHttpClient(platform::HttpClient& client) { _httpClient = &client; }
    void UseReachability(platform::Reachability& reachability) { _reachability = &reachability; }

    // Start-up step: takes the controllers from the registry, the servers' addresses and secrets
    // from the server configuration, and subscribes to the reachability watcher (once).
    void Init();
    void InitializeServerConfig();
    void InitializeNetworkConnectionStatusCheck();

    // The watcher reports the internet available and the device some reachability.
    bool IsNetworkConnectionAvailable() const;
    // Connected: unmutes the audio and hides the no-internet layer; else mutes and shows it.
    void ArrangeAppropriateNetworkConnectionUI(bool isConnected);
    // After 60 s of real time, shows the no-internet layer once.
    void StartNetworkConnectionStatusCheckCycle();
    void StopNetworkConnectionStatusCheckCycle();

    // --- Operations (POST) ------------------------------------------------------------------------------
    void RegisterRequest(std::string email, std::string password, std::string facebookId, std::string appleId,
                         std::string googleId, std::string gameCenterId, std::string googlePlayGamesId,
                         std::string advertisementId, std::string trackerType, std::string platform,
                         std::string osVersion, std::string firstApplicationVersion,
                         std::string currentApplicationVersion,
                         Completion<Model::DTO::Account::RegisterResponseDTO> completion);
    // The power-up changes not yet sent; none or an empty list sends an empty array.
    void LoginRequest(std::string advertisementId, std::string currentApplicationVersion,
                      const std::vector<PowerUpData>* changePowerUpsAmounts,
                      Completion<Model::DTO::Account::LoginResponseDTO> completion);
    void DeleteUserAuthRequest(Completion<Model::DTO::Account::DeleteUserAuthResponseDTO> completion);
    void GetUserFromFacebookIdRequest(
        std::string facebookId, Completion<Model::DTO::Account::GetUserFromFacebookIdResponseDTO> completion);
    void GetUserFromAppleIdRequest(std::string appleUserId,
                                   Completion<Model::DTO::Account::GetUserFromAppleIdResponseDTO> completion);
    void
    GetUserFromGoogleIdRequest(std::string googleUserId,
                               Completion<Model::DTO::Account::GetUserFromGoogleIdResponseDTO> completion);
    void RecoverAlphaRequest(std::string email, std::string password,
                             Completion<Model::DTO::Account::RecoverAlphaResponseDTO> completion);
    void LinkFacebookRequest(std::string facebookId, std::string facebookAccessToken,
                             Completion<Model::DTO::Account::LinkFacebookResponseDTO> completion);
    void UnlinkFacebookRequest(Completion<Model::DTO::Account::UnlinkFacebookResponseDTO> completion);
    void LinkAppleRequest(std::string appleUserId, std::string appleIdentityToken,
                          std::string appleAuthorizationCode,
                          Completion<Model::DTO::Account::LinkAppleResponseDTO> completion);
    void UnlinkAppleRequest(Completion<Model::DTO::Account::UnlinkAppleResponseDTO> completion);
    void LinkGoogleRequest(std::string googleUserId, std::string googleIdToken,
                           Completion<Model::DTO::Account::LinkGoogleResponseDTO> completion);
    void UnlinkGoogleRequest(Completion<Model::DTO::Account::UnlinkGoogleResponseDTO> completion);
    void SetExtraInfoRequest(std::string nickname,
                             Completion<Model::DTO::User::SetExtraInfoResponseDTO> completion);
    void SetNicknameRequest(std::string nickname,
                            Completion<Model::DTO::User::SetNicknameResponseDTO> completion);
    void SetEquippedPetIdRequest(std::string equippedPetId,
                                 Completion<Model::DTO::User::SetEquippedPetIdResponseDTO> completion);
    void
    SetMinigameHighScoreRequest(std::string gameId, int score,
                                Completion<Model::DTO::Minigame::SetMinigameHighScoreResponseDTO> completion);
    void ClaimDailyGiftRequest(DailyGiftTypes dailyGiftType,
                               Completion<Model::DTO::Reward::ClaimDailyGiftResponseDTO> completion);
    void ClaimPowerUpWithRewardedVideoRequest(
        PowerUpTypes powerUpType, const std::vector<PowerUpData>* changePowerUpsAmounts,
        Completion<Model::DTO::PowerUp::ClaimPowerUpWithRewardedVideoResponseDTO> completion);
    void GetWeeklyMinigameLeaderboardInfoRequest(
        Completion<Model::DTO::Leaderboard::GetWeeklyMinigameLeaderboardInfoResponseDTO> completion);
    void ClaimWeeklyMinigameLeaderboardRewardRequest(
        std::vector<std::string> rewardIds,
        Completion<Model::DTO::Reward::ClaimWeeklyMinigameLeaderboardRewardResponseDTO> completion);
    void SyncGoldTransactionItemListRequest(
        const std::vector<GoldTransactionServerSyncItem>& items,
        Completion<Model::DTO::Sync::SyncGoldTransactionItemListResponseDTO> completion);
    void
    SyncLevelEndItemListRequest(const std::vector<LevelEndServerSyncItem>& items,
                                Completion<Model::DTO::Sync::SyncLevelEndItemListResponseDTO> completion);
    void GetAppropriateGameServerRequest(
        std::string regionId,
        Completion<Model::DTO::Matchmaker::GetAppropriateGameServerResponseDTO> completion);
    void GetServerInfoRequest(Completion<Model::DTO::Common::GetServerInfoResponseDTO> completion);
    void GetMinigameLeaderboardsRequest(
        std::string gameId,
        Completion<Model::DTO::Leaderboard::GetMinigameLeaderboardsResponseDTO> completion);
    void GetWeeklyMinigameWinningLeaderboardRequest(
        std::string gameId, std::string weeklyMinigameLeaderboardBaseId,
        Completion<Model::DTO::Leaderboard::GetWeeklyMinigameWinningLeaderboardResponseDTO> completion);

    // --- Envelope ----------------------------------------------------------------------------------------
    // The ready request for one operation, to be sent by the caller; nothing when the record could
    // not be enciphered (the key or IV is not configured), since the server would refuse it anyway.
    template <platform::JsonRecord Request>
    std::optional<platform::HttpRequest> PrepareGameServerRequest(platform::HttpMethod method,
                                                                  std::string_view path,
                                                                  const Request& record) const {
        return PrepareRequest(_gameServer, method, path, record.salt, ToAsciiJson(record));
    }
    template <platform::JsonRecord Request>
    std::optional<platform::HttpRequest>
    PrepareAIServerRequest(platform::HttpMethod method, std::string_view path, const Request& record) const {
        return PrepareRequest(_aiServer, method, path, record.salt, ToAsciiJson(record));
    }

    // The answer of one operation as its record (see the table above); null is "no answer".
    template <class Response>
    Response ValidateAndParseGameServerResponse(const platform::HttpResponse* response) {
        return ValidateAndParse<Response>(_gameServer, response);
    }
    template <class Response>
    Response ValidateAndParseAIServerResponse(const platform::HttpResponse* response) {
        return ValidateAndParse<Response>(_aiServer, response);
    }

    std::string PrepareGameServerRequestUri(std::string_view path) const;
    std::string PrepareAIServerRequestUri(std::string_view path) const;
    // The text's characters as Base64 (the text is ASCII: the JSON writer escapes everything else).
    static std::string EncodeTo64(std::string_view text);
    // Base64 back to text; bytes that are not UTF-8 become '?'. Nothing on bad Base64.
    static std::optional<std::string> DecodeFrom64(std::string_view base64);
    // HTTP 200 with a body that is not empty.
    static bool CheckGameServerResponseValid(const platform::HttpResponse* response);
    // A record's JSON with every character outside ASCII written as a \uXXXX escape.
    template <platform::JsonRecord Record> static std::string ToAsciiJson(const Record& record) {
        return DumpAscii(platform::ToJsonValue(record));
    }

    // Requests sent and not yet answered.
    std::size_t PendingRequestCount() const { return _pendingRequests; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // One server's envelope settings.
    struct Envelope {
        std::string BaseAddress;
        platform::Bytes Key;
        platform::Bytes Iv;
        std::string HashSaltPassword;
        std::optional<std::string> HashSaltId; // the AI server signs with this instead of the user id
        bool SetsServerClock = true;
        const char* ExceptionLogName = "ValidateAndParseGameServerResponse";
        const char* ConfigSection = "GameServerConfig";
        mutable bool NoServerReported = false; // the missing address is said once, not per request
    };

    // What the envelope found in an answer before the record was read.
    struct OpenedAnswer {
        std::optional<ReturnCodes> failure; // set: hand a fresh record with this code
        std::string json;                   // the record's JSON text
        std::string base64;                 // the signed Base64 text
        std::string hash;                   // the answer's "hash" header
    };

    static std::string DumpAscii(const platform::OrderedJson& value);
    std::string HashIdFor(const Envelope& envelope) const;
    std::optional<platform::HttpRequest> PrepareRequest(const Envelope& envelope, platform::HttpMethod method,
                                                        std::string_view path, std::string_view salt,
                                                        const std::string& json) const;
    OpenedAnswer OpenAnswer(const Envelope& envelope, const platform::HttpResponse* response) const;
    // Replaces an unauthentic record with a fresh one coded InvalidHash; applies an authentic one's
    // block or clock. True when the record is the parsed one.
    bool AcceptAnswer(const Envelope& envelope, const OpenedAnswer& opened,
                      Model::DTO::Common::BaseResponseDTO& record);
    void LogAnswerFailure(const Envelope& envelope, std::string_view message) const;

    template <class Response>
    Response ValidateAndParse(const Envelope& envelope, const platform::HttpResponse* response) {
        OpenedAnswer opened = OpenAnswer(envelope, response);
        if (opened.failure) {
            Response fresh;
            fresh.returnCode = *opened.failure;
            return fresh;
        }
        platform::Result<Response> parsed = platform::FromJson<Response>(opened.json);
        if (!parsed) {
            LogAnswerFailure(envelope, parsed.Error());
            return Response{};
        }
        Response record = std::move(parsed).Value();
        if (!AcceptAnswer(envelope, opened, record)) {
            Response fresh;
            fresh.returnCode = ReturnCodes::InvalidHash;
            return fresh;
        }
        return record;
    }

    // Salts, prepares and sends one operation; its answer goes to this request's own completion.
    template <class Response, class Request>
    void SendGameServerRequest(std::string_view path, Request request, Completion<Response> completion) {
        request.salt = HashStringHelperSalt();
        std::optional<platform::HttpRequest> prepared =
            PrepareGameServerRequest(platform::HttpMethod::Post, path, request);
        if (!prepared) {
            Defer([completion = std::move(completion)] {
                Response notSent; // NotSent
                if (completion) {
                    completion(notSent);
                }
            });
            return;
        }
        Send(std::move(*prepared),
             [this, completion = std::move(completion)](const platform::HttpResponse* response) {
                 Response record = ValidateAndParseGameServerResponse<Response>(response);
                 if (completion) {
                     completion(record);
                 }
             });
    }
    // Sends the request and hands its HTTP answer to `onAnswer` while this controller lives; without
    // an HTTP client the answer is "none", on the next frame.
    void Send(platform::HttpRequest request, std::function<void(const platform::HttpResponse*)> onAnswer);
    // Runs the action in this controller's next update.
    void Defer(std::function<void()> action) { _deferred.push_back(std::move(action)); }
    static std::string HashStringHelperSalt();

    engine::Routine NetworkConnectionStatusCheckCycle();

    engine::Handle<UserController> _userController;
    engine::Handle<FirebaseController> _firebaseController;
    engine::Handle<ConfigController> _configController;
    engine::Handle<ServerConfigController> _serverConfigController;
    engine::Handle<AudioController> _audioController;
    engine::Handle<TimeController> _timeController;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "NetworkController"};

    platform::HttpClient* _httpClient = nullptr;
    platform::Reachability* _reachability = nullptr;
    bool _currentStatus = false;
    bool _isStatusCheckInitialized = false;
    engine::RoutineHandle _statusCheckRoutine;
    Envelope _gameServer;
    Envelope _aiServer{
        {}, {}, {}, {}, std::string(), false, "ValidateAndParseAIServerResponse", "AIServerConfig"};
    std::vector<std::function<void()>> _deferred;
    std::size_t _pendingRequests = 0;
};

} // namespace Assets::Scripts
