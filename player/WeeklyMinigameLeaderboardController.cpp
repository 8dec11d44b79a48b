/*
 * Follows the weekly tournament on the device, from noticing that a week has ended to getting its
 * prizes claimed. Entering the menu, directly or after waiting for sign-in, runs one check; if it
 * passes, the first claimable prize opens in a popup, and closing that popup runs the check again,
 * so prizes follow one another without a loop. Prizes and claims live in UserController, while
 * this class holds only final boards, one per game, and the state of running fetches. Other
 * controllers are reached through handles that are taken again on each menu entry and tested for
 * null before use. The end of the week is noticed only when IsWeeklyMinigameLeaderboardFinished is
 * called, since no timer runs here.
 */
#include "player/WeeklyMinigameLeaderboardController.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/WarningController.h"
#include "player/AccountDataController.h"
#include "player/NetworkController.h"
#include "player/UserController.h"
#include "player/WeeklyTournamentRewardArgs.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;

namespace {

// Both parameters are taken by value on purpose: the coroutine outlives the call that starts it,
// and a reference to the caller's action would dangle after the wait.
engine::Routine InvokeAfter(double seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    VornActionExtension::SafeInvoke(action);
}

} // namespace

void WeeklyMinigameLeaderboardController::Awake() {
    // The handler holds a plain `this`, so the subscription is kept in a member and dropped in
    // OnDestroy.
    _activeSceneChanged = GetRuntime().Scenes().ActiveSceneChanged.Subscribe(
        [this](engine::Scene, engine::Scene next) { OnActiveSceneChanged(next); });
}

void WeeklyMinigameLeaderboardController::Start() {
    TakeControllers();
}

void WeeklyMinigameLeaderboardController::OnDestroy() {
    _activeSceneChanged.Reset();
    _userAuthFlowCompleted.Reset();
}

void WeeklyMinigameLeaderboardController::TakeControllers() {
    // Without a registry the handles stay as they were, which is why every user of them tests for
    // null.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _networkController = registry->NetworkController;
        _timeController = registry->TimeController;
        _accountDataController = registry->AccountDataController;
        _popupController = registry->PopupController;
        _pageController = registry->PageController;
        _warningController = registry->WarningController;
    }
}

// --- Entering the menu ---------------------------------------------------------------------------------

void WeeklyMinigameLeaderboardController::OnActiveSceneChanged(const engine::Scene& scene) {
    // Leaving the menu also gives up waiting for sign-in, so a sign-in that completes in another
    // scene opens no popup there.
    if (scene.name != kMenuSceneName) {
        _userAuthFlowCompleted.Reset();
        return;
    }
    TakeControllers();
    UserController* user = _userController.Get();
    // A missing user is not waited for: it falls through to the check below, which then answers
    // false.
    if (user != nullptr && !user->IsUserAuthFlowCompleted()) {
        _userAuthFlowCompleted = user->OnUserAuthFlowCompleted.Subscribe([this] {
            _userAuthFlowCompleted.Reset();
            // The conditions are tested now and not when the menu was entered, because a popup or
            // page may have opened while sign-in was running.
            if (ShouldShowWeeklyMinigameLeaderboardRewardPopupAutomatic()) {
                ShowWeeklyMinigameLeaderboardRewardPopupAutomatic();
            }
        });
        return;
    }
    if (ShouldShowWeeklyMinigameLeaderboardRewardPopupAutomatic()) {
        ShowWeeklyMinigameLeaderboardRewardPopupAutomatic();
    }
}

bool WeeklyMinigameLeaderboardController::ShouldShowWeeklyMinigameLeaderboardRewardPopupAutomatic() const {
    const UserController* user = _userController.Get();
    const PopupController* popups = _popupController.Get();
    const PageController* pages = _pageController.Get();
    const WarningController* warnings = _warningController.Get();
    // The prize count comes last because it copies the prize list; the cheaper tests before it
    // usually settle the answer.
    return ActiveSceneName() == kMenuSceneName && user != nullptr && user->GetIsGamesTutorialCompleted() &&
           popups != nullptr && !popups->IsPopupActive() && pages != nullptr && !pages->IsPageActive() &&
           warnings != nullptr && !warnings->IsWarningActive() &&
           GetClaimableWeeklyMinigameLeaderboardRewardsCount() > 0;
}

void WeeklyMinigameLeaderboardController::ShowWeeklyMinigameLeaderboardRewardPopupAutomatic() {
    const std::vector<WeeklyMinigameLeaderboardRewardDTO> claimable =
        GetClaimableWeeklyMinigameLeaderboardRewards();
    // The method is public and can be called without the check, so an empty list has to be handled
    // here too.
    if (claimable.empty()) {
        return;
    }
    const WeeklyMinigameLeaderboardRewardDTO& reward = claimable.front();
    const WeeklyMinigameLeaderboardDTO* stored = GetWeeklyMinigameWinningLeaderboardIfExist(reward.gameId);
    // Boards are kept per game, not per week, so one found for this game may belong to another
    // week. With "w1" stored and a prize of "w2", the old board is deleted at once, so it can't be
    // taken for the prize's week while the new one is fetched.
    if (stored == nullptr || stored->leaderboardBaseId != reward.leaderboardBaseId) {
        DeleteWeeklyMinigameWinningLeaderboardIfExist(reward.gameId);
        // The lambda captures nothing and gets its values as parameters. Parameters are copied
        // into the coroutine's frame, whereas captures would live in the temporary lambda, which
        // is gone by the time the wait ends.
        StartRoutine([](WeeklyMinigameLeaderboardController* self, std::string gameId,
                        std::string weekId) -> engine::Routine {
            co_await engine::WaitUntil([self] { return self->IsSignedInAndOnline(); });
            self->GetWeeklyMinigameWinningLeaderboard(std::move(gameId), std::move(weekId), {});
        }(this, reward.gameId, reward.leaderboardBaseId));
    }
    // The popup doesn't wait for the board. The fetch has no callback, so its result shows up
    // through the stored board and the events.
    ShowWeeklyMinigameLeaderboardRewardPopup(reward);
}

void WeeklyMinigameLeaderboardController::ShowWeeklyMinigameLeaderboardRewardPopup(
    const WeeklyMinigameLeaderboardRewardDTO& reward) {
    PopupController* popups = _popupController.Get();
    if (popups == nullptr) {
        return;
    }
    // The popup's callbacks may run much later, so they hold a handle and do nothing when it no
    // longer yields the controller.
    engine::Handle<WeeklyMinigameLeaderboardController> self(this);
    popups->ShowWeeklyMinigameTournamentRewardPopup(std::make_shared<WeeklyMinigameTournamentRewardPopupArgs>(
        reward,
        [self](const WeeklyMinigameLeaderboardRewardDTO& claimed) {
            if (auto* controller = self.Get()) {
                controller->OnClaimReward(claimed);
            }
        },
        [self] {
            if (auto* controller = self.Get()) {
                controller->OnRewardPopupOpen();
            }
        },
        [self] {
            if (auto* controller = self.Get()) {
                controller->OnRewardPopupClose();
            }
        }));
}

void WeeklyMinigameLeaderboardController::OnClaimReward(const WeeklyMinigameLeaderboardRewardDTO& reward) {
    if (UserController* user = _userController.Get()) {
        // Removing the prize is not enough on its own: should the prize list contain the same
        // rewardId again, the recorded id still keeps it from being claimable.
        user->RemoveRewardFromWeeklyMinigameLeaderboardRewards(reward);
        user->AddClaimWeeklyMinigameLeaderboardRewardId(reward.rewardId);
    }
}

void WeeklyMinigameLeaderboardController::OnRewardPopupOpen() {
    // Stays true from one popup to the next and is cleared only when the chain ends.
    _isShowRewardPopupAutomaticInProgress = true;
}

void WeeklyMinigameLeaderboardController::OnRewardPopupClose() {
    // The next prize must pass the full check again. An open page or warning therefore ends the
    // chain as well, even with prizes still owed; they come up at the next menu entry.
    if (ShouldShowWeeklyMinigameLeaderboardRewardPopupAutomatic()) {
        ShowWeeklyMinigameLeaderboardRewardPopupAutomatic();
        return;
    }
    _isShowRewardPopupAutomaticInProgress = false;
    VornActionExtension::SafeInvoke(OnAllRewardsClaimed);
}

// --- Prizes --------------------------------------------------------------------------------------------

std::vector<WeeklyMinigameLeaderboardController::WeeklyMinigameLeaderboardRewardDTO>
WeeklyMinigameLeaderboardController::GetClaimableWeeklyMinigameLeaderboardRewards() const {
    std::vector<WeeklyMinigameLeaderboardRewardDTO> claimable;
    UserController* user = _userController.Get();
    if (user == nullptr) {
        return claimable;
    }
    // Matches by rewardId alone. With prizes r1, r2, r3 and r2 claimed, the result is r1, r3. The
    // result holds copies, so a caller may change the user's lists while working through it.
    const std::vector<std::string>& claimed = user->GetClaimWeeklyMinigameLeaderboardRewardIdList();
    for (const WeeklyMinigameLeaderboardRewardDTO& reward : user->GetWeeklyMinigameLeaderboardRewards()) {
        if (std::find(claimed.begin(), claimed.end(), reward.rewardId) == claimed.end()) {
            claimable.push_back(reward);
        }
    }
    return claimable;
}

int WeeklyMinigameLeaderboardController::GetClaimableWeeklyMinigameLeaderboardRewardsCount() const {
    return static_cast<int>(GetClaimableWeeklyMinigameLeaderboardRewards().size());
}

int64_t
WeeklyMinigameLeaderboardController::GetClaimableWeeklyMinigameLeaderboardRewardsTotalCrystalAmount() const {
    // Summed in 64 bits; claimable prizes of 100 and 250 coins give 350, and no prizes give 0.
    int64_t total = 0;
    for (const WeeklyMinigameLeaderboardRewardDTO& reward : GetClaimableWeeklyMinigameLeaderboardRewards()) {
        total += reward.reward.coinAmount;
    }
    return total;
}

// --- The week ------------------------------------------------------------------------------------------

int64_t WeeklyMinigameLeaderboardController::GetWeeklyMinigameLeaderboardFinishTimestamp() const {
    UserController* user = _userController.Get();
    return user != nullptr ? user->GetWeeklyMinigameLeaderboardData().endTimestamp : 0;
}

int64_t WeeklyMinigameLeaderboardController::GetRemainingTimestampToWeeklyMinigameLeaderboardFinish() const {
    const TimeController* time = _timeController.Get();
    const int64_t end = GetWeeklyMinigameLeaderboardFinishTimestamp();
    // The 0 returned here looks the same as a week that has run out, so
    // IsWeeklyMinigameLeaderboardFinished answers true when the user or the time controller is
    // missing.
    if (end == 0 || time == nullptr) {
        return 0;
    }
    // With an end of 1000, server time 940 gives 60, and 1005 gives 0 instead of -5.
    return std::max<int64_t>(0, end - time->GetServerUTCTimestampInSeconds());
}

bool WeeklyMinigameLeaderboardController::IsWeeklyMinigameLeaderboardFinished() {
    if (GetRemainingTimestampToWeeklyMinigameLeaderboardFinish() >= 1) {
        _isFinishNoticed = false;
        return false;
    }
    // While offline or signed out the end is still reported, but the flag stays clear, so a later
    // call can do the one-time work.
    if (!_isFinishNoticed && IsSignedInAndOnline()) {
        // Set before the event is raised, so a listener that calls this method again doesn't start
        // a second request.
        _isFinishNoticed = true;
        // The delayed action needs only the account controller, so it carries that handle and not
        // `this`.
        engine::Handle<AccountDataController> accountData = _accountDataController;
        InvokeActionAfterGivenTime(kWeeklyInfoRequestDelaySeconds, [accountData] {
            if (AccountDataController* account = accountData.Get()) {
                account->GetWeeklyMinigameLeaderboardInfo({});
            }
        });
        // Raised right away, ahead of the delayed request, so listeners still find the ended
        // week's data.
        VornActionExtension::SafeInvoke(OnFinishWeeklyMinigameLeaderboard);
    }
    return true;
}

bool WeeklyMinigameLeaderboardController::IsSignedInAndOnline() const {
    const NetworkController* network = _networkController.Get();
    const UserController* user = _userController.Get();
    return network != nullptr && network->IsNetworkConnectionAvailable() && user != nullptr &&
           user->IsUserAuthFlowCompleted();
}

// --- Winning board -------------------------------------------------------------------------------------

void WeeklyMinigameLeaderboardController::GetWeeklyMinigameWinningLeaderboard(
    std::string gameId, std::string weeklyMinigameLeaderboardBaseId, Callback callback) {
    NetworkController* network = _networkController.Get();
    if (network == nullptr) {
        // The caller gets its answer before this method returns, and the counter is untouched
        // because nothing was sent.
        if (callback) {
            callback(ReturnCodes::NotSent, nullptr);
        }
        return;
    }
    // A counter, not a flag, because fetches can overlap: with two running, the first answer
    // leaves 1 and the state stays "in progress". It is raised before the request so that even an
    // immediate answer finds it counted.
    ++_requestsInFlight;
    engine::Handle<WeeklyMinigameLeaderboardController> self(this);
    network->GetWeeklyMinigameWinningLeaderboardRequest(
        std::move(gameId), std::move(weeklyMinigameLeaderboardBaseId),
        [self, callback = std::move(callback)](const GetWeeklyMinigameWinningLeaderboardResponseDTO& answer) {
            if (auto* controller = self.Get()) {
                controller->OnGetWeeklyMinigameWinningLeaderboardRequestFinished(answer, callback);
            }
        });
}

void WeeklyMinigameLeaderboardController::OnGetWeeklyMinigameWinningLeaderboardRequestFinished(
    const GetWeeklyMinigameWinningLeaderboardResponseDTO& response, const Callback& callback) {
    _logController.Log(VornLog::VornLogLevels::Warning,
                       fmt::format("OnGetWeeklyMinigameWinningLeaderboardRequestFinished Code -> {}",
                                   ToString(response.returnCode)));
    // Lowered before any callback or event, so listeners no longer see this fetch as running.
    --_requestsInFlight;
    // A failed fetch leaves the stored board as it is and raises no event; only the caller's
    // callback hears of it.
    if (response.returnCode != ReturnCodes::OK) {
        if (callback) {
            callback(response.returnCode, nullptr);
        }
        return;
    }
    const WeeklyMinigameLeaderboardDTO& board = response.weeklyMinigameLeaderboard;
    // An OK answer without rows is still a success for the caller, but it neither replaces a
    // stored board nor counts as the last fetch.
    if (!board.weeklyMinigameLeaderboardDataArr.empty()) {
        // Stored before the event below, so listeners can already look the board up by game.
        AddToWeeklyMinigameWinningLeaderboardDict(board);
        _lastGetLeaderboardBaseId = board.leaderboardBaseId;
        const TimeController* time = _timeController.Get();
        _lastGetLeaderboardTimestamp = time != nullptr ? time->GetClientTimestampInSeconds() : 0;
        VornActionExtension::SafeInvoke(OnGetWeeklyMinigameWinningLeaderboard, board);
    }
    VornActionExtension::SafeInvoke(OnGetMinigameLeaderboards);
    if (callback) {
        // The pointer refers to the answer being handled and is good only during the call; copy
        // what must be kept.
        callback(ReturnCodes::OK, &response);
    }
}

const WeeklyMinigameLeaderboardController::WeeklyMinigameLeaderboardDTO*
WeeklyMinigameLeaderboardController::GetWeeklyMinigameWinningLeaderboardIfExist(
    std::string_view gameId) const {
    // The map's std::less<> lets it search by string_view without building a string. The returned
    // pointer stays valid until this game's entry is erased, but a newer board overwrites what it
    // points to.
    auto found = _winningBoards.find(gameId);
    return found != _winningBoards.end() ? &found->second : nullptr;
}

void WeeklyMinigameLeaderboardController::AddToWeeklyMinigameWinningLeaderboardDict(
    const WeeklyMinigameLeaderboardDTO& board) {
    // A plain insert would keep the old board when the game already has one.
    _winningBoards.insert_or_assign(board.gameId, board);
}

void WeeklyMinigameLeaderboardController::DeleteWeeklyMinigameWinningLeaderboardIfExist(
    std::string_view gameId) {
    // Erasing goes through the iterator because std::map accepts a string_view key for erase only
    // from C++23. An unknown game is simply ignored.
    if (auto found = _winningBoards.find(gameId); found != _winningBoards.end()) {
        _winningBoards.erase(found);
    }
}

bool WeeklyMinigameLeaderboardController::IsWeeklyMinigameWinningLeaderboardExist(
    std::string_view gameId) const {
    // Answers for the game only; to know which week the board belongs to, compare its
    // leaderboardBaseId.
    return GetWeeklyMinigameWinningLeaderboardIfExist(gameId) != nullptr;
}

void WeeklyMinigameLeaderboardController::InvokeActionAfterGivenTime(double seconds,
                                                                     std::function<void()> action) {
    StartRoutine(InvokeAfter(seconds, std::move(action)));
}

std::string WeeklyMinigameLeaderboardController::ActiveSceneName() const {
    // The cast only gives this const method access to the runtime; nothing but the scene name is
    // read.
    return const_cast<WeeklyMinigameLeaderboardController*>(this)
        ->GetRuntime()
        .Scenes()
        .GetActiveScene()
        .name;
}

} // namespace Assets::Scripts
