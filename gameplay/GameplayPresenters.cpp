/*
 * Puts gameplay popups and pages on screen by turning each argument record into a queue entry and
 * handing it to a ViewQueue. Both halves work alike: a null record is refused, and Entry packs the
 * template, the look, the callbacks and an arrange step that ties the built view to its presenter
 * and its record. BuildGameplayPresenters makes the two presenters, each on a canvas of its own;
 * the result page templates are left for its caller to fill in.
 */
#include "gameplay/GameplayPresenters.h"

#include "engine/Runtime.h"
#include "framework/ui/ViewLayout.h"
#include "gameplay_popups/GameResultPages.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;
namespace Ui = ::Assets::Scripts::Ui;

// Members are initialised in the order the header declares them, so the events and handles already
// exist when _queue receives them. The handles are still empty here; MakePresenter fills them once
// AddComponent has returned.
PopupGameplayController::PopupGameplayController()
    : _queue("PopupGameplayController", OnPopupOpened, OnPopupClosed, _popupContent, _darkImage) {}

S::QueuedView PopupGameplayController::Entry(std::shared_ptr<GameplayPopupArgs> args) {
    S::QueuedView entry;
    entry.prefab = args->PopupTemplate;
    entry.dark = true;
    entry.scale = !args->ShowWithoutScale;
    // The wrapped callback goes back into the record before the entry copies it, so record and
    // entry carry the same wrapper and neither keeps the raw callback.
    args->OnPopupClose = S::MakeOnce(std::move(args->OnPopupClose));
    entry.close = args->OnPopupClose;
    entry.opened = args->OnPopupOpen;
    // The captured copy of args keeps the record alive as long as the entry's lambda, even if the
    // caller drops its own pointer. The controller is set before ArrangePopup, so the popup can
    // already reach it while arranging itself.
    entry.arrange = [this, args](S::View& view) {
        auto* popup = dynamic_cast<GameplayPopup*>(&view);
        if (popup != nullptr) {
            popup->SetPopupGameplayController(this);
            popup->ArrangePopup(args);
        }
        // False reports that the template did not yield a GameplayPopup; such a view received
        // neither controller nor record.
        return popup != nullptr;
    };
    return entry;
}

void PopupGameplayController::ShowGameplayPopup(const engine::Template& popupTemplate,
                                                std::shared_ptr<GameplayPopupArgs> args) {
    if (!args) {
        _queue.RefuseMissingRecord("ShowGameplayPopup");
        return;
    }
    _queue.ReportShow("ShowGameplayPopup");
    // Overwrites whatever template the caller's record held; AddPopupToQueue and ShowPopup use the
    // one already there.
    args->PopupTemplate = popupTemplate;
    AddPopupToQueue(std::move(args));
}

void PopupGameplayController::AddPopupToQueue(std::shared_ptr<GameplayPopupArgs> args) {
    if (!args) {
        _queue.RefuseMissingRecord("AddPopupToQueue");
        return;
    }
    _queue.Add(Entry(std::move(args)), true);
}

void PopupGameplayController::ShowPopup(std::shared_ptr<GameplayPopupArgs> args) {
    if (!args) {
        _queue.RefuseMissingRecord("ShowPopup");
        return;
    }
    _queue.Show(Entry(std::move(args)));
}

GameplayPopup* PopupGameplayController::GetCurrentActivePopup() const {
    // The cast is unchecked and relies on this queue holding GameplayPopup views, the type the
    // arrange step tests for. With no active view, null stays null.
    return static_cast<GameplayPopup*>(_queue.Active());
}

PageGameplayController::PageGameplayController()
    : _queue("PageGameplayController", OnPageOpened, OnPageClosed, _pageContent, _darkImage) {}

S::QueuedView PageGameplayController::Entry(std::shared_ptr<GameplayPageArgs> args) {
    S::QueuedView entry;
    entry.prefab = args->PageTemplate;
    // A popup is always dark, while a page follows its record; the result pages arrive with false
    // because Queue clears it.
    entry.dark = args->ShowDark;
    entry.scale = !args->ShowWithoutScale;
    args->OnPageClose = S::MakeOnce(std::move(args->OnPageClose));
    entry.close = args->OnPageClose;
    entry.opened = args->OnPageOpen;
    entry.arrange = [this, args](S::View& view) {
        auto* page = dynamic_cast<GameplayPage*>(&view);
        if (page != nullptr) {
            page->SetPageGameplayController(this);
            page->ArrangePage(args);
        }
        return page != nullptr;
    };
    return entry;
}

void PageGameplayController::Queue(const char* method, const engine::Template& pageTemplate,
                                   std::shared_ptr<GameplayPageArgs> args) {
    // The openers pass derived records, and an empty pointer stays empty when converted to the
    // base, so this one check covers both of them.
    if (!args) {
        _queue.RefuseMissingRecord(method);
        return;
    }
    _queue.ReportShow(method);
    args->ShowDark = false;
    args->PageTemplate = pageTemplate;
    AddPageToQueue(std::move(args));
}

void PageGameplayController::ShowGameResultPage(std::shared_ptr<GameResultPageArgs> args) {
    Queue("ShowGameResultPage", _gameResultPage, std::move(args));
}

void PageGameplayController::ShowDailyChallengeGameResultPage(
    std::shared_ptr<DailyChallengeGameResultPageArgs> args) {
    Queue("ShowDailyChallengeGameResultPage", _dailyChallengeGameResultPage, std::move(args));
}

void PageGameplayController::AddPageToQueue(std::shared_ptr<GameplayPageArgs> args) {
    if (!args) {
        _queue.RefuseMissingRecord("AddPageToQueue");
        return;
    }
    _queue.Add(Entry(std::move(args)), true);
}

void PageGameplayController::ShowPage(std::shared_ptr<GameplayPageArgs> args) {
    if (!args) {
        _queue.RefuseMissingRecord("ShowPage");
        return;
    }
    _queue.Show(Entry(std::move(args)));
}

GameplayPage* PageGameplayController::GetCurrentActivePage() const {
    return static_cast<GameplayPage*>(_queue.Active());
}

namespace {
template <class TPresenter>
TPresenter& MakePresenter(const char* name, int order, engine::Handle<engine::Canvas> TPresenter::*canvas,
                          engine::Handle<engine::RectTransform> TPresenter::*content,
                          engine::Handle<engine::Image> TPresenter::*dark) {
    // Lives until the function returns, so the three handles below are assigned before the
    // presenter's deferred awake can run.
    engine::Runtime::DeferredAwakeScope wiring(engine::Runtime::Current());
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas(name, order);
    engine::GameObject& root = screen.canvas->GetGameObject();
    engine::Image& overlay = Ui::Overlay(root);
    overlay.GetTransform().SetSiblingIndex(0);
    overlay.GetGameObject().SetActive(false);
    auto& presenter = root.AddComponent<TPresenter>();
    presenter.*canvas = screen.canvas;
    presenter.*content = screen.safeArea;
    presenter.*dark = &overlay;
    return presenter;
}
} // namespace

// Pages lie above popups only if the caller passes them the higher order, as the scene does with
// 40 against 30.
GameplayPresenters BuildGameplayPresenters(int popupSortingOrder, int pageSortingOrder) {
    GameplayPresenters made;
    made.popups =
        &MakePresenter("GameplayPopupCanvas", popupSortingOrder, &PopupGameplayController::_popupCanvas,
                       &PopupGameplayController::_popupContent, &PopupGameplayController::_darkImage);
    made.pages = &MakePresenter("GameplayPageCanvas", pageSortingOrder, &PageGameplayController::_pageCanvas,
                                &PageGameplayController::_pageContent, &PageGameplayController::_darkImage);
    return made;
}

} // namespace Assets::VornGames::Game::Scripts
