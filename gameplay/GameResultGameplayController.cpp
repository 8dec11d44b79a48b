/*
 * Opens one of two result pages through the page controller and passes the page's open and close
 * signals back to the caller. Both Show methods take the same path: KeepCallbacks stores the
 * callbacks and looks up the page layer, then Relay joins each callback to its event, and the
 * joined pair travels in the page's arguments. Awake has to run before the standard page can pick
 * up light mode.
 */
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

// Without a registry the user handle stays unset, and ShowGameResultPage then opens its page with
// light mode off.
void GameResultGameplayController::Awake() {
    if (const S::ControllerManager* registry = S::ControllerManager::Instance())
        _userController = registry->UserController;
    InitializeVariables();
}

// Drops only the stored copies; relays already handed to a page hold their own and still call
// back.
void GameResultGameplayController::InitializeVariables() {
    _onOpen = nullptr;
    _onClose = nullptr;
}

GameResultGameplayController::Action GameResultGameplayController::Relay(engine::Event<>& event,
                                                                         Action callback) {
    // Each page calls back its own opener, also when a second page was asked for before it closed.
    engine::Handle<GameResultGameplayController> self(this);
    // The event is held by reference and is a member of this controller, so the handle is checked
    // before either call; once the controller is gone the relay does nothing.
    return [self, &event, callback = std::move(callback)] {
        if (self.Get() == nullptr)
            return;
        VornActionExtension::SafeInvoke(callback);
        VornActionExtension::SafeInvoke(event);
    };
}

PageGameplayController* GameResultGameplayController::KeepCallbacks(const Action& onOpen,
                                                                    const Action& onClose) {
    _onOpen = onOpen;
    _onClose = onClose;
    PageGameplayController* pages = _pageGameplayController.Get();
    if (pages == nullptr) {
        // No page layer: the caller goes on as if the page had come and gone.
        VornActionExtension::SafeInvoke(onOpen);
        // Only the caller's two callbacks run on this path, open before close; the controller's
        // events are not raised, as no relay is built.
        VornActionExtension::SafeInvoke(onClose);
    }
    return pages;
}

void GameResultGameplayController::ShowGameResultPage(int allTimeScore, int allTimeHighScore,
                                                      bool isAllTimeHighscorePassed, bool isSuccess,
                                                      Action onOpen, Action onClose) {
    PageGameplayController* pages = KeepCallbacks(onOpen, onClose);
    if (pages == nullptr)
        return;
    const S::UserController* user = _userController.Get();
    const bool lightMode = user != nullptr && user->GetIsLightModeActive();
    // KeepCallbacks has already copied both callbacks, so they can be moved into the relays here.
    pages->ShowGameResultPage(std::make_shared<GameResultPageArgs>(
        allTimeScore, allTimeHighScore, isAllTimeHighscorePassed, isSuccess, lightMode,
        Relay(OnGameResultPageOpen, std::move(onOpen)), Relay(OnGameResultPageClose, std::move(onClose))));
}

void GameResultGameplayController::ShowDailyChallengeGameResultPage(int allTimeScore, int targetScore,
                                                                    bool isSuccess, Action onOpen,
                                                                    Action onClose) {
    PageGameplayController* pages = KeepCallbacks(onOpen, onClose);
    if (pages == nullptr)
        return;
    pages->ShowDailyChallengeGameResultPage(std::make_shared<DailyChallengeGameResultPageArgs>(
        allTimeScore, targetScore, isSuccess, Relay(OnDailyChallengeGameResultPageOpen, std::move(onOpen)),
        Relay(OnDailyChallengeGameResultPageClose, std::move(onClose))));
}

// Casting a null page gives null, so having no active page answers false.
bool GameResultGameplayController::IsOpen() const {
    const PageGameplayController* pages = _pageGameplayController.Get();
    return pages != nullptr &&
           dynamic_cast<const BaseGameResultPage*>(pages->GetCurrentActivePage()) != nullptr;
}

} // namespace Assets::VornGames::Game::Scripts
