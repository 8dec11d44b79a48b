#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/views/ViewQueue.h"
#include "gameplay_popups/GameplayViews.h"

namespace Assets::VornGames::Game::Scripts {

class GameResultPageArgs;
class DailyChallengeGameResultPageArgs;

// Shows the gameplay layer's popups one at a time, first in first out, under its own canvas and dark
// image. A popup queued while none is open shows at once, inside the call that queued it; a close asked
// for with none open still reports back. The layer ends with the scene.
class PopupGameplayController : public engine::Component {
public:
    engine::Event<> OnPopupOpened;
    engine::Event<> OnPopupClosed;

    engine::Handle<engine::Canvas> _popupCanvas;
    engine::Handle<engine::RectTransform> _popupContent;
    engine::Handle<engine::Image> _darkImage;

    PopupGameplayController();

    // Logs itself, fills in the template and queues the record.
    void ShowGameplayPopup(const engine::Template& popupTemplate, std::shared_ptr<GameplayPopupArgs> args);
    void AddPopupToQueue(std::shared_ptr<GameplayPopupArgs> args);
    void ShowPopupFromQueue() { _queue.ShowFromQueue(); }
    bool IsPopupQueueAppropriateToShow() const { return _queue.IsAppropriateToShow(); }
    void ShowPopup(std::shared_ptr<GameplayPopupArgs> args);
    void CloseActivePopup(bool closeDark, const Action& onComplete) {
        _queue.CloseActive(closeDark, onComplete);
    }
    void CloseActivePopupImmediate(const Action& onComplete) { _queue.CloseActiveImmediate(onComplete); }
    void ClearPopupQueue() { _queue.Clear(); }
    bool IsPopupActive() const { return _queue.Active() != nullptr; }
    GameplayPopup* GetCurrentActivePopup() const;
    engine::Canvas* GetCanvas() const { return _popupCanvas.Get(); }
    void SetDarkStatus(bool status) { _queue.SetDark(status); }
    void ResetVariables() { _queue.Clear(); }

private:
    ::Assets::Scripts::QueuedView Entry(std::shared_ptr<GameplayPopupArgs> args);

    ::Assets::Scripts::ViewQueue _queue;
};

// The twin for pages, with the two result pages' openers (shown without the dark image).
class PageGameplayController : public engine::Component {
public:
    engine::Event<> OnPageOpened;
    engine::Event<> OnPageClosed;

    engine::Handle<engine::Canvas> _pageCanvas;
    engine::Handle<engine::RectTransform> _pageContent;
    engine::Handle<engine::Image> _darkImage;
    engine::Template _gameResultPage;
    engine::Template _dailyChallengeGameResultPage;

    PageGameplayController();

    void ShowGameResultPage(std::shared_ptr<GameResultPageArgs> args);
    void ShowDailyChallengeGameResultPage(std::shared_ptr<DailyChallengeGameResultPageArgs> args);
    void AddPageToQueue(std::shared_ptr<GameplayPageArgs> args);
    void ShowPageFromQueue() { _queue.ShowFromQueue(); }
    bool IsPageQueueAppropriateToShow() const { return _queue.IsAppropriateToShow(); }
    void ShowPage(std::shared_ptr<GameplayPageArgs> args);
    void CloseActivePage(bool closeDark, const Action& onComplete) {
        _queue.CloseActive(closeDark, onComplete);
    }
    void CloseActivePageImmediate(const Action& onComplete) { _queue.CloseActiveImmediate(onComplete); }
    void ClearPageQueue() { _queue.Clear(); }
    bool IsPageActive() const { return _queue.Active() != nullptr; }
    GameplayPage* GetCurrentActivePage() const;
    engine::Canvas* GetCanvas() const { return _pageCanvas.Get(); }
    void SetDarkStatus(bool status) { _queue.SetDark(status); }
    void ResetVariables() { _queue.Clear(); }

private:
    ::Assets::Scripts::QueuedView Entry(std::shared_ptr<GameplayPageArgs> args);
    void Queue(const char* method, const engine::Template& pageTemplate,
               std::shared_ptr<GameplayPageArgs> args);

    ::Assets::Scripts::ViewQueue _queue;
};

// The two presenters on one screen canvas each (pages above popups), with their dark images off.
struct GameplayPresenters {
    PopupGameplayController* popups = nullptr;
    PageGameplayController* pages = nullptr;
};
GameplayPresenters BuildGameplayPresenters(int popupSortingOrder, int pageSortingOrder);

} // namespace Assets::VornGames::Game::Scripts
