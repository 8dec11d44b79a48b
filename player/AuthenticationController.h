#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "framework/models/PowerUpData.h"
#include "player/model/ReturnCodes.h"
#include "player/model/dto/AccountDTOs.h"
#include "player/model/dto/CoinDTOs.h"
#include "player/model/dto/SessionDTOs.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class NetworkController;

// The game server's register and login, answered as (code, account, gold, session): the three
// records on OK, none otherwise. Each request keeps its own callback (until InitializeVariables
// forgets it); then OnRegister or OnLogin, then OnAuthenticate with the code, are raised.
class AuthenticationController : public engine::Component {
public:
    using AccountDataDTO = Model::DTO::Account::AccountDataDTO;
    using CoinDataDTO = Model::DTO::Coin::CoinDataDTO;
    using SessionDataDTO = Model::DTO::Session::SessionDataDTO;
    using AuthCallback =
        std::function<void(ReturnCodes, const AccountDataDTO*, const CoinDataDTO*, const SessionDataDTO*)>;

    engine::Event<ReturnCodes, const AccountDataDTO*, const CoinDataDTO*, const SessionDataDTO*> OnRegister;
    engine::Event<ReturnCodes, const AccountDataDTO*, const CoinDataDTO*, const SessionDataDTO*> OnLogin;
    engine::Event<ReturnCodes> OnAuthenticate;

    void RegisterUserRequest(std::string email, std::string password, std::string facebookId,
                             std::string appleId, std::string googleId, std::string gameCenterId,
                             std::string googlePlayGamesId, std::string advertisementId,
                             std::string trackerType, std::string platform, std::string osVersion,
                             std::string firstApplicationVersion, std::string currentApplicationVersion,
                             AuthCallback callback);
    void LoginUserRequest(
        std::string advertisementId, std::string currentApplicationVersion,
        const std::vector<::Assets::VornGames::Common::Scripts::PowerUpData>* changePowerUpsAmounts,
        AuthCallback callback);

    // Forgets the callbacks of the requests still out: their answers still raise the events, but call
    // nobody back.
    void InitializeVariables() { ++_callbackGeneration; }

protected:
    void Awake() override;

private:
    template <class Response>
    void Finish(const char* logText, const Response& answer, const AuthCallback& callback,
                const engine::Event<ReturnCodes, const AccountDataDTO*, const CoinDataDTO*,
                                    const SessionDataDTO*>& event);

    engine::Handle<NetworkController> _networkController;
    int _callbackGeneration = 0; // a request's callback runs only while this is what it was when sent
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "AuthenticationController"};
};

} // namespace Assets::Scripts
