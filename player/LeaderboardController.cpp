/*
 * Fetches a game's all-time and weekly boards, keeps them per game id and tells listeners about
 * them. Start fills the "previous" maps from the player record, at once or when the record is
 * loaded. A fetch goes out through the network controller; its answer fills the "current" maps,
 * writes them back to the player record, raises the events and calls the caller back last. The
 * previous maps are not touched by a fetch, so old and new boards can be compared until someone
 * deletes or replaces them.
 */
#include "player/LeaderboardController.h"

#include <fmt/format.h>

#include "engine/Routine.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "player/NetworkController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;

namespace {

// The key is the board's own gameId, and a second board for the same game replaces the first.
template <class Map, class Board> void Put(Map& map, const Board& board) {
    map.insert_or_assign(board.gameId, board);
}

// The pointer leads into the map. It stays good while other games are added or erased, since
// std::map does not move its entries; a new board for the same game changes what it points at, and
// erasing that game ends it.
template <class Map> auto Find(const Map& map, std::string_view gameId) -> decltype(&map.begin()->second) {
    auto found = map.find(gameId);
    return found != map.end() ? &found->second : nullptr;
}

// An unknown id is ignored. Erasing through the iterator avoids building a std::string from the
// view just for the key.
template <class Map> void Erase(Map& map, std::string_view gameId) {
    if (auto found = map.find(gameId); found != map.end()) {
        map.erase(found);
    }
}

// Copies the boards in the order of their game ids, the map's own order.
template <class Map> auto Values(const Map& map) {
    std::vector<typename Map::mapped_type> values;
    values.reserve(map.size());
    for (const auto& [gameId, board] : map) {
        values.push_back(board);
    }
    return values;
}

// Both parameters are taken by value because the coroutine outlives the call that starts it; a
// reference to the action could dangle by the end of the wait.
engine::Routine InvokeAfter(double seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    VornActionExtension::SafeInvoke(action);
}

} // namespace

void LeaderboardController::Start() {
    TakeControllers();
    UserController* user = _userController.Get();
    if (user == nullptr) {
        return;
    }
    // A record that is already loaded is read at once; otherwise the event starts the reading. The
    // subscription is dropped at the first event, so a later one does not overwrite the previous
    // boards.
    if (user->IsUserDataLoaded()) {
        LoadSavedBoards();
    } else {
        _userDataLoaded = user->OnUserDataLoaded.Subscribe([this] {
            _userDataLoaded.Reset();
            LoadSavedBoards();
        });
    }
}

// Without a registry the handles keep what they had. Each fetch calls this again, so the handles
// follow the registry after Start too.
void LeaderboardController::TakeControllers() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _networkController = registry->NetworkController;
        _timeController = registry->TimeController;
    }
}

void LeaderboardController::LoadSavedBoards() {
    UserController* user = _userController.Get();
    if (user == nullptr) {
        return;
    }
    for (const AllTimeMinigameLeaderboardDTO& board : user->GetAllTimeMinigameLeaderboardList()) {
        if (!board.leaderboardDataArr.empty()) {
            AddToPreviousAllTimeMinigameLeaderboardDict(board);
        }
    }
    for (const WeeklyMinigameLeaderboardDTO& board : user->GetWeeklyMinigameLeaderboardList()) {
        if (!board.weeklyMinigameLeaderboardDataArr.empty()) {
            AddToPreviousWeeklyMinigameLeaderboardDict(board);
        }
    }
}

// --- Fetch ---------------------------------------------------------------------------------------------

void LeaderboardController::GetMinigameLeaderboards(std::string gameId, Callback callback) {
    TakeControllers();
    NetworkController* network = _networkController.Get();
    // The caller still gets its answer here, before this method returns, and the count of requests
    // stays as it was.
    if (network == nullptr) {
        if (callback) {
            callback(ReturnCodes::NotSent, nullptr);
        }
        return;
    }
    // A count rather than a flag, so that overlapping fetches work: two make it 2, and after the
    // first answer it is 1, still in progress. It is raised before the sending, so even an
    // immediate answer finds it counted.
    ++_requestsInFlight;
    // The answer may come after this component is gone. The handle then gives null, and neither
    // the maps nor the callback are touched.
    engine::Handle<LeaderboardController> self(this);
    network->GetMinigameLeaderboardsRequest(
        std::move(gameId),
        [self, callback = std::move(callback)](const GetMinigameLeaderboardsResponseDTO& answer) {
            if (LeaderboardController* controller = self.Get()) {
                controller->OnGetMinigameLeaderboardsRequestFinished(answer, callback);
            }
        });
}

void LeaderboardController::OnGetMinigameLeaderboardsRequestFinished(
    const GetMinigameLeaderboardsResponseDTO& response, const Callback& callback) {
    _logController.Log(
        VornLog::VornLogLevels::Warning,
        fmt::format("OnGetMinigameLeaderboardsRequestFinished Code -> {}", ToString(response.returnCode)));
    // Lowered before any event or callback runs, so that code called from here sees this fetch as
    // finished and can start the next.
    --_requestsInFlight;
    // A failed fetch leaves boards, timestamp and events alone; only its caller hears of it.
    if (response.returnCode != ReturnCodes::OK) {
        if (callback) {
            callback(response.returnCode, nullptr);
        }
        return;
    }
    // The board is stored before its event is raised, so a listener that asks for the current
    // board gets the new one. An answer without rows leaves the stored board in place.
    if (!response.leaderboard.leaderboardDataArr.empty()) {
        AddToAllTimeMinigameLeaderboardDict(response.leaderboard);
        _lastGetLeaderboardTimestamp = ClientUtcSeconds();
        VornActionExtension::SafeInvoke(OnGetAllTimeMinigameLeaderboard, response.leaderboard);
    }
    if (!response.weeklyMinigameLeaderboard.weeklyMinigameLeaderboardDataArr.empty()) {
        AddToWeeklyMinigameLeaderboardDict(response.weeklyMinigameLeaderboard);
        _lastGetLeaderboardTimestamp = ClientUtcSeconds();
        VornActionExtension::SafeInvoke(OnGetWeeklyMinigameLeaderboard, response.weeklyMinigameLeaderboard);
    }
    // Raised for an OK answer even when both boards came without rows.
    VornActionExtension::SafeInvoke(OnGetMinigameLeaderboards);
    if (callback) {
        // The answer is only lent to the callback, which must copy what it wants to keep.
        callback(ReturnCodes::OK, &response);
    }
}

// --- Caches --------------------------------------------------------------------------------------------

void LeaderboardController::AddToAllTimeMinigameLeaderboardDict(const AllTimeMinigameLeaderboardDTO& board) {
    // The map is changed first, because the player record receives the whole list of current
    // boards: with "a" and "b" stored, a new "b" gives a list of two. Without a user controller
    // the board is kept in memory alone.
    Put(_currentAllTime, board);
    if (UserController* user = _userController.Get()) {
        user->SetAllTimeMinigameLeaderboardList(Values(_currentAllTime));
    }
}

void LeaderboardController::AddToWeeklyMinigameLeaderboardDict(const WeeklyMinigameLeaderboardDTO& board) {
    Put(_currentWeekly, board);
    if (UserController* user = _userController.Get()) {
        user->SetWeeklyMinigameLeaderboardList(Values(_currentWeekly));
    }
}

void LeaderboardController::AddToPreviousAllTimeMinigameLeaderboardDict(
    const AllTimeMinigameLeaderboardDTO& board) {
    // Stays in memory; the player record is not written from here.
    Put(_previousAllTime, board);
}
bool LeaderboardController::IsPreviousAllTimeMinigameLeaderboardExist(std::string_view gameId) const {
    return Find(_previousAllTime, gameId) != nullptr;
}
const LeaderboardController::AllTimeMinigameLeaderboardDTO*
LeaderboardController::GetPreviousAllTimeMinigameLeaderboardIfExist(std::string_view gameId) const {
    return Find(_previousAllTime, gameId);
}
void LeaderboardController::DeletePreviousAllTimeMinigameLeaderboardIfExist(std::string_view gameId) {
    Erase(_previousAllTime, gameId);
}
bool LeaderboardController::IsAllTimeMinigameLeaderboardExist(std::string_view gameId) const {
    return Find(_currentAllTime, gameId) != nullptr;
}
const LeaderboardController::AllTimeMinigameLeaderboardDTO*
LeaderboardController::GetAllTimeMinigameLeaderboardIfExist(std::string_view gameId) const {
    return Find(_currentAllTime, gameId);
}
void LeaderboardController::DeleteAllTimeMinigameLeaderboardIfExist(std::string_view gameId) {
    // Takes the board out of the map alone. The list in the player record is next written when a
    // board is added.
    Erase(_currentAllTime, gameId);
}

void LeaderboardController::AddToPreviousWeeklyMinigameLeaderboardDict(
    const WeeklyMinigameLeaderboardDTO& board) {
    Put(_previousWeekly, board);
}
bool LeaderboardController::IsPreviousWeeklyMinigameLeaderboardExist(std::string_view gameId) const {
    return Find(_previousWeekly, gameId) != nullptr;
}
const LeaderboardController::WeeklyMinigameLeaderboardDTO*
LeaderboardController::GetPreviousWeeklyMinigameLeaderboardIfExist(std::string_view gameId) const {
    return Find(_previousWeekly, gameId);
}
void LeaderboardController::DeletePreviousWeeklyMinigameLeaderboardIfExist(std::string_view gameId) {
    Erase(_previousWeekly, gameId);
}
bool LeaderboardController::IsWeeklyMinigameLeaderboardExist(std::string_view gameId) const {
    return Find(_currentWeekly, gameId) != nullptr;
}
const LeaderboardController::WeeklyMinigameLeaderboardDTO*
LeaderboardController::GetWeeklyMinigameLeaderboardIfExist(std::string_view gameId) const {
    return Find(_currentWeekly, gameId);
}
void LeaderboardController::DeleteWeeklyMinigameLeaderboardIfExist(std::string_view gameId) {
    Erase(_currentWeekly, gameId);
}

void LeaderboardController::InvokeActionAfterGivenTime(double seconds, std::function<void()> action) {
    // The action is moved into the routine, which owns it until it has run.
    StartRoutine(InvokeAfter(seconds, std::move(action)));
}

// Gives 0 without a time controller, the same value the timestamp has before a first fetch.
int64_t LeaderboardController::ClientUtcSeconds() const {
    const TimeController* time = _timeController.Get();
    return time != nullptr ? time->GetClientTimestampInSeconds() : 0;
}

} // namespace Assets::Scripts
