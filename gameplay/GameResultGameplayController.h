#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

namespace Assets::Scripts {
class UserController;
}

namespace Assets::VornGames::Game::Scripts {

class PageGameplayController;

// Opens the result page of a finished game on the gameplay layer's page presenter: the standard page
// (light mode's Next starts a new game) or the daily challenge's. It keeps the callbacks of the page it
// opened last and relays them, each followed by its event.
class GameResultGameplayController : public engine::Component {
public:
    using Action = std::function<void()>;

    engine::Event<> OnGameResultPageOpen, OnGameResultPageClose;
    engine::Event<> OnDailyChallengeGameResultPageOpen, OnDailyChallengeGameResultPageClose;

    engine::Handle<PageGameplayController> _pageGameplayController;

    bool ShouldShowGameResultPage() const { return true; }
    bool ShouldShowDailyChallengeGameResultPage() const { return true; }
    void ShowGameResultPage(int allTimeScore, int allTimeHighScore, bool isAllTimeHighscorePassed,
                            bool isSuccess, Action onOpen, Action onClose);
    void ShowDailyChallengeGameResultPage(int allTimeScore, int targetScore, bool isSuccess, Action onOpen,
                                          Action onClose);
    // A result page is on screen.
    bool IsOpen() const;
    void InitializeVariables();

protected:
    void Awake() override;

private:
    // The page's callback: the caller's of this opening, then the event.
    Action Relay(engine::Event<>& event, Action callback);
    // Keeps the opening's callbacks; without a page layer runs them at once and gives none.
    PageGameplayController* KeepCallbacks(const Action& onOpen, const Action& onClose);

    engine::Handle<::Assets::Scripts::UserController> _userController;
    Action _onOpen;
    Action _onClose;
};

} // namespace Assets::VornGames::Game::Scripts
