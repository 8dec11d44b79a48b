/*
 * Sends register and login requests and reports each outcome to the caller and to event listeners.
 * Both request methods wrap the callback, a life token and the current callback generation in a
 * closure that ends in Finish, whether the answer comes from the network or is made up locally for
 * lack of a network controller. The closures take any answer type, which lets the two different
 * response records share one Finish.
 */
#include "player/AuthenticationController.h"

#include "framework/registry/ControllerManager.h"
#include "player/NetworkController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornLog::VornLogLevels;

void AuthenticationController::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _networkController = registry->NetworkController;
    }
    // Also invalidates callbacks of requests made before Awake, as it moves the generation on.
    InitializeVariables();
}

template <class Response>
void AuthenticationController::Finish(const char* logText, const Response& answer,
                                      const AuthCallback& callback,
                                      const engine::Event<ReturnCodes, const AccountDataDTO*,
                                                          const CoinDataDTO*, const SessionDataDTO*>& event) {
    const ReturnCodes code = answer.returnCode;
    _logController.Log(VornLogLevels::Warning, std::string(logText) + ToString(code));
    if (code == ReturnCodes::OK) {
        // The requester hears first and the listeners second, so whatever the callback sets up is
        // in place when the event is raised. The pointers refer to parts of the answer, so
        // receivers have to copy what they want to keep.
        VornActionExtension::SafeInvoke(callback, code, &answer.accountData, &answer.coinData,
                                        &answer.sessionData);
        VornActionExtension::SafeInvoke(event, code, &answer.accountData, &answer.coinData,
                                        &answer.sessionData);
    } else {
        // Typed nulls keep the argument types the same as in the OK case; receivers must check the
        // code or the pointers before reading a record.
        const AccountDataDTO* noAccount = nullptr;
        const CoinDataDTO* noCoin = nullptr;
        const SessionDataDTO* noSession = nullptr;
        VornActionExtension::SafeInvoke(callback, code, noAccount, noCoin, noSession);
        VornActionExtension::SafeInvoke(event, code, noAccount, noCoin, noSession);
    }
    // Raised last and for failures too, so a listener here learns that an attempt has ended, not
    // that it succeeded.
    VornActionExtension::SafeInvoke(OnAuthenticate, code);
}

void AuthenticationController::RegisterUserRequest(
    std::string email, std::string password, std::string facebookId, std::string appleId,
    std::string googleId, std::string gameCenterId, std::string googlePlayGamesId,
    std::string advertisementId, std::string trackerType, std::string platform, std::string osVersion,
    std::string firstApplicationVersion, std::string currentApplicationVersion, AuthCallback callback) {
    auto finish = [this, life = LifeToken(), callback = std::move(callback),
                   generation = _callbackGeneration](const auto& answer) {
        // Guards the raw this pointer: once the component is gone, neither the callback nor the
        // events are reached.
        if (!life.expired()) {
            Finish("On Register User Return Code -> ", answer,
                   generation == _callbackGeneration ? callback : nullptr, OnRegister);
        }
    };
    NetworkController* network = _networkController.Get();
    if (network == nullptr) {
        // A made-up InvalidResponse answer goes through the normal closure, so the callback and
        // both events fire before this method returns.
        Model::DTO::Account::RegisterResponseDTO none;
        none.returnCode = ReturnCodes::InvalidResponse;
        finish(none);
        return;
    }
    // All these arguments but the last are strings, so a swapped pair would still compile; the
    // order has to match RegisterRequest exactly.
    network->RegisterRequest(std::move(email), std::move(password), std::move(facebookId), std::move(appleId),
                             std::move(googleId), std::move(gameCenterId), std::move(googlePlayGamesId),
                             std::move(advertisementId), std::move(trackerType), std::move(platform),
                             std::move(osVersion), std::move(firstApplicationVersion),
                             std::move(currentApplicationVersion), std::move(finish));
}

void AuthenticationController::LoginUserRequest(
    std::string advertisementId, std::string currentApplicationVersion,
    const std::vector<::Assets::VornGames::Common::Scripts::PowerUpData>* changePowerUpsAmounts,
    AuthCallback callback) {
    auto finish = [this, life = LifeToken(), callback = std::move(callback),
                   generation = _callbackGeneration](const auto& answer) {
        if (!life.expired()) {
            Finish("On Login User Return Code -> ", answer,
                   generation == _callbackGeneration ? callback : nullptr, OnLogin);
        }
    };
    NetworkController* network = _networkController.Get();
    if (network == nullptr) {
        Model::DTO::Account::LoginResponseDTO none;
        none.returnCode = ReturnCodes::InvalidResponse;
        finish(none);
        return;
    }
    // The power-up list is forwarded as the caller's pointer, with no copy made here and no null
    // check.
    network->LoginRequest(std::move(advertisementId), std::move(currentApplicationVersion),
                          changePowerUpsAmounts, std::move(finish));
}

} // namespace Assets::Scripts
