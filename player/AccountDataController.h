#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "player/model/ReturnCodes.h"
#include "player/model/dto/LeaderboardDTOs.h"
#include "player/model/dto/MinigameDTOs.h"
#include "player/model/dto/RewardDTOs.h"
#include "player/model/dto/UserDTOs.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class NetworkController;
class AnalyticsController;
class SupportLogController;

// The account's server-side values: nickname, high score, the weekly tournament and its rewards. Each
// call answers (code, record) with the record only on OK, after copying the server's values into the
// player record; each request keeps its own callback until InitializeVariables forgets them.
class AccountDataController : public engine::Component {
public:
    template <class T> using Callback = std::function<void(ReturnCodes, const T*)>;

    // On OK the player takes the name the server stored, which may differ from the one sent.
    void SetNickname(std::string nickname, Callback<Model::DTO::User::SetNicknameResponseDTO> callback);
    void SetMiniGameHighScore(std::string gameId, int score,
                              Callback<Model::DTO::Minigame::SetMinigameHighScoreResponseDTO> callback);
    // On OK the week's best score, the week and the owed rewards are replaced by the server's.
    void GetWeeklyMinigameLeaderboardInfo(
        Callback<Model::DTO::Leaderboard::GetWeeklyMinigameLeaderboardInfoResponseDTO> callback);
    // On OK the owed rewards are replaced by those the server still owes.
    void ClaimWeeklyMinigameLeaderboardReward(
        std::vector<std::string> rewardIds,
        Callback<Model::DTO::Reward::ClaimWeeklyMinigameLeaderboardRewardResponseDTO> callback);

    // Forgets the callbacks of the requests still out: their answers still reach the player record, but
    // call nobody back. A request made afterwards is called back as usual.
    void InitializeVariables() { ++_callbackGeneration; }

protected:
    void Awake() override;

private:
    // Logs the code, applies an OK answer and calls back.
    template <class T>
    void Finish(const char* logText, const T& answer, const Callback<T>& callback,
                const std::function<void(const T&)>& apply);
    // The answer of a request that could not be made (no network controller).
    template <class T> static T Unanswered();

    engine::Handle<UserController> _userController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<AnalyticsController> _analyticsController;
    engine::Handle<SupportLogController> _supportLogController;
    int _callbackGeneration = 0; // a request's callback runs only while this is what it was when sent
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "AccountDataController"};
};

} // namespace Assets::Scripts
