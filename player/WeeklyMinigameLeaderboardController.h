#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Scene.h"
#include "player/model/ReturnCodes.h"
#include "player/model/dto/LeaderboardDTOs.h"
#include "player/model/dto/RewardDTOs.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class NetworkController;
class TimeController;
class AccountDataController;
class PopupController;
class PageController;
class WarningController;

// The weekly minigame tournament on the device: how long the week still runs, the end of the week
// (after which the player's new week and prizes are asked for once), the prizes the player is owed
// and has not claimed, and the final board of a finished week. Each time the menu is entered with
// nothing else on screen, the owed prizes are shown one after another in the tournament reward
// popup; claiming one records it locally (the game server credits it with the next game end).
class WeeklyMinigameLeaderboardController : public engine::Component {
public:
    using WeeklyMinigameLeaderboardDTO = Model::DTO::Leaderboard::WeeklyMinigameLeaderboardDTO;
    using WeeklyMinigameLeaderboardRewardDTO = Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO;
    using GetWeeklyMinigameWinningLeaderboardResponseDTO =
        Model::DTO::Leaderboard::GetWeeklyMinigameWinningLeaderboardResponseDTO;
    using Callback = std::function<void(ReturnCodes, const GetWeeklyMinigameWinningLeaderboardResponseDTO*)>;

    static constexpr const char* kMenuSceneName = "MenuScene";
    // The wait between noticing the end of a week and asking for the new one.
    static constexpr double kWeeklyInfoRequestDelaySeconds = 5.0;

    engine::Event<const WeeklyMinigameLeaderboardDTO&> OnGetWeeklyMinigameWinningLeaderboard;
    engine::Event<> OnGetMinigameLeaderboards; // a winning-board fetch answered OK
    engine::Event<> OnFinishWeeklyMinigameLeaderboard;
    engine::Event<> OnAllRewardsClaimed;

    bool IsGetLeaderboardRequestInProgress() const { return _requestsInFlight > 0; }
    bool IsShowWeeklyMinigameLeaderboardRewardPopupAutomaticInProgress() const {
        return _isShowRewardPopupAutomaticInProgress;
    }
    const std::string& LastGetLeaderboardBaseId() const { return _lastGetLeaderboardBaseId; }
    int64_t LastGetLeaderboardTimestamp() const { return _lastGetLeaderboardTimestamp; }

    // The owed prizes whose rewardId is not in the claimed list, in stored order.
    std::vector<WeeklyMinigameLeaderboardRewardDTO> GetClaimableWeeklyMinigameLeaderboardRewards() const;
    int GetClaimableWeeklyMinigameLeaderboardRewardsCount() const;
    int64_t GetClaimableWeeklyMinigameLeaderboardRewardsTotalCrystalAmount() const;

    // The week's end (0 without a week) and the server seconds left until it, never below 0.
    int64_t GetWeeklyMinigameLeaderboardFinishTimestamp() const;
    int64_t GetRemainingTimestampToWeeklyMinigameLeaderboardFinish() const;
    // True once the week has no time left (also without a week). The first such call of an ended
    // week made while signed in and online asks for the new week 5 s later and raises
    // OnFinishWeeklyMinigameLeaderboard; a week with time left arms that again.
    bool IsWeeklyMinigameLeaderboardFinished();

    // Fetches the final board of a finished week; each fetch answers its own caller.
    void GetWeeklyMinigameWinningLeaderboard(std::string gameId, std::string weeklyMinigameLeaderboardBaseId,
                                             Callback callback);
    const WeeklyMinigameLeaderboardDTO*
    GetWeeklyMinigameWinningLeaderboardIfExist(std::string_view gameId) const;
    // Keeps a final board as its game's, replacing the one held.
    void AddToWeeklyMinigameWinningLeaderboardDict(const WeeklyMinigameLeaderboardDTO& board);
    void DeleteWeeklyMinigameWinningLeaderboardIfExist(std::string_view gameId);
    bool IsWeeklyMinigameWinningLeaderboardExist(std::string_view gameId) const;

    // The menu is active, the games tutorial is done, no popup, page or warning is open, and a prize
    // is claimable.
    bool ShouldShowWeeklyMinigameLeaderboardRewardPopupAutomatic() const;
    void ShowWeeklyMinigameLeaderboardRewardPopupAutomatic();
    void ShowWeeklyMinigameLeaderboardRewardPopup(const WeeklyMinigameLeaderboardRewardDTO& reward);

    void InvokeActionAfterGivenTime(double seconds, std::function<void()> action);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using BoardMap = std::map<std::string, WeeklyMinigameLeaderboardDTO, std::less<>>;

    void TakeControllers();
    void OnActiveSceneChanged(const engine::Scene& scene);
    void OnClaimReward(const WeeklyMinigameLeaderboardRewardDTO& reward);
    void OnRewardPopupOpen();
    void OnRewardPopupClose();
    void OnGetWeeklyMinigameWinningLeaderboardRequestFinished(
        const GetWeeklyMinigameWinningLeaderboardResponseDTO& response, const Callback& callback);
    bool IsSignedInAndOnline() const;
    std::string ActiveSceneName() const;

    engine::Handle<UserController> _userController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<AccountDataController> _accountDataController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<PageController> _pageController;
    engine::Handle<WarningController> _warningController;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log,
                                              "WeeklyMinigameLeaderboardController"};
    engine::Subscription _activeSceneChanged;
    engine::Subscription _userAuthFlowCompleted;

    int _requestsInFlight = 0;
    bool _isShowRewardPopupAutomaticInProgress = false;
    bool _isFinishNoticed = false;
    std::string _lastGetLeaderboardBaseId;
    int64_t _lastGetLeaderboardTimestamp = 0;
    BoardMap _winningBoards;
};

} // namespace Assets::Scripts
