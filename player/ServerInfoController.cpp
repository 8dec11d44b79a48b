/*
 * Fetches the server info once, retrying until an answer with code OK arrives.
 * InitializeServerInfo starts a routine that waits for readiness, then for the back-off, and sends
 * the request; the answer either ends the cycle or lengthens the back-off and starts the routine
 * again. The received and in-progress flags steer this loop, so a retry cannot send while a
 * request is still open.
 */
#include "player/ServerInfoController.h"

#include "framework/registry/ControllerManager.h"
#include "framework/utils/CommonUtil.h"
#include "player/FirebaseController.h"
#include "player/NetworkController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornGames::Common::Scripts::CommonUtil;
using VornLog::VornLogLevels;

void ServerInfoController::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _networkController = registry->NetworkController;
        _firebaseController = registry->FirebaseController;
    }
    InitializeVariables();
}

void ServerInfoController::InitializeVariables() {
    _isServerInfoReceived = false;
    _isServerInfoRequestInProgress = false;
    _requestServerInfoFailCount = 0;
    _requestServerInfoWaitTime = 0;
    _requestServerInfoCoroutine = {};
}

void ServerInfoController::InitializeServerInfo() {
    // Does nothing after a success; before it, a further call replaces the waiting routine with a
    // new one.
    if (!_isServerInfoReceived) {
        StartRequestServerInfo();
    }
}

void ServerInfoController::StartRequestServerInfo() {
    StopRequestServerInfo();
    _requestServerInfoCoroutine = StartRoutine(RequestServerInfo());
}

void ServerInfoController::StopRequestServerInfo() {
    // Stops only the waiting routine. A request already sent stays open, and its answer is still
    // handled.
    if (_requestServerInfoCoroutine.IsRunning()) {
        StopRoutine(_requestServerInfoCoroutine);
    }
    _requestServerInfoCoroutine = {};
}

bool ServerInfoController::IsReadyToSend() const {
    const NetworkController* network = _networkController.Get();
    const FirebaseController* firebase = _firebaseController.Get();
    const UserController* user = _userController.Get();
    // The in-progress test also holds back a routine started while an earlier request awaits its
    // answer.
    return network != nullptr && network->IsNetworkConnectionAvailable() && firebase != nullptr &&
           !firebase->Token().empty() && user != nullptr && user->IsUserAuthFlowCompleted() &&
           !_isServerInfoRequestInProgress;
}

engine::Routine ServerInfoController::RequestServerInfo() {
    co_await engine::WaitUntil([this] { return IsReadyToSend(); });
    // The back-off starts counting only once everything is ready, so time spent offline or before
    // sign-in does not use it up.
    if (_requestServerInfoWaitTime > 0) {
        co_await engine::WaitForSeconds(_requestServerInfoWaitTime);
    }
    SendGetServerInfoRequest();
}

void ServerInfoController::SendGetServerInfoRequest() {
    NetworkController* network = _networkController.Get();
    if (_isServerInfoRequestInProgress || network == nullptr) {
        return;
    }
    _isServerInfoRequestInProgress = true;
    network->GetServerInfoRequest(
        [this, life = LifeToken()](const Model::DTO::Common::GetServerInfoResponseDTO& answer) {
            if (!life.expired()) {
                OnGetServerInfoRequestFinished(answer);
            }
        });
}

void ServerInfoController::OnGetServerInfoRequestFinished(
    const Model::DTO::Common::GetServerInfoResponseDTO& getServerInfoResponse) {
    _logController.Log(VornLogLevels::Warning, "OnGetServerInfoRequestFinished Code -> " +
                                                   ToString(getServerInfoResponse.returnCode));
    if (getServerInfoResponse.returnCode == ReturnCodes::OK) {
        _isServerInfoReceived = true;
        _requestServerInfoFailCount = 0;
        _requestServerInfoWaitTime = 0;
    } else {
        // The count is raised before the wait is computed, so the first failure is calculated with
        // 1, the second with 2.
        ++_requestServerInfoFailCount;
        _requestServerInfoWaitTime =
            static_cast<float>(CommonUtil::CalculateFibonacciWithAddValue(_requestServerInfoFailCount, 1));
        if (!_isServerInfoReceived) {
            StartRequestServerInfo();
        }
    }
    // Cleared for success and failure alike; if it stayed set, IsReadyToSend would hold the
    // restarted routine back forever.
    _isServerInfoRequestInProgress = false;
}

void ServerInfoController::InvokeActionAfterGivenTime(double waitTime, std::function<void()> actionToInvoke) {
    // The routine's handle is not kept, so StopRequestServerInfo does not cancel a delayed action.
    StartRoutine(InvokeAfter(waitTime, std::move(actionToInvoke)));
}

// Takes the action by value so that the routine owns it while suspended; a reference could dangle
// by the time the wait ends.
engine::Routine ServerInfoController::InvokeAfter(double waitTime, std::function<void()> action) {
    co_await engine::WaitForSeconds(waitTime);
    VornActionExtension::SafeInvoke(action);
}

} // namespace Assets::Scripts
