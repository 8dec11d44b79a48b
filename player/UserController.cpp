/*
 * Holds the player's record in memory and keeps the stored copy in step with it. InitUser needs
 * the preference store first; it then loads the record or creates a new one, fills in missing
 * defaults, clears periods that have run out and counts the session. Later changes go into the
 * in-memory record, and SaveUserDataToLocal hands the whole record to the store as JSON, which it
 * refuses to do until loading has finished. Answers from the server replace local values through
 * the Assign methods, and the clock helpers at the end supply the times that the period resets
 * compare.
 */
#include "player/UserController.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "framework/constants/GameConstants.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "framework/utils/CustomRandom.h"
#include "platform/DataFiles.h"
#include "platform/DeviceInfo.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "player/FirebaseController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/AnalyticsController.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornLog::VornLogLevels;

namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kSecondsPerDay = 86400;

// Rounds down where C++ division rounds toward zero, so times before 1970 land in the right day.
// For -1 / 86400 the quotient is 0 with a remainder and differing signs, giving -1; -86400 / 86400
// has no remainder and stays -1. `b` must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

// --- Start-up ------------------------------------------------------------------------------------------

void UserController::TakeControllers() {
    // Without a registry the handles stay as they were, and the clock helpers below fall back to
    // the engine's clock if there is no time controller.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _firebaseController = registry->FirebaseController;
        _authenticationController = registry->AuthenticationController;
        _networkController = registry->NetworkController;
        _timeController = registry->TimeController;
        _analyticsController = registry->AnalyticsController;
        _configController = registry->ConfigController;
        _sceneLoadingController = registry->SceneLoadingController;
        _supportLogController = registry->SupportLogController;
        _sessionDataController = registry->SessionDataController;
        _piggyBankQuestController = registry->PiggyBankQuestController;
    }
}

// Has to run before the load, which sets the first two flags again. While the loaded flag is
// false, SaveUserDataToLocal writes nothing.
void UserController::InitializeVariables() {
    _isFirstOpening = false;
    _isUserDataLoaded = false;
    _isUserAuthFlowCompleted = false;
}

void UserController::InitUser(std::function<void()> onInitializeUser) {
    TakeControllers();
    InitializeVariables();
    // Stops here because LoadLocalUserData treats a missing store like a first start and would go
    // on with a new user that could not be saved.
    if (_store == nullptr) {
        throw std::logic_error("UserController: no preference store was handed over");
    }
    LoadLocalUserData();
    // Comes after the load because it inspects the loaded record, and because saving is refused
    // until the load has set its flag.
    CheckDefaultVariables();
    IncreaseSessionCount();
    // Runs once defaults and resets are in place, so the callback sees a complete record; the
    // analytics event follows it.
    VornActionExtension::SafeInvoke(onInitializeUser);
    if (AnalyticsController* analytics = _analyticsController.Get()) {
        analytics->SendLocalUserDataInitializedEvent();
    }
}

void UserController::LoadLocalUserData() {
    // No store and no saved key both lead to the branch that creates a new user.
    platform::Preferences* secure = _store != nullptr ? &_store->Secure() : nullptr;
    if (secure != nullptr && secure->HasKey(kUserDataKey)) {
        _logController.Log(VornLogLevels::Log, "Loading user data from local!");
        _isFirstOpening = false;
        const std::string text = secure->GetString(kUserDataKey);
        // Read into a separate object, so a text that fails halfway leaves no half-filled fields
        // in the live record.
        User loaded;
        // A key with an empty text counts as a failed read, not as a missing record, and so goes
        // through the same recovery as damaged JSON.
        const platform::Status read = text.empty() ? platform::Status::Fail("the stored text is empty")
                                                   : platform::ReadJson(text, loaded);
        if (read) {
            _localUserData = std::move(loaded);
        } else {
            // Must come before the new record is made, because the next save writes over the text
            // under the main key.
            KeepUnreadableRecordAside(text, read.Error());
            _isFirstOpening = true;
            _localUserData = NewUser();
        }
    } else {
        _logController.Log(VornLogLevels::Log, "There is no user data in local!");
        _isFirstOpening = true;
        _localUserData = NewUser();
    }
    // Set before the event, so that a change made by a listener is saved instead of being turned
    // away.
    _isUserDataLoaded = true;
    VornActionExtension::SafeInvoke(OnUserDataLoaded);
}

// The unreadable text stays in the store under a key of its own before a new record replaces it, so
// support can still recover the player's progress. The text itself never goes to a log: it holds the
// sign-in keys. Only where the reading failed does.
void UserController::KeepUnreadableRecordAside(const std::string& text, const std::string& reason) {
    // The client's UTC second makes the key, so failures at different seconds are kept side by
    // side.
    const std::string asideKey = kCorruptUserDataKeyPrefix + std::to_string(ClientUtcSeconds());
    // Uses the store without a test; the caller gets here only after reading the text from that
    // same store.
    _store->Secure().SetString(asideKey, text);
    // A parse report can quote the stored text after the words "last read", so everything from
    // there on is cut. "bad token; last read: 'abc'" is logged as "bad token; ". A reason without
    // these words is used whole.
    const auto parseReport = reason.find("last read");
    const std::string where = parseReport == std::string::npos ? reason : reason.substr(0, parseReport);
    const std::string message = fmt::format("Stored user data could not be read ({} bytes: {}); it is kept "
                                            "under \"{}\" and a new user is created.",
                                            text.size(), where, asideKey);
    engine::Console::LogError(message);
    SupportLog(message, true);
}

User UserController::NewUser() const {
    // A version that has been set takes precedence; the platform is asked only when it is empty.
    const std::string version =
        _applicationVersion.empty() ? platform::ApplicationVersion() : _applicationVersion;
    return User(version, ClientUtcSeconds(), LocalMonth());
}

DailyChallengeData UserController::NewDailyChallengeDataForCurrentMonth() const {
    return DailyChallengeData(LocalMonth());
}

std::chrono::year_month UserController::LocalMonth() const {
    using namespace std::chrono;
    // Both sources give local time, but the engine's clock counts milliseconds and has to be
    // divided down to seconds.
    const int64_t localSeconds = _timeController ? _timeController->GetClientTimestampInSeconds()
                                                 : FloorDiv(GetTime().LocalNowMilliseconds(), kMsPerSecond);
    // Local seconds are treated as a plain day count, with no time zone applied a second time.
    // 2678400 seconds are 31 days, which is 1 February 1970; -1 second is day -1, 31 December
    // 1969.
    const year_month_day date{sys_days{days{FloorDiv(localSeconds, kSecondsPerDay)}}};
    return date.year() / date.month();
}

void UserController::SaveUserDataToLocal(bool /*forceSave*/) {
    // Before the load the record in memory is still blank, and writing it would replace the
    // player's stored progress.
    if (!_isUserDataLoaded || _store == nullptr) {
        // Warns once per object, since setters may come here many times in the same state.
        if (!_warnedUnsavedChange) {
            _warnedUnsavedChange = true;
            engine::Console::LogWarning(
                _store == nullptr
                    ? "UserController: no preference store was handed over; changes are not saved."
                    : "UserController: a change before the user data was loaded is not saved.");
        }
        return;
    }
    // Writes the complete record, not just the changed field, so the stored text holds one
    // consistent state. Writing to disk is a separate step, which ServerSyncController forces
    // before it sends a batch.
    _store->Secure().SetString(kUserDataKey, platform::ToJson(_localUserData));
}

void UserController::CheckDefaultVariables() {
    // Zero or less marks a value as missing here and in the tests below. Values already present
    // are left alone, so running this at each start does not overwrite progress.
    if (_localUserData.RegisterTimestamp <= 0) {
        SetRegisterTimestamp(ClientUtcSeconds());
    }
    if (_localUserData.LastLoginTimestamp <= 0) {
        SetLastLoginTimestamp(ClientUtcSeconds());
    }
    // Tiers count from 1, so a 0 left by a blank record is lifted to the first tier.
    if (_localUserData.HighestStarChestQuestTier <= 0) {
        SetHighestStarChestQuestTier(1);
    }
    if (_localUserData.HighestScoreRewardProgressTier <= 0) {
        SetHighestScoreRewardProgressTier(1);
    }
    if (_localUserData.HighestStageRewardProgressCheckpointTier <= 0) {
        SetHighestStageRewardProgressCheckpointTier(1);
    }
    if (IsPiggyBankQuestDataEmpty()) {
        SetDefaultPiggyBankQuestData();
    }
    if (_localUserData.PowerUps.empty()) {
        SetDefaultPowerUps();
    }
    if (_localUserData.PowerUpsChangeAmounts.empty()) {
        SetDefaultPowerUpsChangeAmounts();
    }
    if (_localUserData.PowerUpsUsageAmounts.empty()) {
        SetDefaultPowerUpsUsageAmounts();
    }
    ResetDailyMinigameTotalPlayCountIfNecessary();
    // Stands before the leaderboard data reset further down: both checks read the endTimestamp
    // kept in that data, so the scores are tested while it is still untouched.
    ResetWeeklyMinigameLeaderboardHighScoresIfNecessary();
    ResetDailyGiftDataIfNecessary();
    ResetPowerUpLimitDataIfNecessary();
    ResetWeeklyMinigameLeaderboardDataIfNecessary();
}

std::string UserController::GetUserId() const {
    const FirebaseController* firebase = _firebaseController.Get();
    return firebase != nullptr ? firebase->GetFirebaseUserId() : std::string();
}

void UserController::InvokeActionAfterGivenTime(double waitTime, std::function<void()> action) {
    StartRoutine(InvokeAfter(waitTime, std::move(action)));
}

// The parameters are taken by value because the routine outlives the call that starts it; a
// reference to the caller's action could be gone when the wait ends.
engine::Routine UserController::InvokeAfter(double seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    VornActionExtension::SafeInvoke(action);
}

// --- Period resets -------------------------------------------------------------------------------------

void UserController::ResetDailyMinigameTotalPlayCountIfNecessary() {
    const int64_t today = LocalDay();
    // Compares day numbers, so the count is cleared at most once a day: with 100 stored and today
    // 101 it resets and stores 101, and the next call finds them equal. A clock set back does not
    // trigger a reset.
    if (_localUserData.LastDailyMinigameTotalPlayCountResetDay < today) {
        SetDailyMinigameTotalPlayCount(0);
        SetLastDailyMinigameTotalPlayCountResetDay(today);
    }
}

void UserController::ResetWeeklyMinigameLeaderboardHighScoresIfNecessary() {
    const int64_t end = _localUserData.WeeklyMinigameLeaderboardData.endTimestamp;
    // Resets once per end time. With end 1000 and stamp 400, a call at 1100 resets and stores
    // 1000; later calls find the stamp equal until the server supplies a new end. With both at 0
    // there is nothing to reset.
    if (end <= ServerUtcSeconds() &&
        _localUserData.LastWeeklyMinigameLeaderboardHighScoresResetTimestamp < end) {
        _logController.Log(VornLogLevels::Warning, "-- Resetting weekly scores on local!");
        SetLastWeeklyMinigameLeaderboardHighScoresResetTimestamp(end);
        ResetWeeklyMinigameLeaderboardHighScores();
    }
}

void UserController::ResetDailyGiftDataIfNecessary() {
    // Uses the same once-per-timestamp rule as the weekly scores, with the gift's own stamp, so a
    // repeated call for the same reset time leaves the data alone.
    const int64_t reset = _localUserData.DailyGiftData.claimDailyGiftNextResetTimestamp;
    if (reset <= ServerLocalSeconds() && _localUserData.LastDailyGiftDataResetTimestamp < reset) {
        _logController.Log(VornLogLevels::Warning, "-- Resetting daily gift on local!");
        SetLastDailyGiftDataResetTimestamp(reset);
        ResetDailyGiftData();
    }
}

void UserController::ResetPowerUpLimitDataIfNecessary() {
    const int64_t reset = _localUserData.PowerUpLimitData.claimPowerUpNextResetTimestamp;
    // The claim counts that GetPowerUpClaimCount reads are part of this data, so they belong to
    // the period that ends at this timestamp.
    if (reset <= ServerLocalSeconds() && _localUserData.LastPowerUpLimitDataResetTimestamp < reset) {
        _logController.Log(VornLogLevels::Warning, "-- Resetting power up limit on local!");
        SetLastPowerUpLimitDataResetTimestamp(reset);
        ResetPowerUpLimitData();
    }
}

void UserController::ResetWeeklyMinigameLeaderboardDataIfNecessary() {
    const int64_t end = _localUserData.WeeklyMinigameLeaderboardData.endTimestamp;
    // Has a stamp of its own although it shares the end time with the weekly scores; with a common
    // stamp, whichever reset ran first would suppress the other.
    if (end <= ServerLocalSeconds() && _localUserData.LastWeeklyMinigameLeaderboardDataResetTimestamp < end) {
        _logController.Log(VornLogLevels::Warning, "-- Resetting weekly minigame leaderboard data on local!");
        SetLastWeeklyMinigameLeaderboardDataResetTimestamp(end);
        ResetWeeklyMinigameLeaderboardData();
    }
}

int UserController::GetDailyMinigameTotalPlayCount() {
    // A game left open past midnight has not run the start-up checks again, so the getter clears
    // an old count itself.
    ResetDailyMinigameTotalPlayCountIfNecessary();
    return _localUserData.DailyMinigameTotalPlayCount;
}

void UserController::IncreaseDailyMinigameTotalPlayCount() {
    // Comes first so that the new play counts for today: after 7 plays yesterday the result is 1,
    // not 8.
    ResetDailyMinigameTotalPlayCountIfNecessary();
    SetDailyMinigameTotalPlayCount(PlusOne(_localUserData.DailyMinigameTotalPlayCount));
}

// --- Texts with events ---------------------------------------------------------------------------------

void UserController::SetNickname(std::string value) {
    Store(&User::Nickname, std::move(value));
    // Passes the stored text because `value` has been moved from and no longer holds the name.
    VornActionExtension::SafeInvoke(OnNicknameChanged, _localUserData.Nickname);
}

void UserController::SetCountryCode(std::string value) {
    Store(&User::CountryCode, std::move(value));
    VornActionExtension::SafeInvoke(OnCountryCodeChanged, _localUserData.CountryCode);
}

void UserController::SetEquippedPetId(std::string value) {
    Store(&User::EquippedPetId, std::move(value));
    VornActionExtension::SafeInvoke(OnEquippedPetChanged);
}

void UserController::SetCurrentRegionId(std::string value) {
    Store(&User::CurrentRegionId, std::move(value));
    VornActionExtension::SafeInvoke(OnCurrentRegionUpdated, _localUserData.CurrentRegionId);
}

void UserController::FollowSceneChanges(
    engine::Event<const std::string&, const std::string&>& sceneChanging) {
    // The subscription is kept in a member because the callback uses this object. Only the second
    // name of the event is recorded; the first is ignored.
    _sceneChanging = sceneChanging.Subscribe(
        [this](const std::string&, const std::string& sceneName) { SetLastOpenSceneName(sceneName); });
}

bool UserController::IsNicknameChanged() const {
    const std::string& name = _localUserData.Nickname;
    // An empty name means none has been chosen yet, so it does not count as changed.
    if (name.empty()) {
        return false;
    }
    if (!name.starts_with("Pet")) {
        return true;
    }
    // Generated names are "Pet" plus five digits, 8 characters. "Pet48213" therefore counts as
    // unchanged and "Peter", with 5, as changed. The test looks at start and length, not at the
    // digits.
    return name.size() != 8;
}

void UserController::SetNicknameWithCustomRandom(int64_t seed) {
    ::Assets::VornGames::Common::Scripts::CustomRandom random(seed);
    // The bounds give five digits, the length IsNicknameChanged depends on; change both together.
    // Storing directly, not through SetNickname, means OnNicknameChanged is not raised here.
    Store(&User::Nickname, fmt::format("Pet{}", random.NextRange(10000, 99999)));
}

// --- Flags with rules ----------------------------------------------------------------------------------

void UserController::SetIsUserBlocked(bool value) {
    // Setting the same value again neither saves nor raises OnUserBlocked, so listeners hear of
    // real changes only.
    if (_localUserData.IsUserBlocked == value) {
        return;
    }
    Store(&User::IsUserBlocked, value);
    VornActionExtension::SafeInvoke(OnUserBlocked, value);
}

// --- High scores ---------------------------------------------------------------------------------------

void UserController::SetAllTimeMinigameLeaderboardHighScore(int score) {
    auto& stored = _localUserData.MinigameHighScores.HighScore;
    // A local result can raise the score but not lower it: with 500 stored, a 300 leaves 500.
    stored = std::max(stored, score);
    SaveUserDataToLocal();
}

void UserController::SetAllTimeMinigamePreviousLeaderboardHighScore(int score) {
    auto& stored = _localUserData.MinigamePreviousHighScores.PreviousHighScore;
    stored = std::max(stored, score);
    SaveUserDataToLocal();
}

void UserController::SetWeeklyMinigameLeaderboardHighScore(int score) {
    auto& stored = _localUserData.WeeklyMinigameLeaderboardHighScores.HighScore;
    // Keeps the best of the week. It does not check whether the week has ended; that is done by
    // the getter with reset below and at start-up.
    stored = std::max(stored, score);
    SaveUserDataToLocal();
}

int UserController::GetWeeklyMinigameLeaderboardHighScoreWithResetIfNecessary() {
    // Clears the scores of a finished week before reading, so an old best is not shown as the
    // current one.
    ResetWeeklyMinigameLeaderboardHighScoresIfNecessary();
    return GetWeeklyMinigameLeaderboardHighScore();
}

void UserController::AssignMiniGamesHighScoresToLocalUserData(const MinigameHighScoresDTO& dto) {
    // Replaces instead of taking the maximum, because the server's value wins: a local 500 becomes
    // 450 if the server says so.
    _localUserData.MinigameHighScores.HighScore = dto.highScore;
    SaveUserDataToLocal();
}

void UserController::AssignWeeklyMinigameLeaderboardHighScoresToLocalUserData(
    const WeeklyMinigameLeaderboardHighScoresDTO& dto) {
    // As with the all-time score, the server's value is taken even when it is lower.
    _localUserData.WeeklyMinigameLeaderboardHighScores.HighScore = dto.highScore;
    SaveUserDataToLocal();
}

// --- Rewards and lists ---------------------------------------------------------------------------------

void UserController::RemoveRewardFromWeeklyMinigameLeaderboardRewards(
    const WeeklyMinigameLeaderboardRewardDTO& reward) {
    auto& rewards = _localUserData.WeeklyMinigameLeaderboardRewards;
    // Rewards are matched by id alone, so the other fields of the passed reward need not agree
    // with the stored entry. An unknown id changes nothing and saves nothing.
    const auto found = std::find_if(rewards.begin(), rewards.end(),
                                    [&](const auto& owed) { return owed.rewardId == reward.rewardId; });
    if (found == rewards.end()) {
        return;
    }
    rewards.erase(found);
    SaveUserDataToLocal();
}

// Returns a pointer into the record's own list, or null for an unknown id. Do not keep it: adding,
// removing or replacing rewards can leave it dangling.
const UserController::WeeklyMinigameLeaderboardRewardDTO*
UserController::GetRewardByRewardIdFromWeeklyMinigameLeaderboardRewards(std::string_view rewardId) const {
    for (const auto& owed : _localUserData.WeeklyMinigameLeaderboardRewards) {
        if (owed.rewardId == rewardId) {
            return &owed;
        }
    }
    return nullptr;
}

void UserController::AddClaimWeeklyMinigameLeaderboardRewardId(std::string id) {
    auto& ids = _localUserData.ClaimWeeklyMinigameLeaderboardRewardIdList;
    // An id is listed once, so claiming the same reward twice does not send it twice within one
    // level end.
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
        return;
    }
    ids.push_back(std::move(id));
    // Bounds the list, which otherwise grows until a claim is confirmed by the server.
    KeepNewest(ids, kMaxClaimWeeklyMinigameLeaderboardRewardIds, "ClaimWeeklyMinigameLeaderboardRewardIdList",
               *this);
    SaveUserDataToLocal();
}

int UserController::GetPowerUpClaimCount(PowerUpTypes type) const {
    switch (type) {
    case PowerUpTypes::Type1:
        return _localUserData.PowerUpLimitData.type1ClaimCount;
    case PowerUpTypes::Type2:
        return _localUserData.PowerUpLimitData.type2ClaimCount;
    default:
        // Types without a limit counter report 0 claims.
        return 0;
    }
}

void UserController::SetDefaultPowerUps() {
    constexpr int amount = ::Assets::VornGames::Game::Scripts::GameConstants::TOKEN_POWER_UP_DEFAULT_AMOUNT;
    SetPowerUps({{PowerUpTypes::Type1, amount, 0}, {PowerUpTypes::Type2, amount, 0}});
}

void UserController::SetDefaultPowerUpsChangeAmounts() {
    // Has a row for each type from the start, with zero amounts. CheckDefaultVariables builds this
    // list when it is empty, so later changes find a row to add to.
    SetPowerUpsChangeAmounts({{PowerUpTypes::Type1, 0, 0}, {PowerUpTypes::Type2, 0, 0}});
}

void UserController::SetDefaultPowerUpsUsageAmounts() {
    SetPowerUpsUsageAmounts({{PowerUpTypes::Type1, 0}, {PowerUpTypes::Type2, 0}});
}

void UserController::AddPurchasedProductType(ProductTypes type) {
    auto& products = _localUserData.PurchasedProductTypes;
    // A product type is stored once; a repeated purchase leaves the list alone and saves nothing.
    if (std::find(products.begin(), products.end(), type) != products.end()) {
        return;
    }
    products.push_back(type);
    SaveUserDataToLocal();
}

void UserController::AddGrantedPurchaseTransactionId(std::string transactionId, bool isOneTimeProduct) {
    // An empty id cannot identify a purchase, and one already in either list must not be added
    // again.
    if (transactionId.empty() || IsPurchaseTransactionGranted(transactionId)) {
        return;
    }
    // One-time purchases go to a list that is not trimmed, so their ids stay known. Repeatable
    // purchases can pile up, and their list keeps the newest entries up to a limit.
    if (isOneTimeProduct) {
        _localUserData.GrantedOneTimePurchaseTransactionIds.push_back(std::move(transactionId));
    } else {
        auto& ids = _localUserData.GrantedPurchaseTransactionIds;
        ids.push_back(std::move(transactionId));
        KeepNewest(ids, kMaxGrantedPurchaseTransactionIds, "GrantedPurchaseTransactionIds", *this);
    }
    SaveUserDataToLocal();
}

bool UserController::IsPurchaseTransactionGranted(std::string_view transactionId) const {
    // Searches both lists, because the caller has only the id and not the kind of product.
    // Iterating over pointers avoids copying the lists.
    for (const auto* ids : {&_localUserData.GrantedOneTimePurchaseTransactionIds,
                            &_localUserData.GrantedPurchaseTransactionIds}) {
        if (std::find(ids->begin(), ids->end(), transactionId) != ids->end()) {
            return true;
        }
    }
    return false;
}

bool UserController::IsGivenProductTypePurchased(ProductTypes type) const {
    const auto& products = _localUserData.PurchasedProductTypes;
    return std::find(products.begin(), products.end(), type) != products.end();
}

// --- Tutorial steps ------------------------------------------------------------------------------------

void UserController::AddTutorialStep(int step) {
    // Steps are numbered from 1 to 3; other numbers are ignored.
    switch (step) {
    case 1:
        IncreaseFirstTutorialStepShownCount();
        break;
    case 2:
        IncreaseSecondTutorialStepShownCount();
        break;
    case 3:
        IncreaseThirdTutorialStepShownCount();
        break;
    default:
        break;
    }
}

int UserController::GetShownStep(int step) const {
    switch (step) {
    case 1:
        return GetFirstTutorialStepShownCount();
    case 2:
        return GetSecondTutorialStepShownCount();
    case 3:
        return GetThirdTutorialStepShownCount();
    default:
        // -1 tells an unknown step apart from a known one that has been shown 0 times.
        return -1;
    }
}

// --- Support log ---------------------------------------------------------------------------------------

void UserController::LogUserDataSimplify() {
    // Before the load the fields are blank, and a line of empty values would mislead support.
    if (!_isUserDataLoaded) {
        return;
    }
    // Lists chosen fields instead of the record's JSON, which also holds the sign-in keys.
    SupportLog(
        fmt::format("UserId: {} /// FacebookId: {} /// Country: {} /// Gold: {} /// RegisterTimestamp: {}",
                    GetUserId(), _localUserData.FacebookId, _localUserData.Country, _localUserData.GoldAmount,
                    _localUserData.RegisterTimestamp));
}

void UserController::LogUserData() {
    LogUserDataSimplify();
}

void UserController::SupportLog(std::string_view message, bool error) const {
    // Without a support log controller the message is dropped here; callers need no test of their
    // own.
    if (SupportLogController* supportLog = _supportLogController.Get()) {
        supportLog->Log(message, typeid(UserController),
                        error ? SupportLogType::ERROR : SupportLogType::INFO);
    }
}

// --- Clocks --------------------------------------------------------------------------------------------

int64_t UserController::ClientUtcSeconds() const {
    // Falls back to the engine's clock, which counts milliseconds, so the result is in seconds
    // either way.
    return _timeController ? _timeController->GetClientUTCTimestampInSeconds()
                           : FloorDiv(GetTime().UtcNowMilliseconds(), kMsPerSecond);
}

int64_t UserController::ServerUtcSeconds() const {
    // Without a time controller no server time is known, and the client's UTC time stands in for
    // it.
    return _timeController ? _timeController->GetServerUTCTimestampInSeconds() : ClientUtcSeconds();
}

int64_t UserController::ServerLocalSeconds() const {
    // The fallback is the device's local time, so the value stays a local one even when the
    // server's clock is not known.
    return _timeController ? _timeController->GetServerLocalTimestampInSeconds()
                           : FloorDiv(GetTime().LocalNowMilliseconds(), kMsPerSecond);
}

int64_t UserController::LocalDay() const {
    // Gives a running day number, suited to comparing days but not a date. In the fallback a day
    // is 86400000 ms, so 90000000 ms is day 1.
    return _timeController ? _timeController->GetPassedDaysUntilNow()
                           : FloorDiv(GetTime().LocalNowMilliseconds(), kSecondsPerDay * kMsPerSecond);
}

} // namespace Assets::Scripts
