// The sign-in side of the player record: the anonymous account's keys, the silent sign-in and
// sign-up, the wipe of local data, and the game server's register and login answers.

#include <fmt/format.h>

#include "engine/Console.h"
#include "framework/session/SessionDataController.h"
#include "framework/utils/CommonUtil.h"
#include "platform/Crypto.h"
#include "platform/DeviceInfo.h"
#include "platform/PreferenceStore.h"
#include "player/AuthenticationController.h"
#include "player/FirebaseController.h"
#include "player/NetworkController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/AnalyticsController.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornGames::Common::Scripts::CommonUtil;

namespace {

// NewKey cuts its hash text to at most this many characters. That stays below the 64 allowed
// before the @ of an email address and the 63 allowed in one domain label, the two places where
// CreateAndReturnUserEmailFromKeys puts key1 and key2.
constexpr std::size_t kKeyLength = 62;
constexpr std::uint32_t kKeyNumberMax = 999'999'999; // the key number runs from 1 to this
// StoreAdvertisingIdentifierIfKnown treats this value like an empty identifier and does not store
// it.
constexpr const char* kNoAdvertisingIdentifier = "00000000-0000-0000-0000-000000000000";

// A key is the hash of a fresh GUID followed by a random number in decimal digits, so it is built
// from nothing about the player or device. The + 1 moves the random number from a range starting
// at 0 to one starting at 1.
std::string NewKey() {
    return CommonUtil::ComputeSha256Hash(platform::NewGuid() +
                                         std::to_string(platform::RandomBelow(kKeyNumberMax) + 1))
        .substr(0, kKeyLength);
}

} // namespace

// --- Keys ----------------------------------------------------------------------------------------------

bool UserController::IsUserHaveEmailPassword() const {
    // All three keys must be present. If even one is empty, StartUserAuthFlow registers a new
    // account, which replaces all three keys when it succeeds.
    return !_localUserData.Key1.empty() && !_localUserData.Key2.empty() && !_localUserData.Key3.empty();
}

std::string UserController::GetUserEmail() const {
    return CreateAndReturnUserEmailFromKeys(_localUserData.Key1, _localUserData.Key2);
}

std::string UserController::CreateAndReturnUserEmailFromKeys(std::string_view key1, std::string_view key2) {
    return fmt::format("{}@{}.com", key1, key2);
}

// Each key comes from its own NewKey call, so the password key cannot be worked out from the two
// keys that make up the address.
void UserController::GenerateAndReturnRandomKeys(std::string& key1, std::string& key2, std::string& key3) {
    key1 = NewKey();
    key2 = NewKey();
    key3 = NewKey();
}

// The single save comes after all three assignments, so this method never saves a mix of old and
// new keys.
void UserController::SetUserEmailPassword(std::string key1, std::string key2, std::string key3) {
    _localUserData.Key1 = std::move(key1);
    _localUserData.Key2 = std::move(key2);
    _localUserData.Key3 = std::move(key3);
    SaveUserDataToLocal();
}

// Needs a network controller, a connection at this moment and a finished auth flow. The flow flag
// is set in CompleteUserAuthFlowWithToken once a token has arrived, so a connection alone is not
// enough.
bool UserController::IsOnlineOperationsAvailable() const {
    const NetworkController* network = _networkController.Get();
    return network != nullptr && network->IsNetworkConnectionAvailable() && _isUserAuthFlowCompleted;
}

// --- Flows ---------------------------------------------------------------------------------------------

void UserController::StartUserAuthFlow(std::function<void(bool)> onCompleteUserAuthFlow) {
    // Stored keys mean the account was registered earlier, because the register flow saves them
    // only after a token. Both branches report through the same callback: true once a token has
    // arrived, false on failure.
    if (IsUserHaveEmailPassword()) {
        StartUserLoginFlow(std::move(onCompleteUserAuthFlow));
    } else {
        StartUserRegisterFlow(std::move(onCompleteUserAuthFlow));
    }
}

void UserController::StartUserLoginFlow(std::function<void(bool)> onCompleteUserLoginFlow) {
    FirebaseController* firebase = _firebaseController.Get();
    if (firebase == nullptr) {
        // Without a Firebase controller the callback runs with false before this method returns,
        // so callers must be ready for an answer during the call itself.
        VornActionExtension::SafeInvoke(onCompleteUserLoginFlow, false);
        return;
    }
    firebase->LoginFirebase(GetUserEmail(), _localUserData.Key3,
                            [this, life = LifeToken(), callback = std::move(onCompleteUserLoginFlow)](
                                const FirebaseController::UserAnswer& user) {
                                // The answer can arrive after this controller is gone. The life
                                // token is checked before any use of the captured this, and in
                                // that case the callback is dropped without being called.
                                if (life.expired()) {
                                    return;
                                }
                                if (!user) {
                                    VornActionExtension::SafeInvoke(callback, false);
                                    return;
                                }
                                // No token step is passed, since the keys used for this sign-in
                                // are already in the record.
                                CompleteUserAuthFlowWithToken({}, callback);
                            });
}

void UserController::StartUserRegisterFlow(std::function<void(bool)> onCompleteUserRegisterFlow) {
    FirebaseController* firebase = _firebaseController.Get();
    if (firebase == nullptr) {
        VornActionExtension::SafeInvoke(onCompleteUserRegisterFlow, false);
        return;
    }
    // Fresh keys for every attempt; they are kept only once the account has a token.
    std::string key1, key2, key3;
    // The keys stay in locals while the request runs. A failed attempt therefore leaves the record
    // as it was, and the next StartUserAuthFlow takes the register path again.
    GenerateAndReturnRandomKeys(key1, key2, key3);
    // Address and password are built in statements of their own before the call, because the
    // lambda captures below move the keys away and C++ does not fix the order in which call
    // arguments are evaluated.
    std::string email = CreateAndReturnUserEmailFromKeys(key1, key2);
    std::string password = CreateAndReturnUserPasswordFromKeys(key3);
    firebase->RegisterFirebase(
        std::move(email), std::move(password),
        [this, life = LifeToken(), callback = std::move(onCompleteUserRegisterFlow), key1 = std::move(key1),
         key2 = std::move(key2), key3 = std::move(key3)](const FirebaseController::UserAnswer& user) {
            if (life.expired()) {
                return;
            }
            if (!user) {
                VornActionExtension::SafeInvoke(callback, false);
                return;
            }
            // The keys travel on by copy, as the captures of this lambda are const.
            // SetUserEmailPassword runs only if the token request also succeeds, so a created
            // account without a token is not remembered.
            CompleteUserAuthFlowWithToken(
                [this, key1, key2, key3] { SetUserEmailPassword(key1, key2, key3); }, callback);
        });
}

// Shared last step of sign-in and sign-up. It asks for the token, then runs onToken, sets the
// completed flag, calls the callback and raises OnUserAuthFlowCompleted, in that order. On failure
// only the callback runs, with false. An empty onToken means there is nothing to store.
void UserController::CompleteUserAuthFlowWithToken(std::function<void()> onToken,
                                                   std::function<void(bool)> callback) {
    FirebaseController* firebase = _firebaseController.Get();
    if (firebase == nullptr) {
        VornActionExtension::SafeInvoke(callback, false);
        return;
    }
    firebase->GetFirebaseToken(
        [this, life = LifeToken(), onToken = std::move(onToken),
         callback = std::move(callback)](const FirebaseController::TokenAnswer& token) {
            if (life.expired()) {
                return;
            }
            // An answer that succeeded but holds an empty token counts as a failure too, so
            // neither the keys nor the flag change.
            if (!token || token->empty()) {
                VornActionExtension::SafeInvoke(callback, false);
                return;
            }
            // Analytics is optional here: without the controller the event is skipped and the flow
            // goes on.
            if (AnalyticsController* analytics = _analyticsController.Get()) {
                analytics->SendFirebaseTokenInitializedEvent();
            }
            // Runs before the flag and the callbacks, so that after a sign-up whoever is told of
            // success already finds the new keys in the record.
            if (onToken) {
                onToken();
            }
            // Set before the callback, so that code started from it can already pass the flag
            // check in IsOnlineOperationsAvailable.
            _isUserAuthFlowCompleted = true;
            VornActionExtension::SafeInvoke(callback, true);
            VornActionExtension::SafeInvoke(OnUserAuthFlowCompleted);
        });
}

// --- Wipe ----------------------------------------------------------------------------------------------

void UserController::ClearUser() {
    ClearUserWith(false);
}

void UserController::ClearUserForAccountChange() {
    ClearUserWith(true);
}

// Erases both preference areas, builds a fresh record and saves it. With tutorialsCompleted the
// new record starts with both tutorials marked as done, so an account change does not send the
// player through them again.
void UserController::ClearUserWith(bool tutorialsCompleted) {
    if (_store != nullptr) {
        // The deletion has to come before SaveUserDataToLocal below; the other way round it would
        // erase what that call had just written to the store.
        _store->Plain().DeleteAll();
        _store->Secure().DeleteAll();
    }
    _localUserData = NewUser();
    // Both flags are set after NewUser, which would overwrite them, and before the save, so the
    // saved record includes them.
    if (tutorialsCompleted) {
        _localUserData.IsTutorialCompleted = true;
        _localUserData.IsGamesTutorialCompleted = true;
    }
    CheckDefaultVariables();
    SaveUserDataToLocal();
    if (_store != nullptr) {
        // A failed write is only logged. The record in memory is already the fresh one, and the
        // caller is not told of the failure.
        if (const platform::Status saved = _store->Save(); !saved) {
            engine::Console::LogWarning("UserController: the wiped preferences were not written yet: " +
                                        saved.Error());
        }
    }
}

// --- Game-server register and login --------------------------------------------------------------------

void UserController::StoreAdvertisingIdentifierIfKnown() {
    // With no session controller, or no usable identifier, the method returns without touching the
    // identifier stored earlier.
    const SessionDataController* session = _sessionDataController.Get();
    if (session == nullptr) {
        return;
    }
    const std::string& identifier = session->AdvertisingIdentifier();
    if (!identifier.empty() && identifier != kNoAdvertisingIdentifier) {
        SetAdvertisementId(identifier);
    }
}

void UserController::RegisterUser(std::string email, std::string password,
                                  std::function<void(bool)> onRegisterUser) {
    AuthenticationController* authentication = _authenticationController.Get();
    if (authentication == nullptr) {
        VornActionExtension::SafeInvoke(onRegisterUser, false);
        return;
    }
    // Must precede the request below, which reads the identifier back through GetAdvertisementId.
    StoreAdvertisingIdentifierIfKnown();
    // A version set on the controller takes precedence; the platform's own version is used only
    // when that one is empty.
    const std::string version =
        _applicationVersion.empty() ? platform::ApplicationVersion() : _applicationVersion;
    authentication->RegisterUserRequest(
        std::move(email), std::move(password), "", "", "", "", "", GetAdvertisementId(), "",
        CommonUtil::GetCurrentPlatform(), platform::ReadDeviceInfo().OperatingSystem, version, version,
        [this, life = LifeToken(), callback = std::move(onRegisterUser)](
            ReturnCodes code, const Model::DTO::Account::AccountDataDTO* account,
            const Model::DTO::Coin::CoinDataDTO* coin, const Model::DTO::Session::SessionDataDTO* session) {
            if (life.expired()) {
                return;
            }
            // The OK code alone is not enough: the three data pointers are dereferenced below, so
            // an answer that lacks one of them is reported as a failure and changes nothing.
            const bool ok =
                code == ReturnCodes::OK && account != nullptr && coin != nullptr && session != nullptr;
            if (ok) {
                AssignAccountDataToLocalUserData(*account);
                AssignCoinDataToLocalUserData(*coin);
                AssignSessionDataToLocalUserData(*session);
                // The coin and session assignments do not save by themselves, so this call is what
                // stores their values.
                SaveUserDataToLocal();
            }
            VornActionExtension::SafeInvoke(callback, ok);
        });
}

void UserController::LoginUser(std::function<void(bool)> onLoginUser) {
    AuthenticationController* authentication = _authenticationController.Get();
    if (authentication == nullptr) {
        VornActionExtension::SafeInvoke(onLoginUser, false);
        return;
    }
    StoreAdvertisingIdentifierIfKnown();
    const std::string version =
        _applicationVersion.empty() ? platform::ApplicationVersion() : _applicationVersion;
    // The power-up changes not yet reported go along with the login. They are reset only after a
    // complete OK answer, so a failed login leaves them in the record for the next attempt.
    authentication->LoginUserRequest(
        GetAdvertisementId(), version, &_localUserData.PowerUpsChangeAmounts,
        [this, life = LifeToken(), callback = std::move(onLoginUser)](
            ReturnCodes code, const Model::DTO::Account::AccountDataDTO* account,
            const Model::DTO::Coin::CoinDataDTO* coin, const Model::DTO::Session::SessionDataDTO* session) {
            if (life.expired()) {
                return;
            }
            if (code == ReturnCodes::OK && account != nullptr && coin != nullptr && session != nullptr) {
                AssignAccountDataToLocalUserData(*account);
                AssignCoinDataToLocalUserData(*coin);
                AssignSessionDataToLocalUserData(*session);
                SaveUserDataToLocal();
                ResetPowerUpsChangeAmounts();
                VornActionExtension::SafeInvoke(callback, true);
            } else if (code == ReturnCodes::UserNotExist) {
                // Only an authentic answer carries this code, so a forged one cannot wipe the player.
                ClearUser();
                // Starts the register flow directly instead of going through StartUserAuthFlow, so
                // the choice does not depend on the keys in the wiped record. The callback is
                // handed on, and its true then means that a new account has its token, not that
                // the game server accepted a login.
                StartUserRegisterFlow(callback);
            } else {
                VornActionExtension::SafeInvoke(callback, false);
            }
        });
}

// Copies the server's account over the local record. Most fields are replaced outright; the
// session count and the power-ups follow their own rules below.
void UserController::AssignAccountDataToLocalUserData(
    const Model::DTO::Account::AccountDataDTO& accountData) {
    User& user = _localUserData;
    user.FacebookId = accountData.facebookId;
    user.AppleId = accountData.appleId;
    user.GoogleId = accountData.googleId;
    user.AdvertisementId = accountData.advertisementId;
    user.ThirdPartyId = accountData.thirdPartyId;
    user.ThirdPartyJwt = accountData.thirdPartyJwt;
    user.Nickname = accountData.nickname;
    user.CountryCode = accountData.countryCode;
    user.Country = accountData.country;
    user.Timezone = accountData.timezone;
    // The count never moves backwards: with 12 stored locally, a server value of 10 is ignored and
    // 15 is taken.
    if (accountData.sessionCount >= user.SessionCount) {
        user.SessionCount = accountData.sessionCount;
    }
    user.RegisterTimestamp = accountData.registerTimestamp;
    user.LastLoginTimestamp = accountData.lastLoginTimestamp;
    user.LastPurchaseTimestamp = accountData.lastPurchaseTimestamp;
    user.TotalPaymentInUsd = accountData.totalPaymentInUsd;
    user.IsPayer = accountData.isPayer;
    user.IsAdsRemoved = accountData.isAdsRemoved;
    user.MinigameHighScores.HighScore = accountData.minigameHighScores.highScore;
    user.WeeklyMinigameLeaderboardHighScores.HighScore =
        accountData.weeklyMinigameLeaderboardHighScores.highScore;
    user.DailyGiftData = accountData.dailyGiftData;
    user.PowerUpLimitData = accountData.powerUpLimitData;
    user.WeeklyMinigameLeaderboardData = accountData.weeklyMinigameLeaderboardData;
    user.WeeklyMinigameLeaderboardRewards = accountData.weeklyMinigameLeaderboardRewards;
    // Only the types in the answer are overwritten; a local type the server does not list keeps
    // its amount. SetPowerUpAmount also saves the record for each entry and leaves the finish time
    // of an infinite period alone.
    for (const auto& powerUp : accountData.powerUps) {
        SetPowerUpAmount(powerUp.powerUpType, powerUp.powerUpAmount);
    }
    user.PurchasedProductTypes = accountData.purchasedProductTypes;
}

void UserController::AssignCoinDataToLocalUserData(const Model::DTO::Coin::CoinDataDTO& coinData) {
    // Logged before the assignment, while the local balance can still be compared with the
    // server's.
    SupportLog(fmt::format("Assign Crystal Data To Local -> Local Gold Amount: {} - Server Gold Amount: {}",
                           _localUserData.GoldAmount, coinData.goldAmount));
    // Written directly and not through SetGold, so OnGoldUpdated is not raised and nothing is
    // saved here. The caller saves once all parts of the answer are in place.
    _localUserData.GoldAmount = coinData.goldAmount;
}

// Updates the record in memory only, like the coin assignment; the login and register handlers
// save afterwards.
void UserController::AssignSessionDataToLocalUserData(
    const Model::DTO::Session::SessionDataDTO& sessionData) {
    _localUserData.IsServerInMaintenance = sessionData.isServerInMaintenance;
    _localUserData.RequiredIosVersion = sessionData.requiredIosVersion;
    _localUserData.RequiredAndroidVersion = sessionData.requiredAndroidVersion;
}

} // namespace Assets::Scripts
