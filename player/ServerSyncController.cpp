/*
 * Moves gold transactions and level ends from the player record's two queues to the game server,
 * one batch at a time. New items go to UserController, which owns the queues; once started, a
 * routine waits until sending is possible, copies a batch out of one queue and hands it to the
 * network controller. The answer returns through a callback that carries the batch number and ends
 * in FinishBatch, which applies the server's values and removes the answered items, or lengthens
 * the retry wait. The in-flight flag, the batch number and the copied batch belong together: they
 * are set on sending and cleared by EndBatch, without which the routine would not send again.
 */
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

// Works for both item types because each has an Id. The linear search is cheap here, since a batch
// is requested with a limit of 40 items.
template <class Item> bool Contains(const std::vector<Item>& batch, const std::string& id) {
    return std::any_of(batch.begin(), batch.end(), [&](const Item& item) { return item.Id == id; });
}

} // namespace

// Puts the drain into its idle state: nothing in flight, no failures counted, no retry wait. The
// drain itself is not started here; that takes a call to InitializeServerSync.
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

// The drain routine tests and changes members of this object, so it is stopped before the object
// goes away. An answer still under way is covered separately by the handle that BeginBatch
// captures.
void ServerSyncController::OnDestroy() {
    StopCheckWaitingServerSyncItemQueueCycle();
}

// Copies the registry's handles into the members. Without a registry the members keep what they
// had. Queueing and sending call this again, so a controller registered or replaced later is
// picked up.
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
    // The fresh GUID is what ties an answer to its item later, because FinishBatch compares the
    // answer's requestId with the item's Id. Two items sharing one would be taken for the same
    // debt.
    AddGoldTransactionServerSyncItem(GoldTransactionServerSyncItem(ServerSyncTypes::GoldTransaction,
                                                                   platform::NewGuid(), ClientUtcSeconds(),
                                                                   goldTransactionType, goldAmount));
}

void ServerSyncController::AddGoldTransactionServerSyncItem(GoldTransactionServerSyncItem item) {
    TakeControllers();
    // The queue lives in the user controller, so without one there is nowhere to put the item and
    // the call does nothing.
    if (UserController* user = _userController.Get()) {
        user->AddGoldTransactionServerSyncItem(std::move(item));
    }
}

void ServerSyncController::AddLevelEndServerSyncItem(std::string gameId, int crystalAmount, int score,
                                                     int weeklyScore) {
    TakeControllers();
    UserController* user = _userController.Get();
    // Checked before the item is built, because two of its parts are read from the user's record.
    if (user == nullptr) {
        return;
    }
    // The reward ids are copied here but not cleared. They stay in the record until the server
    // confirms the claim, so several level ends may carry the same ids; the power-up changes are
    // handled differently just below.
    AddLevelEndServerSyncItem(LevelEndServerSyncItem(
        ServerSyncTypes::LevelEnd, platform::NewGuid(), ClientUtcSeconds(), std::move(gameId), crystalAmount,
        score, weeklyScore, user->GetClaimWeeklyMinigameLeaderboardRewardIdList(),
        user->GetPowerUpsChangeAmounts()));
    // Has to follow the queueing: the amounts are read into the item first, and a reset before
    // that would send zeros and lose the changes.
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
    // Stopping first keeps a second call from leaving two drains running side by side.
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
    // The loop has no exit of its own; it ends when the routine is stopped.
    for (;;) {
        co_await engine::WaitUntil([this] { return IsReadyToSend(); });
        // Zero after a success, so a backlog goes out batch after batch without a pause. The flag
        // and the queues can change during this wait, which is why
        // ProcessWaitingServerSyncItemQueue tests both again.
        if (_processServerSyncItemQueueWaitTime > 0.0) {
            co_await engine::WaitForSeconds(_processServerSyncItemQueueWaitTime);
        }
        // A successful send leaves the in-flight flag set, so the next WaitUntil holds the loop
        // until the answer has cleared it.
        ProcessWaitingServerSyncItemQueue();
    }
}

bool ServerSyncController::IsReadyToSend() const {
    // Reads the network, backend and user from the registry on each test rather than from the
    // members, so a controller wired while the drain waits is noticed. The emptiness test at the
    // end still goes by the member handle.
    const ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return false;
    }
    const NetworkController* network = registry->NetworkController.Get();
    const FirebaseController* firebase = registry->FirebaseController.Get();
    const UserController* user = registry->UserController.Get();
    // The order matters for the null tests: each pointer is checked before it is used, and the
    // first failing condition ends the evaluation.
    return network != nullptr && network->IsNetworkConnectionAvailable() && firebase != nullptr &&
           !firebase->Token().empty() && user != nullptr && user->IsUserAuthFlowCompleted() &&
           !_isServerSyncItemRequestInProgress && !IsServerSyncItemsEmpty();
}

// A missing user counts as empty, which keeps the drain waiting instead of trying to send from a
// queue that cannot be reached.
bool ServerSyncController::IsServerSyncItemsEmpty() const {
    const UserController* user = _userController.Get();
    return user == nullptr ||
           (user->GetGoldTransactionServerSyncItems().empty() && user->GetLevelEndServerSyncItems().empty());
}

// Tests the user separately because IsServerSyncItemsEmpty also returns true without one;
// otherwise a missing record would be reported as fully synced.
bool ServerSyncController::IsServerFullySynced() const {
    const NetworkController* network = _networkController.Get();
    const UserController* user = _userController.Get();
    return network != nullptr && network->IsNetworkConnectionAvailable() && user != nullptr &&
           user->IsUserAuthFlowCompleted() && !_isServerSyncItemRequestInProgress && IsServerSyncItemsEmpty();
}

void ServerSyncController::ProcessWaitingServerSyncItemQueue() {
    // The method is public, so it may be called outside the drain while a batch is on its way.
    // Going on would clear the copies that the pending answer is to be matched against.
    if (_isServerSyncItemRequestInProgress) {
        return;
    }
    TakeControllers();
    // RequireNetwork throws when there is no network controller, and by then the in-flight flag is
    // already set. The handler below catches that.
    try {
        _currentGoldTransactionServerSyncItems.clear();
        _currentLevelEndServerSyncItems.clear();
        UserController* user = _userController.Get();
        if (user == nullptr) {
            return;
        }
        // The else-if gives gold precedence. With 50 gold items and 3 level ends, and answers that
        // list every item sent, the batches are 40 gold, 10 gold, then 3 level ends.
        if (!user->GetGoldTransactionServerSyncItems().empty()) {
            _currentGoldTransactionServerSyncItems = user->GetGoldTransactionServerSyncItemsWithCount(
                _processGoldTransactionServerSyncItemQueueMaxCount);
            if (!_currentGoldTransactionServerSyncItems.empty()) {
                // Set before the send, so that an answer delivered during the call can clear it
                // through EndBatch. Set afterwards, it would stay true with no answer left to
                // come.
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
        // Releases the flag after a throw; left set, it would keep IsReadyToSend false and the
        // drain would stand still.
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

template <class Response>
std::function<void(const Response&)>
ServerSyncController::BeginBatch(void (ServerSyncController::*finished)(std::uint64_t, const Response&)) {
    // BeginBatch is evaluated as an argument of the request call, so this write is done before the
    // request is made.
    WriteQueueToDisk();
    // Counting up first makes the first batch number 1, which leaves 0 free to mean that nothing
    // is in flight. After batch 1 has ended the field holds 0, and the next batch gets 2.
    const std::uint64_t batch = _batchInFlight = ++_lastBatch;
    // The answer may come after this component is gone. The callback therefore holds a handle and
    // looks the object up when it runs, instead of capturing a bare pointer.
    engine::Handle<ServerSyncController> self(this);
    return [self, batch, finished](const Response& response) {
        if (ServerSyncController* sync = self.Get()) {
            (sync->*finished)(batch, response);
        }
    };
}

// Turns a missing controller into an exception, so the send methods need no failure result;
// ProcessWaitingServerSyncItemQueue catches it and ends the batch.
NetworkController& ServerSyncController::RequireNetwork() const {
    NetworkController* network = _networkController.Get();
    if (network == nullptr) {
        throw std::runtime_error("there is no network controller");
    }
    return *network;
}

void ServerSyncController::SendGoldTransactionServerSyncItemsRequest(
    const std::vector<GoldTransactionServerSyncItem>& items) {
    // Fetched before BeginBatch runs, so a missing controller throws before a batch number is
    // drawn or the disk is written.
    NetworkController& network = RequireNetwork();
    network.SyncGoldTransactionItemListRequest(
        items, BeginBatch(&ServerSyncController::OnSendGoldTransactionServerSyncItemsRequestFinished));
}

void ServerSyncController::SendLevelEndServerSyncItemsRequest(
    const std::vector<LevelEndServerSyncItem>& items) {
    NetworkController& network = RequireNetwork();
    network.SyncLevelEndItemListRequest(
        items, BeginBatch(&ServerSyncController::OnSendLevelEndServerSyncItemsRequestFinished));
}

// --- Answers -------------------------------------------------------------------------------------------

template <class Item> bool ServerSyncController::IsQueued(const std::string& id) const {
    const UserController* user = _userController.Get();
    if (user == nullptr) {
        // Without a user nothing counts as queued, so FinishBatch ignores the answer and does not
        // reach the code that needs the user.
        return false;
    }
    // The choice is made at compile time, so each instance contains one lookup. Every type other
    // than the gold item takes the level-end branch, which a third item type would have to change.
    if constexpr (std::is_same_v<Item, GoldTransactionServerSyncItem>) {
        return user->GetGoldTransactionServerSyncItemWithId(id) != nullptr;
    } else {
        return user->GetLevelEndServerSyncItemWithId(id) != nullptr;
    }
}

// The frame both answers share: the code line; an answer for another batch, or for a batch none of
// whose items is still queued, changes nothing; on OK each listed item of this batch that is still
// queued gets `apply`, then every listed item of this batch leaves the queue; otherwise the retry
// wait grows and nothing leaves.
template <class Item, class Element, class Apply>
void ServerSyncController::FinishBatch(const char* handlerName, std::uint64_t batch, ReturnCodes code,
                                       const std::vector<Item>& current, const std::vector<Element>& elements,
                                       const Apply& apply,
                                       void (UserController::*remove)(const std::vector<std::string>&),
                                       const engine::Event<>& success, const engine::Event<>& fail) {
    Log(VornLog::VornLogLevels::Warning, fmt::format("{} Code -> {}", handlerName, ToString(code)), true);
    // Does not call EndBatch, because a newer batch may be in flight and must keep its state. A
    // repeated answer to batch 5 finds 0 or a later number here and stops.
    if (batch != _batchInFlight) {
        Log(VornLog::VornLogLevels::Warning,
            fmt::format("{}: an answer for a batch that is no longer in flight is ignored.", handlerName),
            true);
        return;
    }
    // Reached when the queue lost these items while the request was under way. This is still the
    // batch in flight, so it is ended here, while the fail count and the retry wait stay as they
    // are.
    if (std::none_of(current.begin(), current.end(),
                     [&](const Item& item) { return IsQueued<Item>(item.Id); })) {
        Log(VornLog::VornLogLevels::Warning,
            fmt::format("{}: none of the batch's items is queued any more; the answer is ignored.",
                        handlerName),
            true);
        EndBatch();
        return;
    }
    // Judges the answer as a whole. The codes of its parts are judged later, in `apply`, and do
    // not lead here.
    if (code != ReturnCodes::OK) {
        EndBatch();
        OnBatchFailed();
        VornActionExtension::SafeInvoke(fail);
        VornActionExtension::SafeInvoke(OnServerSyncFail);
        return;
    }
    _processServerSyncItemQueueFailCount = 0;
    _processServerSyncItemQueueWaitTime = 0.0;
    // Collects the ids so the queue is changed once, after the loop. With a, b, c sent and a, c, x
    // listed, x is skipped, a and c are applied and removed, and b stays queued for a later batch.
    std::vector<std::string> answered;
    for (const Element& element : elements) {
        // Only the items of this batch leave the queue, whatever else the answer lists.
        if (!Contains(current, element.requestId)) {
            continue;
        }
        answered.push_back(element.requestId);
        // The pushed id is removed either way, but values are applied only for an item that is
        // still queued. This test also proves that the user exists, which `apply` relies on.
        if (IsQueued<Item>(element.requestId)) {
            apply(element);
        }
    }
    if (UserController* user = _userController.Get()) {
        (user->*remove)(answered);
    }
    // `current` refers to the member vector that EndBatch clears, so this must come after the last
    // use of it in the loop above.
    EndBatch();
    VornActionExtension::SafeInvoke(success);
    VornActionExtension::SafeInvoke(OnServerSyncSuccess);
    // Tested after the success listeners have run, so an item queued by one of them holds back the
    // full-sync event until a later batch.
    if (IsServerSyncItemsEmpty()) {
        VornActionExtension::SafeInvoke(OnServerFullSyncSuccess);
    }
}

// "<handler>! <what> Code -> <code>"; true when the code is OK.
bool ServerSyncController::LogSubAnswer(const char* handlerName, const char* what, ReturnCodes code) const {
    Log(VornLog::VornLogLevels::Log, fmt::format("{}! {} Code -> {}", handlerName, what, ToString(code)),
        true);
    return code == ReturnCodes::OK;
}

void ServerSyncController::ApplyGold(const char* handlerName,
                                     const Sync::SyncGoldTransactionResponseDTO& result) {
    if (LogSubAnswer(handlerName, "SyncGoldTransactionResponse", result.returnCode)) {
        Log(VornLog::VornLogLevels::Log,
            fmt::format("{}! SyncGoldTransactionResponse OK Gold amount -> {}", handlerName,
                        result.goldAmount),
            true);
        // Needs a user: callers get here through `apply`, which FinishBatch runs after IsQueued
        // has found the item. The server's amount is set once per OK element, in the order of the
        // answer.
        _userController->SetGold(result.goldAmount);
    }
}

void ServerSyncController::OnSendGoldTransactionServerSyncItemsRequestFinished(
    std::uint64_t batch, const Sync::SyncGoldTransactionItemListResponseDTO& response) {
    constexpr const char* kName = "OnSendGoldTransactionServerSyncItemsRequestFinished";
    FinishBatch(
        kName, batch, response.returnCode, _currentGoldTransactionServerSyncItems,
        response.goldTransactionItemResponseList,
        [&](const Sync::SyncGoldTransactionItemResponseDTO& element) {
            ApplyGold(kName, element.goldTransactionResponse);
        },
        &UserController::RemoveGoldTransactionServerSyncItemsWithIdList, OnGoldTransactionServerSyncSuccess,
        OnGoldTransactionServerSyncFail);
}

void ServerSyncController::OnSendLevelEndServerSyncItemsRequestFinished(
    std::uint64_t batch, const Sync::SyncLevelEndItemListResponseDTO& response) {
    constexpr const char* kName = "OnSendLevelEndServerSyncItemsRequestFinished";
    FinishBatch(
        kName, batch, response.returnCode, _currentLevelEndServerSyncItems, response.levelEndItemResponseList,
        [&](const Sync::SyncLevelEndItemResponseDTO& element) {
            // The dereference rests on the same IsQueued test. Each part below has its own code,
            // and a part that failed is skipped without holding back the others or the item's
            // removal.
            UserController& user = *_userController;
            ApplyGold(kName, element.goldTransactionResponse);
            const auto& highScore = element.setMinigameHighScoreResponse;
            if (LogSubAnswer(kName, "SetMinigameHighScoreResponse", highScore.returnCode)) {
                user.AssignMiniGamesHighScoresToLocalUserData(highScore.minigameHighScores);
            }
            const auto& weekly = element.setWeeklyMinigameLeaderboardHighScoreResponse;
            if (LogSubAnswer(kName, "SetWeeklyMinigameLeaderboardHighScoreResponse", weekly.returnCode)) {
                user.AssignWeeklyMinigameLeaderboardHighScoresToLocalUserData(
                    weekly.weeklyMinigameLeaderboardHighScores);
                user.AssignWeeklyMinigameLeaderboardDataToLocalUserData(weekly.weeklyMinigameLeaderboardData);
                user.AssignWeeklyMinigameLeaderboardRewardsToLocalUserData(
                    weekly.weeklyMinigameLeaderboardRewards);
            }
            const auto& claim = element.claimWeeklyMinigameLeaderboardRewardResponse;
            if (LogSubAnswer(kName, "ClaimWeeklyMinigameLeaderboardRewardResponse", claim.returnCode)) {
                // Follows the weekly part on purpose of order: both write the reward list, so when
                // both are OK the list from the claim answer is the one that stays.
                user.AssignWeeklyMinigameLeaderboardRewardsToLocalUserData(
                    claim.weeklyMinigameLeaderboardRewards);
                // The ids are dropped only once the claim is confirmed. After a failed claim they
                // remain in the record and the next level end carries them again.
                user.ResetClaimWeeklyMinigameLeaderboardRewardIdList();
            }
            const auto& powerUps = element.changePowerUpsAmountsListResponse;
            if (LogSubAnswer(kName, "ChangePowerUpsAmountsResponse", powerUps.returnCode)) {
                user.AssignPowerUpsToLocalUserData(powerUps.powerUps);
            }
        },
        &UserController::RemoveLevelEndServerSyncItemsWithIdList, OnLevelEndServerSyncSuccess,
        OnLevelEndServerSyncFail);
}

void ServerSyncController::OnBatchFailed() {
    // The cap keeps the int from overflowing however long the server keeps failing.
    if (_processServerSyncItemQueueFailCount < 1'000'000) {
        ++_processServerSyncItemQueueFailCount;
    }
    // Derived afresh from the count each time, so setting the count back to 0 after a success is
    // enough to start the series over.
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
    // The support log is an extra copy for lines that ask for it. It gets them as INFO whatever
    // `level` says; the level applies to the local log.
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
    // Without a time controller an item is stamped 0 rather than refused.
    return 0;
}

} // namespace Assets::Scripts
