#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "player/model/ReturnCodes.h"
#include "player/model/dto/LeaderboardDTOs.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class NetworkController;
class TimeController;

// The minigames' leaderboards as the result screens show them: per game id the boards of the last
// fetch ("current") and the boards the player saw before ("previous"), so that a screen can animate
// rank changes. Every fetched board with rows is kept in the player record; at the next start those
// saved boards become the previous ones. A board without rows is never stored.
//
//   leaderboards.GetMinigameLeaderboards("calvix", [](ReturnCodes code, const auto* answer) { ... });
//
// Each fetch answers its own caller once, with the code and the answer (null unless the code is OK).
// The saved boards are read when the component starts, once the player record is loaded (or when
// it is loaded later).
class LeaderboardController : public engine::Component {
public:
    using AllTimeMinigameLeaderboardDTO = Model::DTO::Leaderboard::AllTimeMinigameLeaderboardDTO;
    using WeeklyMinigameLeaderboardDTO = Model::DTO::Leaderboard::WeeklyMinigameLeaderboardDTO;
    using GetMinigameLeaderboardsResponseDTO = Model::DTO::Leaderboard::GetMinigameLeaderboardsResponseDTO;
    using Callback = std::function<void(ReturnCodes, const GetMinigameLeaderboardsResponseDTO*)>;

    engine::Event<const AllTimeMinigameLeaderboardDTO&> OnGetAllTimeMinigameLeaderboard;
    engine::Event<const WeeklyMinigameLeaderboardDTO&> OnGetWeeklyMinigameLeaderboard;
    engine::Event<> OnGetMinigameLeaderboards; // a fetch answered OK, after the two above

    // True while a fetch is on its way.
    bool IsGetLeaderboardRequestInProgress() const { return _requestsInFlight > 0; }
    // Client UTC seconds when a fetched board was last stored; 0 before.
    int64_t LastGetLeaderboardTimestamp() const { return _lastGetLeaderboardTimestamp; }

    // Fetches both boards of one game.
    void GetMinigameLeaderboards(std::string gameId, Callback callback);

    // A fetched board becomes its game's current board, kept in the player record.
    void AddToAllTimeMinigameLeaderboardDict(const AllTimeMinigameLeaderboardDTO& board);
    void AddToWeeklyMinigameLeaderboardDict(const WeeklyMinigameLeaderboardDTO& board);
    void AddToPreviousAllTimeMinigameLeaderboardDict(const AllTimeMinigameLeaderboardDTO& board);
    bool IsPreviousAllTimeMinigameLeaderboardExist(std::string_view gameId) const;
    const AllTimeMinigameLeaderboardDTO*
    GetPreviousAllTimeMinigameLeaderboardIfExist(std::string_view gameId) const;
    void DeletePreviousAllTimeMinigameLeaderboardIfExist(std::string_view gameId);
    bool IsAllTimeMinigameLeaderboardExist(std::string_view gameId) const;
    const AllTimeMinigameLeaderboardDTO* GetAllTimeMinigameLeaderboardIfExist(std::string_view gameId) const;
    void DeleteAllTimeMinigameLeaderboardIfExist(std::string_view gameId);

    void AddToPreviousWeeklyMinigameLeaderboardDict(const WeeklyMinigameLeaderboardDTO& board);
    bool IsPreviousWeeklyMinigameLeaderboardExist(std::string_view gameId) const;
    const WeeklyMinigameLeaderboardDTO*
    GetPreviousWeeklyMinigameLeaderboardIfExist(std::string_view gameId) const;
    void DeletePreviousWeeklyMinigameLeaderboardIfExist(std::string_view gameId);
    bool IsWeeklyMinigameLeaderboardExist(std::string_view gameId) const;
    const WeeklyMinigameLeaderboardDTO* GetWeeklyMinigameLeaderboardIfExist(std::string_view gameId) const;
    void DeleteWeeklyMinigameLeaderboardIfExist(std::string_view gameId);

    // Runs the action after that many seconds of game time.
    void InvokeActionAfterGivenTime(double seconds, std::function<void()> action);

protected:
    void Start() override;

private:
    template <class Board> using BoardMap = std::map<std::string, Board, std::less<>>;

    void TakeControllers();
    void LoadSavedBoards();
    void OnGetMinigameLeaderboardsRequestFinished(const GetMinigameLeaderboardsResponseDTO& response,
                                                  const Callback& callback);
    int64_t ClientUtcSeconds() const;

    engine::Handle<UserController> _userController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<TimeController> _timeController;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "LeaderboardController"};
    engine::Subscription _userDataLoaded;

    int _requestsInFlight = 0;
    int64_t _lastGetLeaderboardTimestamp = 0;
    BoardMap<AllTimeMinigameLeaderboardDTO> _previousAllTime;
    BoardMap<AllTimeMinigameLeaderboardDTO> _currentAllTime;
    BoardMap<WeeklyMinigameLeaderboardDTO> _previousWeekly;
    BoardMap<WeeklyMinigameLeaderboardDTO> _currentWeekly;
};

} // namespace Assets::Scripts
