#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "player/model/dto/SyncDTOs.h"
#include "player/model/sync/ServerSyncItems.h"
#include "player/model/sync/ServerSyncTypes.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class TimeController;
class NetworkController;
class FirebaseController;
class SupportLogController;

// What the game owes the game server, and the drain that pays it. Gold spends and game ends become
// items in the player record's two queues (UserController); once the drain is started it waits until
// the network is up, the backend has an ID token and the sign-in flow has completed, then sends the
// newest items in batches of at most 40 and lets the server's answer win over the local values.
//
//   sync.AddGoldTransactionServerSyncItem(CoinTransactionTypes::Consume, price);  // queued and saved
//   sync.InitializeServerSync();                                                  // starts the drain
//
// One batch is on its way at a time; gold batches go first, level ends only while no gold item waits.
// A batch leaves the queue only after an authentic answer with code 200, and then only the items of
// that batch that the answer lists; an answer that fails leaves it queued and the next attempt waits
// 1, 1, 2, 3, 4, 6, 9 ... seconds of game time. An answer for a batch that is no longer in flight, or
// whose items are no longer queued, changes nothing. Before a batch goes out the record is written
// to disk, so an item the server may have seen is never lost by a crash.
class ServerSyncController : public engine::Component {
public:
    static constexpr int kBatchSize = 40;

    engine::Event<> OnGoldTransactionServerSyncSuccess;
    engine::Event<> OnGoldTransactionServerSyncFail;
    engine::Event<> OnLevelEndServerSyncSuccess;
    engine::Event<> OnLevelEndServerSyncFail;
    engine::Event<> OnServerSyncSuccess;
    engine::Event<> OnServerFullSyncSuccess;
    engine::Event<> OnServerSyncFail;

    // A new item (fresh GUID, the client's UTC second now) queued and saved.
    void AddGoldTransactionServerSyncItem(CoinTransactionTypes goldTransactionType, int goldAmount);
    void AddGoldTransactionServerSyncItem(GoldTransactionServerSyncItem goldTransactionServerSyncItem);
    // A game end carrying a copy of the record's claimed-reward ids and its power-up changes; the
    // change list then starts again from zero, so each change travels with exactly one item.
    void AddLevelEndServerSyncItem(std::string gameId, int crystalAmount, int score, int weeklyScore);
    void AddLevelEndServerSyncItem(LevelEndServerSyncItem levelEndServerSyncItem);

    void InitializeServerSync() { StartCheckWaitingServerSyncItemQueueCycle(); }
    void StartCheckWaitingServerSyncItemQueueCycle();
    void StopCheckWaitingServerSyncItemQueueCycle();
    bool IsDrainRunning() const { return _drainRoutine.IsRunning(); }

    bool IsServerSyncItemsEmpty() const;
    bool IsServerFullySynced() const;
    bool IsServerSyncItemRequestInProgress() const { return _isServerSyncItemRequestInProgress; }
    int GetProcessServerSyncItemQueueFailCount() const { return _processServerSyncItemQueueFailCount; }
    double GetProcessServerSyncItemQueueWaitTime() const { return _processServerSyncItemQueueWaitTime; }

    // Sends one batch unless one is on its way.
    void ProcessWaitingServerSyncItemQueue();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TakeControllers();
    bool IsReadyToSend() const;
    void SendGoldTransactionServerSyncItemsRequest(const std::vector<GoldTransactionServerSyncItem>& items);
    void SendLevelEndServerSyncItemsRequest(const std::vector<LevelEndServerSyncItem>& items);
    void OnSendGoldTransactionServerSyncItemsRequestFinished(
        std::uint64_t batch, const Model::DTO::Sync::SyncGoldTransactionItemListResponseDTO& response);
    void OnSendLevelEndServerSyncItemsRequestFinished(
        std::uint64_t batch, const Model::DTO::Sync::SyncLevelEndItemListResponseDTO& response);
    template <class Response>
    std::function<void(const Response&)> BeginBatch(void (ServerSyncController::*finished)(std::uint64_t,
                                                                                           const Response&));
    NetworkController& RequireNetwork() const;
    template <class Item> bool IsQueued(const std::string& id) const;
    template <class Item, class Element, class Apply>
    void FinishBatch(const char* handlerName, std::uint64_t batch, ReturnCodes code,
                     const std::vector<Item>& current, const std::vector<Element>& elements,
                     const Apply& apply, void (UserController::*remove)(const std::vector<std::string>&),
                     const engine::Event<>& success, const engine::Event<>& fail);
    bool LogSubAnswer(const char* handlerName, const char* what, ReturnCodes code) const;
    void ApplyGold(const char* handlerName, const Model::DTO::Sync::SyncGoldTransactionResponseDTO& result);
    void OnBatchFailed();
    void EndBatch();
    void WriteQueueToDisk();
    void Log(VornLog::VornLogLevels level, const std::string& message, bool supportLog) const;
    int64_t ClientUtcSeconds() const;

    engine::Routine CheckWaitingServerSyncItemQueueCycle();

    engine::Handle<UserController> _userController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<FirebaseController> _firebaseController;
    engine::Handle<SupportLogController> _supportLogController;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "ServerSyncController"};

    bool _isServerSyncItemRequestInProgress = false;
    int _processServerSyncItemQueueFailCount = 0;
    double _processServerSyncItemQueueWaitTime = 0.0;
    engine::RoutineHandle _drainRoutine;
    std::vector<GoldTransactionServerSyncItem> _currentGoldTransactionServerSyncItems;
    std::vector<LevelEndServerSyncItem> _currentLevelEndServerSyncItems;
    const int _processGoldTransactionServerSyncItemQueueMaxCount = kBatchSize;
    const int _processLevelEndServerSyncItemQueueMaxCount = kBatchSize;
    // Numbers the batches, so that an answer can be matched to the batch in flight.
    std::uint64_t _lastBatch = 0;
    std::uint64_t _batchInFlight = 0;
};

} // namespace Assets::Scripts
