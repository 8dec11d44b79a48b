#include "player/ServerSyncController.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>

#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "framework/utils/CommonUtil.h"
#include "platform/Crypto.h"
#include "platform/PreferenceStore.h"
#include "player/FirebaseController.h"
#include "player/NetworkController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornGames::Common::Scripts::CommonUtil;
namespace Sync = Model::DTO::Sync;

namespace {

template <class Item> bool Contains(const std::vector<Item>& batch, const std::string& id) {
    return std::any_of(batch.begin(), batch.end(), [&](const Item& item) { return item.Id == id; });
}

} // namespace

void ServerSyncController::Awake() {
    TakeControllers();
    _isServerSyncItemRequestInProgress = false;
    _processServerSyncItemQueueFailCount = 0;
    _processServerSyncItemQueueWaitTime = 0.0;
    _drainRoutine.Reset();
    _currentGoldTransactionServerSyncItems.clear();
    _currentLevelEndServerSyncItems.clear();
}

// The registry's fields may be wired after this component was added.
void ServerSyncController::Start() {
    TakeControllers();
}

void ServerSyncController::OnDestroy() {
    StopCheckWaitingServerSyncItemQueueCycle();
}

void ServerSyncController::TakeControllers() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _timeController = registry->TimeController;
        _networkController = registry->NetworkController;
        _firebaseController = registry->FirebaseController;
        _supportLogController = registry->SupportLogController;
    }
}

// --- Queueing ------------------------------------------------------------------------------------------

void ServerSyncController::AddGoldTransactionServerSyncItem(CoinTransactionTypes goldTransactionType,
                                                            int goldAmount) {
    AddGoldTransactionServerSyncItem(GoldTransactionServerSyncItem(ServerSyncTypes::GoldTransaction,
                                                                   platform::NewGuid(), ClientUtcSeconds(),
                                                                   goldTransactionType, goldAmount));
}

void ServerSyncController::AddGoldTransactionServerSyncItem(GoldTransactionServerSyncItem item) {
    TakeControllers();
    if (UserController* user = _userController.Get()) {
        user->AddGoldTransactionServerSyncItem(std::move(item));
    }
}

void ServerSyncController::AddLevelEndServerSyncItem(std::string gameId, int crystalAmount, int score,
                                                     int weeklyScore) {
    TakeControllers();
    UserController* user = _userController.Get();
    if (user == nullptr) {
        return;
    }
    AddLevelEndServerSyncItem(LevelEndServerSyncItem(
        ServerSyncTypes::LevelEnd, platform::NewGuid(), ClientUtcSeconds(), std::move(gameId), crystalAmount,
        score, weeklyScore, user->GetClaimWeeklyMinigameLeaderboardRewardIdList(),
        user->GetPowerUpsChangeAmounts()));
    user->ResetPowerUpsChangeAmounts();
}

void ServerSyncController::AddLevelEndServerSyncItem(LevelEndServerSyncItem item) {
    TakeControllers();
    if (UserController* user = _userController.Get()) {
        user->AddLevelEndServerSyncItem(std::move(item));
    }
}

// --- The drain -----------------------------------------------------------------------------------------

void ServerSyncController::StartCheckWaitingServerSyncItemQueueCycle() {
    StopCheckWaitingServerSyncItemQueueCycle();
    _drainRoutine = StartRoutine(CheckWaitingServerSyncItemQueueCycle());
}

void ServerSyncController::StopCheckWaitingServerSyncItemQueueCycle() {
    if (_drainRoutine.IsSet()) {
        StopRoutine(_drainRoutine);
        _drainRoutine.Reset();
    }
}

// Waits, testing once per frame and in this order: a network controller that reports the network,
// a cloud backend with an ID token, a player whose sign-in flow has completed, no batch in flight and
// something queued; then the retry wait (game time), then one batch.
engine::Routine ServerSyncController::CheckWaitingServerSyncItemQueueCycle() {
    for (;;) {
        co_await engine::WaitUntil([this] { return IsReadyToSend(); });
        if (_processServerSyncItemQueueWaitTime > 0.0) {
            co_await engine::WaitForSeconds(_processServerSyncItemQueueWaitTime);
        }
        ProcessWaitingServerSyncItemQueue();
    }
}

bool ServerSyncController::IsReadyToSend() const {
    const ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return false;
    }
    const NetworkController* network = registry->NetworkController.Get();
    const FirebaseController* firebase = registry->FirebaseController.Get();
    const UserController* user = registry->UserController.Get();
    return network != nullptr && network->IsNetworkConnectionAvailable() && firebase != nullptr &&
           !firebase->Token().empty() && user != nullptr && user->IsUserAuthFlowCompleted() &&
           !_isServerSyncItemRequestInProgress && !IsServerSyncItemsEmpty();
}

bool ServerSyncController::IsServerSyncItemsEmpty() const {
    const UserController* user = _userController.Get();
    return user == nullptr ||
           (user->GetGoldTransactionServerSyncItems().empty() && user->GetLevelEndServerSyncItems().empty());
}

bool ServerSyncController::IsServerFullySynced() const {
    const NetworkController* network = _networkController.Get();
    const UserController* user = _userController.Get();
    return network != nullptr && network->IsNetworkConnectionAvailable() && user != nullptr &&
           user->IsUserAuthFlowCompleted() && !_isServerSyncItemRequestInProgress && IsServerSyncItemsEmpty();
}

void ServerSyncController::ProcessWaitingServerSyncItemQueue() {
    if (_isServerSyncItemRequestInProgress) {
        return;
    }
    TakeControllers();
    try {
        _currentGoldTransactionServerSyncItems.clear();
        _currentLevelEndServerSyncItems.clear();
        UserController* user = _userController.Get();
        if (user == nullptr) {
            return;
        }
        if (!user->GetGoldTransactionServerSyncItems().empty()) {
            _currentGoldTransactionServerSyncItems = user->GetGoldTransactionServerSyncItemsWithCount(
                _processGoldTransactionServerSyncItemQueueMaxCount);
            if (!_currentGoldTransactionServerSyncItems.empty()) {
                _isServerSyncItemRequestInProgress = true;
                SendGoldTransactionServerSyncItemsRequest(_currentGoldTransactionServerSyncItems);
            }
        } else if (!user->GetLevelEndServerSyncItems().empty()) {
            _currentLevelEndServerSyncItems =
                user->GetLevelEndServerSyncItemsWithCount(_processLevelEndServerSyncItemQueueMaxCount);
            if (!_currentLevelEndServerSyncItems.empty()) {
                _isServerSyncItemRequestInProgress = true;
                SendLevelEndServerSyncItemsRequest(_currentLevelEndServerSyncItems);
            }
        }
    } catch (const std::exception& error) {
        Log(VornLog::VornLogLevels::Error,
            fmt::format("ProcessWaitingServerSyncItemQueue error: {}", error.what()), true);
        EndBatch();
    }
}

// The queue is committed to disk before a batch leaves, so that no crash can lose an item the server
// may already have received.
void ServerSyncController::WriteQueueToDisk() {
    UserController* user = _userController.Get();
    platform::PreferenceStore* store = user != nullptr ? user->GetPreferenceStore() : nullptr;
    if (store != nullptr && store->HasPendingWrites()) {
        (void)store->CommitPending(); // a failed commit is logged by the store and retried at frame end
    }
}

void ServerSyncController::SendGoldTransactionServerSyncItemsRequest(
    const std::vector<GoldTransactionServerSyncItem>& items) {
    NetworkController* network = _networkController.Get();
    if (network == nullptr) {
        throw std::runtime_error("there is no network controller");
    }
    WriteQueueToDisk();
    const std::uint64_t batch = _batchInFlight = ++_lastBatch;
    engine::Handle<ServerSyncController> self(this);
    network->SyncGoldTransactionItemListRequest(
        items, [self, batch](const Sync::SyncGoldTransactionItemListResponseDTO& response) {
            if (ServerSyncController* sync = self.Get()) {
                sync->OnSendGoldTransactionServerSyncItemsRequestFinished(batch, response);
            }
        });
}

void ServerSyncController::SendLevelEndServerSyncItemsRequest(
    const std::vector<LevelEndServerSyncItem>& items) {
    NetworkController* network = _networkController.Get();
    if (network == nullptr) {
        throw std::runtime_error("there is no network controller");
    }
    WriteQueueToDisk();
    const std::uint64_t batch = _batchInFlight = ++_lastBatch;
    engine::Handle<ServerSyncController> self(this);
    network->SyncLevelEndItemListRequest(
        items, [self, batch](const Sync::SyncLevelEndItemListResponseDTO& response) {
            if (ServerSyncController* sync = self.Get()) {
                sync->OnSendLevelEndServerSyncItemsRequestFinished(batch, response);
            }
        });
}

// --- Answers -------------------------------------------------------------------------------------------

template <class Item>
bool ServerSyncController::IsAnswerForQueuedBatch(std::uint64_t batch, const std::vector<Item>& current,
                                                  const char* handlerName) {
    if (batch != _batchInFlight) {
        Log(VornLog::VornLogLevels::Warning,
            fmt::format("{}: an answer for a batch that is no longer in flight is ignored.", handlerName),
            true);
        return false;
    }
    UserController* user = _userController.Get();
    const bool anyQueued =
        user != nullptr && std::any_of(current.begin(), current.end(), [&](const Item& item) {
            if constexpr (std::is_same_v<Item, GoldTransactionServerSyncItem>) {
                return user->GetGoldTransactionServerSyncItemWithId(item.Id) != nullptr;
            } else {
                return user->GetLevelEndServerSyncItemWithId(item.Id) != nullptr;
            }
        });
    if (!anyQueued) {
        Log(VornLog::VornLogLevels::Warning,
            fmt::format("{}: none of the batch's items is queued any more; the answer is ignored.",
                        handlerName),
            true);
        EndBatch();
        return false;
    }
    return true;
}

void ServerSyncController::OnSendGoldTransactionServerSyncItemsRequestFinished(
    std::uint64_t batch, const Sync::SyncGoldTransactionItemListResponseDTO& response) {
    Log(VornLog::VornLogLevels::Warning,
        fmt::format("OnSendGoldTransactionServerSyncItemsRequestFinished Code -> {}",
                    ToString(response.returnCode)),
        true);
    if (!IsAnswerForQueuedBatch(batch, _currentGoldTransactionServerSyncItems,
                                "OnSendGoldTransactionServerSyncItemsRequestFinished")) {
        return;
    }
    UserController* user = _userController.Get();
    if (response.returnCode == ReturnCodes::OK) {
        _processServerSyncItemQueueFailCount = 0;
        _processServerSyncItemQueueWaitTime = 0.0;
        std::vector<std::string> answered;
        for (const Sync::SyncGoldTransactionItemResponseDTO& element :
             response.goldTransactionItemResponseList) {
            // Only the items of this batch leave the queue, whatever else the answer lists.
            if (!Contains(_currentGoldTransactionServerSyncItems, element.requestId)) {
                continue;
            }
            answered.push_back(element.requestId);
            if (user->GetGoldTransactionServerSyncItemWithId(element.requestId) == nullptr) {
                continue;
            }
            const auto& result = element.goldTransactionResponse;
            Log(VornLog::VornLogLevels::Log,
                fmt::format(
                    "OnSendGoldTransactionServerSyncItemsRequestFinished! SyncGoldTransactionResponse "
                    "Code -> {}",
                    ToString(result.returnCode)),
                true);
            if (result.returnCode == ReturnCodes::OK) {
                Log(VornLog::VornLogLevels::Log,
                    fmt::format(
                        "OnSendGoldTransactionServerSyncItemsRequestFinished! SyncGoldTransactionResponse "
                        "OK Gold amount -> {}",
                        result.goldAmount),
                    true);
                user->SetGold(result.goldAmount);
            }
        }
        user->RemoveGoldTransactionServerSyncItemsWithIdList(answered);
        EndBatch();
        VornActionExtension::SafeInvoke(OnGoldTransactionServerSyncSuccess);
        OnBatchSucceeded();
    } else {
        EndBatch();
        OnBatchFailed();
        VornActionExtension::SafeInvoke(OnGoldTransactionServerSyncFail);
        VornActionExtension::SafeInvoke(OnServerSyncFail);
    }
}

void ServerSyncController::OnSendLevelEndServerSyncItemsRequestFinished(
    std::uint64_t batch, const Sync::SyncLevelEndItemListResponseDTO& response) {
    Log(VornLog::VornLogLevels::Warning,
        fmt::format("OnSendLevelEndServerSyncItemsRequestFinished Code -> {}", ToString(response.returnCode)),
        true);
    if (!IsAnswerForQueuedBatch(batch, _currentLevelEndServerSyncItems,
                                "OnSendLevelEndServerSyncItemsRequestFinished")) {
        return;
    }
    UserController* user = _userController.Get();
    if (response.returnCode == ReturnCodes::OK) {
        _processServerSyncItemQueueFailCount = 0;
        _processServerSyncItemQueueWaitTime = 0.0;
        std::vector<std::string> answered;
        const auto line = [this](const char* what, ReturnCodes code) {
            Log(VornLog::VornLogLevels::Log,
                fmt::format("OnSendLevelEndServerSyncItemsRequestFinished! {} Code -> {}", what,
                            ToString(code)),
                true);
        };
        for (const Sync::SyncLevelEndItemResponseDTO& element : response.levelEndItemResponseList) {
            if (!Contains(_currentLevelEndServerSyncItems, element.requestId)) {
                continue;
            }
            answered.push_back(element.requestId);
            if (user->GetLevelEndServerSyncItemWithId(element.requestId) == nullptr) {
                continue;
            }
            const auto& gold = element.goldTransactionResponse;
            line("SyncGoldTransactionResponse", gold.returnCode);
            if (gold.returnCode == ReturnCodes::OK) {
                Log(VornLog::VornLogLevels::Log,
                    fmt::format(
                        "OnSendLevelEndServerSyncItemsRequestFinished! SyncGoldTransactionResponse OK "
                        "Gold amount -> {}",
                        gold.goldAmount),
                    true);
                user->SetGold(gold.goldAmount);
            }
            const auto& highScore = element.setMinigameHighScoreResponse;
            line("SetMinigameHighScoreResponse", highScore.returnCode);
            if (highScore.returnCode == ReturnCodes::OK) {
                user->AssignMiniGamesHighScoresToLocalUserData(highScore.minigameHighScores);
            }
            const auto& weekly = element.setWeeklyMinigameLeaderboardHighScoreResponse;
            line("SetWeeklyMinigameLeaderboardHighScoreResponse", weekly.returnCode);
            if (weekly.returnCode == ReturnCodes::OK) {
                user->AssignWeeklyMinigameLeaderboardHighScoresToLocalUserData(
                    weekly.weeklyMinigameLeaderboardHighScores);
                user->AssignWeeklyMinigameLeaderboardDataToLocalUserData(
                    weekly.weeklyMinigameLeaderboardData);
                user->AssignWeeklyMinigameLeaderboardRewardsToLocalUserData(
                    weekly.weeklyMinigameLeaderboardRewards);
            }
            const auto& claim = element.claimWeeklyMinigameLeaderboardRewardResponse;
            line("ClaimWeeklyMinigameLeaderboardRewardResponse", claim.returnCode);
            if (claim.returnCode == ReturnCodes::OK) {
                user->AssignWeeklyMinigameLeaderboardRewardsToLocalUserData(
                    claim.weeklyMinigameLeaderboardRewards);
                user->ResetClaimWeeklyMinigameLeaderboardRewardIdList();
            }
            const auto& powerUps = element.changePowerUpsAmountsListResponse;
            line("ChangePowerUpsAmountsResponse", powerUps.returnCode);
            if (powerUps.returnCode == ReturnCodes::OK) {
                user->AssignPowerUpsToLocalUserData(powerUps.powerUps);
            }
        }
        user->RemoveLevelEndServerSyncItemsWithIdList(answered);
        EndBatch();
        VornActionExtension::SafeInvoke(OnLevelEndServerSyncSuccess);
        OnBatchSucceeded();
    } else {
        EndBatch();
        OnBatchFailed();
        VornActionExtension::SafeInvoke(OnLevelEndServerSyncFail);
        VornActionExtension::SafeInvoke(OnServerSyncFail);
    }
}

void ServerSyncController::OnBatchSucceeded() {
    VornActionExtension::SafeInvoke(OnServerSyncSuccess);
    if (IsServerSyncItemsEmpty()) {
        VornActionExtension::SafeInvoke(OnServerFullSyncSuccess);
    }
}

void ServerSyncController::OnBatchFailed() {
    if (_processServerSyncItemQueueFailCount < 1'000'000) {
        ++_processServerSyncItemQueueFailCount;
    }
    _processServerSyncItemQueueWaitTime =
        CommonUtil::CalculateFibonacciWithAddValue(_processServerSyncItemQueueFailCount, 1);
}

// Clears the batch in flight before the events run, so that a listener may queue or send at once.
void ServerSyncController::EndBatch() {
    _currentGoldTransactionServerSyncItems.clear();
    _currentLevelEndServerSyncItems.clear();
    _isServerSyncItemRequestInProgress = false;
    _batchInFlight = 0;
}

// --- Helpers -------------------------------------------------------------------------------------------

void ServerSyncController::Log(VornLog::VornLogLevels level, const std::string& message,
                               bool supportLog) const {
    _logController.Log(level, message);
    if (supportLog) {
        if (SupportLogController* log = _supportLogController.Get()) {
            log->Log(message, typeid(ServerSyncController), SupportLogType::INFO);
        }
    }
}

int64_t ServerSyncController::ClientUtcSeconds() const {
    if (const TimeController* time = _timeController.Get()) {
        return time->GetClientUTCTimestampInSeconds();
    }
    return 0;
}

} // namespace Assets::Scripts
