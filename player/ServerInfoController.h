#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "player/model/dto/CommonDTOs.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class NetworkController;
class FirebaseController;

// Asks the game server for its server info once per run, after the player has signed in, and asks
// again after every failed answer until one is OK. The waits before a retry grow as 1, 1, 2, 3, 4,
// 6, 9, ... seconds of game time (Fibonacci plus one) and stand still while game time is stopped.
// Before each send it waits, looking once per frame, for the network, the ID token and a completed
// sign-in. What an answer changes (the server clock, a block) is the envelope's business.
class ServerInfoController : public engine::Component {
public:
    // Starts asking unless an OK answer already came in this run.
    void InitializeServerInfo();
    void RequestServerInfoIfNecessary() { InitializeServerInfo(); }
    // Replaces the running request routine with a new one.
    void StartRequestServerInfo();
    void StopRequestServerInfo();
    // Sends, unless a request is on its way.
    void SendGetServerInfoRequest();
    void
    OnGetServerInfoRequestFinished(const Model::DTO::Common::GetServerInfoResponseDTO& getServerInfoResponse);
    // Runs the action after the given seconds of game time.
    void InvokeActionAfterGivenTime(double waitTime, std::function<void()> actionToInvoke);
    void InitializeVariables();

    bool IsServerInfoReceived() const { return _isServerInfoReceived; }
    bool IsServerInfoRequestInProgress() const { return _isServerInfoRequestInProgress; }
    int RequestServerInfoFailCount() const { return _requestServerInfoFailCount; }
    float RequestServerInfoWaitTime() const { return _requestServerInfoWaitTime; }

protected:
    void Awake() override;

private:
    engine::Routine RequestServerInfo();
    engine::Routine InvokeAfter(double waitTime, std::function<void()> action);
    bool IsReadyToSend() const;

    engine::Handle<UserController> _userController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<FirebaseController> _firebaseController;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "ServerInfoController"};

    bool _isServerInfoReceived = false;
    bool _isServerInfoRequestInProgress = false;
    int _requestServerInfoFailCount = 0;
    float _requestServerInfoWaitTime = 0;
    engine::RoutineHandle _requestServerInfoCoroutine;
};

} // namespace Assets::Scripts
