/*
 * Carries a reward, the handles to the gameplay UI and the gold bar, and the answer callbacks from
 * whoever opens a reward popup to the popup itself. The opener fills a record and hands it to one
 * of the Show calls, which moves it into the queue under that popup's name. The popup then reads
 * the record when it is arranged and runs one of the callbacks when the player answers.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/Handle.h"
#include "framework/models/RewardModels.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the score and stage reward popups.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

// The records hold only a handle to this type, so a declaration is enough.
class BaseGoldBarUI;
class GoldBarUI;
class GameplayUI;

using VornGames::Common::Scripts::ScoreRewardProgressReward;
using VornGames::Common::Scripts::StageRewardProgressReward;

// Serves two popups: the plain score reward and the one with the sweeping multiplier.
class ScoreRewardPopupArgs : public PopupArgs {
public:
    ScoreRewardPopupArgs(engine::Handle<::Assets::Scripts::GameplayUI> gameplayUI = {},
                         engine::Handle<BaseGoldBarUI> goldBarUI = {},
                         ScoreRewardProgressReward scoreRewardProgressReward = {}, Action onContinue = {},
                         ClaimWithMultiplier onClaimX2 = {}, Action onPopupOpen = {},
                         Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), GameplayUI(gameplayUI),
          GoldBarUI(goldBarUI), ScoreRewardProgressReward(std::move(scoreRewardProgressReward)),
          OnContinue(std::move(onContinue)), OnClaimX2(std::move(onClaimX2)) {}
    // The member has the same name as its type, so the type is written with its full namespace.
    engine::Handle<::Assets::Scripts::GameplayUI> GameplayUI;
    engine::Handle<BaseGoldBarUI> GoldBarUI;
    VornGames::Common::Scripts::ScoreRewardProgressReward ScoreRewardProgressReward;
    Action OnContinue;
    // The sweeping popup passes the multiplier, the whole amount and the extra part: 2.0, 100 and
    // 50 for 50 gold.
    ClaimWithMultiplier OnClaimX2;
};

// Has the same shape as the score record but is a separate type, so a popup that casts to
// ScoreRewardPopupArgs will not accept it.
class StageRewardPopupArgs : public PopupArgs {
public:
    StageRewardPopupArgs(engine::Handle<::Assets::Scripts::GameplayUI> gameplayUI = {},
                         engine::Handle<BaseGoldBarUI> goldBarUI = {},
                         StageRewardProgressReward stageRewardProgressReward = {}, Action onContinue = {},
                         ClaimWithMultiplier onClaimX2 = {}, Action onPopupOpen = {},
                         Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), GameplayUI(gameplayUI),
          GoldBarUI(goldBarUI), StageRewardProgressReward(std::move(stageRewardProgressReward)),
          OnContinue(std::move(onContinue)), OnClaimX2(std::move(onClaimX2)) {}
    engine::Handle<::Assets::Scripts::GameplayUI> GameplayUI;
    engine::Handle<BaseGoldBarUI> GoldBarUI;
    VornGames::Common::Scripts::StageRewardProgressReward StageRewardProgressReward;
    Action OnContinue;
    ClaimWithMultiplier OnClaimX2;
};

// The unnamed flag has no effect on what is queued.
inline void PopupController::ShowScoreRewardPopup(std::shared_ptr<ScoreRewardPopupArgs> args, bool) {
    Queue("ShowScoreRewardPopup", _scoreRewardPopup, std::move(args));
}

// Takes the same record as ShowScoreRewardPopup; only the popup it is queued for differs.
inline void PopupController::ShowScoreRewardPopupGamificationAB(std::shared_ptr<ScoreRewardPopupArgs> args) {
    Queue("ShowScoreRewardPopupGamificationAB", _scoreRewardPopupGamificationAB, std::move(args));
}

inline void PopupController::ShowStageRewardPopup(std::shared_ptr<StageRewardPopupArgs> args) {
    Queue("ShowStageRewardPopup", _stageRewardPopup, std::move(args));
}

} // namespace Assets::Scripts
