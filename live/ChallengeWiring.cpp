/*
 * Connects the two challenges to the registry and to the menu. AttachChallengeControllers attaches
 * both controllers and stores two factories in the menu's plug-ins; when a factory is called with
 * a menu context, it builds the bar or the page and returns an adapter for it. The adapters pass
 * the menu's questions on to the controllers, found through the registry at each call, and the
 * weekly one also passes the animation steps to its bar. A small component on the menu object
 * turns the pager to the daily page after a daily game.
 */
#include <memory>

#include "framework/models/GameModes.h"
#include "framework/registry/ControllerManager.h"
#include "framework/registry/RegistryWiring.h"
#include "framework/session/SessionDataController.h"
#include "live/DailyChallengeController.h"
#include "live/DailyChallengeViews.h"
#include "live/MenuWeeklyChallengeBarUI.h"
#include "live/WeeklyChallengeController.h"
#include "menu/MenuPlugIns.h"
#include "menu/MenuSceneController.h"
#include "menu/MenuUI.h"

namespace Assets::Scripts {

namespace {

// The weekly challenge in the menu: the controller answers the questions, the bar plays the steps.
class WeeklyChallengeMenuBar final : public MenuWeeklyChallengeFeature {
public:
    // The bar is built at once under the context's parent and published through BarObject. Its
    // flight anchors have to wait for Bar(), because the menu pieces they point to come later.
    explicit WeeklyChallengeMenuBar(const MenuSceneContext& context)
        : _menu(&context.menu), _bar(&BuildMenuWeeklyChallengeBarUI(context.parent)) {
        BarObject = engine::Handle<engine::GameObject>(&_bar->GetGameObject());
    }

    void ResetWeeklyChallengeDataIfNecessary() override {
        if (WeeklyChallengeController* weekly = Weekly())
            weekly->ResetWeeklyChallengeDataIfNecessary();
    }
    // Without a controller this answers false and the amounts below answer 0, so the menu simply
    // has no bar to show.
    bool ShouldShowWeeklyChallengeBarUI() override {
        return Weekly() != nullptr && Weekly()->ShouldShowWeeklyChallengeBarUI();
    }
    int GetWeeklyChallengeCurrentObjectiveCollectAmount() override {
        return Weekly() != nullptr ? Weekly()->GetWeeklyChallengeCurrentObjectiveCollectAmount() : 0;
    }
    int GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount() override {
        return Weekly() != nullptr ? Weekly()->GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount() : 0;
    }
    int GetWeeklyChallengeNextObjectiveRequiredCollectAmount() override {
        return Weekly() != nullptr ? Weekly()->GetWeeklyChallengeNextObjectiveRequiredCollectAmount() : 0;
    }
    bool IsWeeklyChallengeCurrentObjectiveCollected() override {
        return Weekly() != nullptr && Weekly()->IsWeeklyChallengeCurrentObjectiveCollected();
    }
    bool AreWeeklyChallengeObjectivesCompleted() override {
        return Weekly() != nullptr && Weekly()->AreWeeklyChallengeObjectivesCompleted();
    }
    bool ShouldShowWeeklyChallengeRewardPage() override {
        return Weekly() != nullptr && Weekly()->ShouldShowWeeklyChallengeRewardPage();
    }
    void ShowWeeklyChallengeRewardPage(Action onClose) override {
        // With no controller there is no page whose closing could report back, so onClose runs at
        // once; otherwise a caller waiting for it would never go on. An empty onClose is allowed.
        // The info popup below follows the same rule.
        if (WeeklyChallengeController* weekly = Weekly())
            weekly->ShowWeeklyChallengeRewardPage(std::move(onClose));
        else if (onClose)
            onClose();
    }
    bool ShouldShowWeeklyChallengeInfoPopupAutomatic() override {
        return Weekly() != nullptr && Weekly()->ShouldShowWeeklyChallengeInfoPopupAutomatic();
    }
    void ShowWeeklyChallengeInfoPopupAutomatic(Action onClose) override {
        if (WeeklyChallengeController* weekly = Weekly())
            weekly->ShowWeeklyChallengeInfoPopupAutomatic(std::move(onClose));
        else if (onClose)
            onClose();
    }

    void SetProgressBarText(int current, int required) override {
        if (MenuWeeklyChallengeBarUI* bar = Bar())
            bar->SetProgressBarText(current, required);
    }
    void SetProgressBarFillAmount(int current, int required) override {
        if (MenuWeeklyChallengeBarUI* bar = Bar())
            bar->SetProgressBarFillAmount(current, required);
    }
    // Without a bar the animation steps return an empty sequence, so the caller still receives a
    // value and needs no case of its own.
    engine::Sequence StartCollectObjectiveItemSequence(int amount) override {
        MenuWeeklyChallengeBarUI* bar = Bar();
        return bar != nullptr ? bar->StartCollectObjectiveItemSequence(amount) : engine::Sequence{};
    }
    engine::Sequence StartFillProgressBarSequence(int start, int current, int required) override {
        MenuWeeklyChallengeBarUI* bar = Bar();
        return bar != nullptr ? bar->StartFillProgressBarSequence(start, current, required)
                              : engine::Sequence{};
    }
    engine::Sequence StartMoveRewardToClaimPageSequence() override {
        MenuWeeklyChallengeBarUI* bar = Bar();
        return bar != nullptr ? bar->StartMoveRewardToClaimPageSequence() : engine::Sequence{};
    }
    void DespawnRewardUI() override {
        if (MenuWeeklyChallengeBarUI* bar = Bar())
            bar->DespawnRewardUI();
    }
    void UpdateRewardUI() override {
        if (MenuWeeklyChallengeBarUI* bar = Bar())
            bar->UpdateRewardUI();
    }
    engine::Sequence StartMoveNewRewardToBarSequence() override {
        MenuWeeklyChallengeBarUI* bar = Bar();
        return bar != nullptr ? bar->StartMoveNewRewardToBarSequence() : engine::Sequence{};
    }

private:
    // Looked up at each use instead of being kept, so a missing registry or controller is met by
    // the null checks of the callers.
    static WeeklyChallengeController* Weekly() {
        ControllerManager* registry = ControllerManager::Instance();
        return registry != nullptr ? registry->WeeklyChallengeController.Get() : nullptr;
    }
    // The bar, with the menu's Play button, main page and flying items as the flights' anchors (the menu
    // builds them after the bar).
    MenuWeeklyChallengeBarUI* Bar() {
        MenuWeeklyChallengeBarUI* bar = _bar.Get();
        MenuSceneController* menu = _menu.Get();
        // The anchors are handed over a single time, at the first call that finds both the bar and
        // the menu. That call must therefore come after the menu has built its Play button, pages
        // and item container; what is missing then is passed as null and not looked up again.
        if (bar != nullptr && menu != nullptr && !_anchored) {
            _anchored = true;
            engine::RectTransform* mainPage = nullptr;
            // The main page is reached through the pager, so mainPage stays null when either of
            // them is absent.
            if (MenuUI* pager = menu->_menuUI.Get()) {
                if (BaseMenuPage* page = pager->_pages[PageIndex(MenuPages::MainMenu)].Get())
                    mainPage = page->GetComponent<engine::RectTransform>();
            }
            bar->SetFlightAnchors(menu->_playButton.Get(), mainPage, menu->_starItemContainer.Get());
        }
        return bar;
    }

    engine::Handle<MenuSceneController> _menu;
    engine::Handle<MenuWeeklyChallengeBarUI> _bar;
    bool _anchored = false;
};

// Back from a daily game, the menu turns to the daily page once its pager takes presses.
class ReturnToDailyChallengePage final : public engine::Component {
public:
    // Assigned by DailyChallengeMenuFeature after the component was added, so it can still be
    // empty when Awake runs.
    engine::Handle<MenuUI> _pager;

protected:
    // The last game mode is read once, here; a later change of mode does not start a page turn in
    // this menu.
    void Awake() override {
        ControllerManager* registry = ControllerManager::Instance();
        const SessionDataController* session =
            registry != nullptr ? registry->SessionDataController.Get() : nullptr;
        _isPending = session != nullptr &&
                     session->LastSelectedGameMode() == VornGames::Common::Scripts::GameModes::DailyChallenge;
    }
    void Update() override {
        MenuUI* pager = _pager.Get();
        // A missing pager or one that takes no presses yet only postpones the turn: the request
        // stays pending and is tried again at the next update.
        if (!_isPending || pager == nullptr || !pager->IsButtonClickable())
            return;
        // Cleared before the page is set, so the turn happens once and the player can leave the
        // daily page freely afterwards.
        _isPending = false;
        pager->SetCurrentMenuPageValue(MenuPages::DailyChallengeMenu);
    }

private:
    bool _isPending = false;
};

// The daily challenge in the menu: its page on the right of the pager.
class DailyChallengeMenuFeature final : public MenuDailyChallengeFeature {
public:
    // The page is built first, in the initializer, because the body fills in its handles to the
    // menu and the pager.
    explicit DailyChallengeMenuFeature(const MenuSceneContext& context)
        : _page(&BuildDailyChallengeMenuPage(context.parent)) {
        _page->_menuSceneController = engine::Handle<MenuSceneController>(&context.menu);
        _page->_menuUI = engine::Handle<MenuUI>(&context.pager);
        // The component goes on the menu's own object, so its updates come from the engine and
        // need no call from this feature.
        context.menu.GetGameObject().AddComponent<ReturnToDailyChallengePage>()._pager =
            engine::Handle<MenuUI>(&context.pager);
    }
    BaseMenuPage& Page() override { return *_page; }
    // The three questions answer false without a controller, so the daily challenge then counts as
    // inactive, locked and with nothing to claim.
    bool IsDailyChallengeV2ABActive() override {
        return Daily() != nullptr && Daily()->IsDailyChallengeV2ABActive();
    }
    bool IsDailyChallengeUnlocked() override {
        return Daily() != nullptr && Daily()->IsDailyChallengeUnlocked();
    }
    bool IsDailyChallengeRewardClaimable() override {
        return Daily() != nullptr && Daily()->IsDailyChallengeRewardClaimable();
    }

private:
    static DailyChallengeController* Daily() {
        ControllerManager* registry = ControllerManager::Instance();
        return registry != nullptr ? registry->DailyChallengeController.Get() : nullptr;
    }
    // Not owned and not checked: Page() dereferences it directly, so it may be asked only while
    // the built page exists.
    DailyChallengeMenuPage* _page;
};

} // namespace

// The weekly and daily challenges keep their state in the player record and take every service they
// use from the registry when they start; the menu builds their bar and page through its plug-ins.
void AttachChallengeControllers(engine::GameObject& registryObject, ControllerManager& registry,
                                GameServices&) {
    AttachController(registryObject, registry.WeeklyChallengeController);
    AttachController(registryObject, registry.DailyChallengeController);
    MenuPlugIns& plugIns = MenuPlugIns::Of(registryObject);
    // The factories capture nothing. Each call builds a new bar or page from the context it is
    // given, and the caller owns the returned adapter.
    plugIns.WeeklyChallenge = [](const MenuSceneContext& context) {
        return std::make_unique<WeeklyChallengeMenuBar>(context);
    };
    plugIns.DailyChallenge = [](const MenuSceneContext& context) {
        return std::make_unique<DailyChallengeMenuFeature>(context);
    };
}

} // namespace Assets::Scripts
