#include "gameplay/GameResultGameplayController.h"

#include <memory>

#include "framework/registry/ControllerManager.h"
#include "gameplay/GameplayPresenters.h"
#include "gameplay_popups/GameResultPages.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;
using Plugins::Vorn::VornExtensions::VornActionExtension;

void GameResultGameplayController::Awake() {
    if (const S::ControllerManager* registry = S::ControllerManager::Instance())
        _userController = registry->UserController;
    InitializeVariables();
}

void GameResultGameplayController::InitializeVariables() {
    _onOpen = nullptr;
    _onClose = nullptr;
}

GameResultGameplayController::Action GameResultGameplayController::Relay(engine::Event<>& event, bool open) {
    engine::Handle<GameResultGameplayController> self(this);
    return [self, &event, open] {
        GameResultGameplayController* controller = self.Get();
        if (controller == nullptr)
            return;
        VornActionExtension::SafeInvoke(open ? controller->_onOpen : controller->_onClose);
        VornActionExtension::SafeInvoke(event);
    };
}

void GameResultGameplayController::ShowGameResultPage(int allTimeScore, int allTimeHighScore,
                                                      bool isAllTimeHighscorePassed, bool isSuccess,
                                                      Action onOpen, Action onClose) {
    _onOpen = std::move(onOpen);
    _onClose = std::move(onClose);
    const S::UserController* user = _userController.Get();
    const bool lightMode = user != nullptr && user->GetIsLightModeActive();
    auto args = std::make_shared<GameResultPageArgs>(allTimeScore, allTimeHighScore, isAllTimeHighscorePassed,
                                                     isSuccess, lightMode, Relay(OnGameResultPageOpen, true),
                                                     Relay(OnGameResultPageClose, false));
    if (PageGameplayController* pages = _pageGameplayController.Get())
        pages->ShowGameResultPage(std::move(args));
}

void GameResultGameplayController::ShowDailyChallengeGameResultPage(int allTimeScore, int targetScore,
                                                                    bool isSuccess, Action onOpen,
                                                                    Action onClose) {
    _onOpen = std::move(onOpen);
    _onClose = std::move(onClose);
    auto args = std::make_shared<DailyChallengeGameResultPageArgs>(
        allTimeScore, targetScore, isSuccess, Relay(OnDailyChallengeGameResultPageOpen, true),
        Relay(OnDailyChallengeGameResultPageClose, false));
    if (PageGameplayController* pages = _pageGameplayController.Get())
        pages->ShowDailyChallengeGameResultPage(std::move(args));
}

bool GameResultGameplayController::IsOpen() const {
    const PageGameplayController* pages = _pageGameplayController.Get();
    return pages != nullptr &&
           dynamic_cast<const BaseGameResultPage*>(pages->GetCurrentActivePage()) != nullptr;
}

} // namespace Assets::VornGames::Game::Scripts
