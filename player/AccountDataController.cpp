/*
 * Sends account requests to the server and copies successful answers into the local player record.
 * Each request method builds a closure holding the caller's callback, a life token and the current
 * callback generation, then hands it to the network controller; without one, the closure runs at
 * once with an InvalidResponse answer. While the component lives, the closure ends in Finish,
 * which logs, applies an OK answer and calls back. Awake has to run first, since it fetches the
 * controllers and advances the generation.
 */
#include "player/AccountDataController.h"

#include "framework/registry/ControllerManager.h"
#include "player/NetworkController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/AnalyticsController.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornLog::VornLogLevels;
namespace DTO = Model::DTO;

void AccountDataController::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _networkController = registry->NetworkController;
        _analyticsController = registry->AnalyticsController;
        _supportLogController = registry->SupportLogController;
    }
    // Advances the generation, so a request sent before Awake and answered after it still updates
    // the record but no longer calls back.
    InitializeVariables();
}

// Builds a default answer marked InvalidResponse, so a request that was never sent takes the same
// path through Finish as a refused one, log line included.
template <class T> T AccountDataController::Unanswered() {
    T none;
    none.returnCode = ReturnCodes::InvalidResponse;
    return none;
}

template <class T>
void AccountDataController::Finish(const char* logText, const T& answer, const Callback<T>& callback,
                                   const std::function<void(const T&)>& apply) {
    _logController.Log(VornLogLevels::Warning, std::string(logText) + ToString(answer.returnCode));
    if (answer.returnCode == ReturnCodes::OK) {
        // The record is updated before the callback runs, so a caller that reads the player inside
        // its callback sees the server's values. The pointer passed on refers to the answer
        // itself, so a receiver that needs the data later has to copy it.
        apply(answer);
        VornActionExtension::SafeInvoke(callback, ReturnCodes::OK, &answer);
    } else {
        // A typed null, so SafeInvoke gets the same argument type as in the OK case.
        const T* none = nullptr;
        VornActionExtension::SafeInvoke(callback, answer.returnCode, none);
    }
}

void AccountDataController::SetNickname(std::string nickname,
                                        Callback<DTO::User::SetNicknameResponseDTO> callback) {
    // The generation is copied when the request is made. If it is 1 then and InitializeVariables
    // raises it to 2 before the answer arrives, the comparison below fails and Finish gets an
    // empty callback, while the new name and the analytics event still go through.
    auto finish = [this, life = LifeToken(), callback = std::move(callback),
                   generation = _callbackGeneration](const DTO::User::SetNicknameResponseDTO& a) {
        // Tested before any member is touched, because the captured this pointer may outlive the
        // component.
        if (life.expired()) {
            return;
        }
        Finish<DTO::User::SetNicknameResponseDTO>(
            "OnSetNicknameRequestFinished Code -> ", a,
            generation == _callbackGeneration ? callback : nullptr, [this](const auto& ok) {
                UserController* user = _userController.Get();
                // Leaves only the apply step: Finish still reports OK to the caller although no
                // record was changed.
                if (user == nullptr) {
                    return;
                }
                // Taken before the rename, because the analytics event needs both names.
                const std::string oldName = user->GetNickname();
                user->SetNickname(ok.nickname);
                if (AnalyticsController* analytics = _analyticsController.Get()) {
                    analytics->SendChangeNicknameEvent(oldName, ok.nickname);
                }
            });
    };
    if (NetworkController* network = _networkController.Get()) {
        network->SetNicknameRequest(std::move(nickname), std::move(finish));
    } else {
        // Runs the callback inside this call, before SetNickname returns, so callers must be ready
        // for an immediate answer as well as a later one.
        finish(Unanswered<DTO::User::SetNicknameResponseDTO>());
    }
}

void AccountDataController::SetMiniGameHighScore(
    std::string gameId, int score, Callback<DTO::Minigame::SetMinigameHighScoreResponseDTO> callback) {
    auto finish = [this, life = LifeToken(), callback = std::move(callback),
                   generation =
                       _callbackGeneration](const DTO::Minigame::SetMinigameHighScoreResponseDTO& a) {
        if (life.expired()) {
            return;
        }
        Finish<DTO::Minigame::SetMinigameHighScoreResponseDTO>(
            "OnSetMiniGameHighScoreRequestFinished Code -> ", a,
            generation == _callbackGeneration ? callback : nullptr, [this](const auto& ok) {
                // The handle is resolved when the answer arrives, not when the request is sent, so
                // the scores go to the user controller registered in the handle at that moment, or
                // nowhere if it is gone.
                if (UserController* user = _userController.Get()) {
                    user->AssignMiniGamesHighScoresToLocalUserData(ok.minigameHighScores);
                }
            });
    };
    if (NetworkController* network = _networkController.Get()) {
        network->SetMinigameHighScoreRequest(std::move(gameId), score, std::move(finish));
    } else {
        finish(Unanswered<DTO::Minigame::SetMinigameHighScoreResponseDTO>());
    }
}

void AccountDataController::GetWeeklyMinigameLeaderboardInfo(
    Callback<DTO::Leaderboard::GetWeeklyMinigameLeaderboardInfoResponseDTO> callback) {
    using Answer = DTO::Leaderboard::GetWeeklyMinigameLeaderboardInfoResponseDTO;
    auto finish = [this, life = LifeToken(), callback = std::move(callback),
                   generation = _callbackGeneration](const Answer& a) {
        if (life.expired()) {
            return;
        }
        Finish<Answer>("OnGetWeeklyMinigameLeaderboardInfoRequestFinished Code -> ", a,
                       generation == _callbackGeneration ? callback : nullptr, [this](const Answer& ok) {
                           // Scores, week data and rewards are all assigned before the callback
                           // runs, so the caller does not see a mix of old and new parts.
                           if (UserController* user = _userController.Get()) {
                               user->AssignWeeklyMinigameLeaderboardHighScoresToLocalUserData(
                                   ok.weeklyMinigameLeaderboardHighScores);
                               user->AssignWeeklyMinigameLeaderboardDataToLocalUserData(
                                   ok.weeklyMinigameLeaderboardData);
                               user->AssignWeeklyMinigameLeaderboardRewardsToLocalUserData(
                                   ok.weeklyMinigameLeaderboardRewards);
                           }
                       });
    };
    if (NetworkController* network = _networkController.Get()) {
        network->GetWeeklyMinigameLeaderboardInfoRequest(std::move(finish));
    } else {
        finish(Unanswered<Answer>());
    }
}

void AccountDataController::ClaimWeeklyMinigameLeaderboardReward(
    std::vector<std::string> rewardIds,
    Callback<DTO::Reward::ClaimWeeklyMinigameLeaderboardRewardResponseDTO> callback) {
    using Answer = DTO::Reward::ClaimWeeklyMinigameLeaderboardRewardResponseDTO;
    auto finish = [this, life = LifeToken(), callback = std::move(callback),
                   generation = _callbackGeneration](const Answer& a) {
        if (life.expired()) {
            return;
        }
        Finish<Answer>("OnClaimWeeklyMinigameLeaderboardRewardRequestFinished Code -> ", a,
                       generation == _callbackGeneration ? callback : nullptr, [this](const Answer& ok) {
                           if (UserController* user = _userController.Get()) {
                               // The list comes from the answer rather than from the ids that were
                               // sent, so nothing is removed locally on the assumption that a
                               // claim succeeded.
                               user->AssignWeeklyMinigameLeaderboardRewardsToLocalUserData(
                                   ok.weeklyMinigameLeaderboardRewards);
                           }
                       });
    };
    if (NetworkController* network = _networkController.Get()) {
        network->ClaimWeeklyMinigameLeaderboardRewardRequest(std::move(rewardIds), std::move(finish));
    } else {
        finish(Unanswered<Answer>());
    }
}

} // namespace Assets::Scripts
