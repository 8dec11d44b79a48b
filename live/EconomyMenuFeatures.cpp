/*
 * Connects the star chest, the piggy bank and the welcome offer to the menu through its plug-in
 * interfaces. PlugEconomyIntoMenu stores one factory for each, and a factory run with a scene
 * context builds the widget under the context's parent. After that the features mostly forward:
 * questions go to the quest or offer controller, animations to the bar. Controllers are looked up
 * in the registry on each call and bars are held by handle, so a part that is absent gives a
 * neutral answer such as false, 0 or an empty sequence.
 */
#include "live/EconomyMenuFeatures.h"

#include <memory>

#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/widgets/CollectItems.h"
#include "live/ChestQuestController.h"
#include "live/MenuQuestBars.h"
#include "live/PiggyBankQuestController.h"
#include "live/WelcomeOfferController.h"
#include "live/WelcomeOfferViews.h"
#include "menu/MenuPlugIns.h"
#include "menu/MenuSceneController.h"
#include "player/LedgerGoldBarUI.h"

namespace Assets::Scripts {

namespace {

ControllerManager* Registry() {
    return ControllerManager::Instance();
}

// The bars borrow the menu's flying "+N" items.
template <class TItem>
void LendMenuItems(MenuQuestBarBase& bar, MenuSceneController& menu,
                   TItem* (MenuSceneController::*spawn)(int, engine::RectTransform&),
                   void (MenuSceneController::*despawn)(engine::Handle<TItem>)) {
    // The bar keeps these callbacks, so they hold the scene by handle: once the menu is gone,
    // spawning gives null and despawning does nothing.
    engine::Handle<MenuSceneController> scene(&menu);
    bar._spawnCollectItem = [scene, spawn](int amount, engine::RectTransform& target) -> CollectRewardItem* {
        MenuSceneController* live = scene.Get();
        return live != nullptr ? (live->*spawn)(amount, target) : nullptr;
    };
    // The bar knows its items only by their base type, so the cast back to TItem is right only for
    // items that came from the spawn callback above.
    bar._despawnCollectItem = [scene, despawn](CollectRewardItem& item) {
        if (MenuSceneController* live = scene.Get()) {
            (live->*despawn)(engine::Handle<TItem>(static_cast<TItem*>(&item)));
        }
    };
}

// The side cards keep clear of the Play button between the side columns.
constexpr engine::Vector2 kMenuCardSize{180.0f, 210.0f};

class StarChestFeature : public MenuStarChestFeature {
public:
    explicit StarChestFeature(const MenuSceneContext& context) {
        // The two quest cards are centred at y 120 and y -120. With a height of 210 they reach
        // down to 15 and up to -15, which leaves a gap of 30 under a shared parent. A taller card
        // needs new offsets as well.
        _bar = &BuildMenuStarChestQuestBar(context.parent, Ui::Place::Center(kMenuCardSize, {0, 120}),
                                           context.menu.GetGoldBarUI(), context.menu._playButton);
        // Has to follow the assignment above, because it writes the callbacks into the bar that
        // was just built.
        LendMenuItems<CollectStarItem>(*_bar, context.menu, &MenuSceneController::SpawnCollectStarItem,
                                       &MenuSceneController::DespawnCollectStarItem);
        BarObject = &_bar->GetGameObject();
    }
    void ResetStarChestQuestIfNecessary() override {
        if (ChestQuestController* chest = Chest()) {
            chest->ResetStarChestQuestIfNecessary();
        }
    }
    bool ShouldShowStarChestQuestBarUI() override {
        return Chest() != nullptr && Chest()->ShouldShowStarChestQuestBarUI();
    }
    engine::Sequence PlayStarAnimations() override {
        MenuStarChestQuestBarUI* bar = _bar.Get();
        if (bar == nullptr) {
            return {};
        }
        // The bar may have nothing to play and return no sequence; the caller then gets an empty
        // one, the same as when the bar is gone.
        return bar->PlayStarAnimations({}).value_or(engine::Sequence{});
    }
    bool IsStarChestQuestFinished() override {
        return Chest() != nullptr && Chest()->IsStarChestQuestFinished();
    }
    bool ShouldShowStarChestQuestRewardPage() override {
        return Chest() != nullptr && Chest()->ShouldShowStarChestQuestRewardPage();
    }
    int GetStarChestQuestFillAmount() override {
        return Chest() != nullptr ? Chest()->GetStarChestQuestFillAmount() : 0;
    }
    void ShowStarChestQuestRewardPage(Action onClose) override {
        if (ChestQuestController* chest = Chest()) {
            chest->ShowStarChestQuestRewardPage(std::move(onClose));
        } else if (onClose) {
            // With no controller there is no page to close, so the callback runs at once and a
            // caller that waits for it can go on.
            onClose();
        }
    }
    bool IsCollectRewardsCoroutineActive() override {
        MenuStarChestQuestBarUI* bar = _bar.Get();
        return bar != nullptr && bar->IsCollectRewardsCoroutineActive();
    }

private:
    // Looked up anew on each call instead of being stored, so a controller that is bound later or
    // goes away is noticed by the next call.
    static ChestQuestController* Chest() {
        ControllerManager* registry = Registry();
        return registry != nullptr ? registry->ChestQuestController.Get() : nullptr;
    }
    engine::Handle<MenuStarChestQuestBarUI> _bar;
};

class PiggyBankFeature : public MenuPiggyBankFeature {
public:
    explicit PiggyBankFeature(const MenuSceneContext& context) {
        // Mirrors the star chest below the centre and lends gold items instead of stars.
        _bar = &BuildMenuPiggyBankQuestBar(context.parent, Ui::Place::Center(kMenuCardSize, {0, -120}),
                                           context.menu.GetGoldBarUI());
        LendMenuItems<CollectGoldItem>(*_bar, context.menu, &MenuSceneController::SpawnCollectGoldItem,
                                       &MenuSceneController::DespawnCollectGoldItem);
        BarObject = &_bar->GetGameObject();
    }
    bool ShouldShowPiggyBankQuestBarUI() override {
        return Piggy() != nullptr && Piggy()->ShouldShowPiggyBankQuestBarUI();
    }
    engine::Sequence PlayGoldAnimations() override {
        MenuPiggyBankQuestBarUI* bar = _bar.Get();
        if (bar == nullptr) {
            return {};
        }
        return bar->PlayGoldAnimations({}).value_or(engine::Sequence{});
    }
    void ShowPiggyBankQuestRewardPage() override {
        // There is no close callback to honour here, so without a controller the call simply does
        // nothing.
        if (PiggyBankQuestController* piggy = Piggy()) {
            piggy->ShowPiggyBankQuestRewardPage();
        }
    }

private:
    static PiggyBankQuestController* Piggy() {
        ControllerManager* registry = Registry();
        return registry != nullptr ? registry->PiggyBankQuestController.Get() : nullptr;
    }
    engine::Handle<MenuPiggyBankQuestBarUI> _bar;
};

// Keeps no handle to its button, since the answers come from the offer controller and only
// BarObject refers to the widget.
class WelcomeOfferFeature : public MenuWelcomeOfferFeature {
public:
    explicit WelcomeOfferFeature(const MenuSceneContext& context) {
        MenuWelcomeOfferBarUI& button = BuildMenuWelcomeOfferBar(
            context.parent, Ui::Place::Center({170, 170}), context.menu.GetGoldBarUI());
        BarObject = &button.GetGameObject();
    }
    bool ShouldShowMenuWelcomeOfferUI() override {
        return Offer() != nullptr && Offer()->ShouldShowMenuWelcomeOfferUI();
    }
    bool ShouldShowWelcomeOfferPopup() override {
        return Offer() != nullptr && Offer()->ShouldShowWelcomeOfferPopup();
    }
    bool ShouldShowWelcomeOfferPopupAutomatic() override {
        return Offer() != nullptr && Offer()->ShouldShowWelcomeOfferPopupAutomatic();
    }
    void ShowWelcomeOfferPopup(GoldBarUI* goldBar, Action onComplete) override {
        if (WelcomeOfferController* offer = Offer()) {
            offer->ShowWelcomeOfferPopup(goldBar, std::move(onComplete));
        } else if (onComplete) {
            // Keeps the promise of onComplete even when no popup can be shown, so the menu's flow
            // does not stop here.
            onComplete();
        }
    }
    engine::Event<>* OnWelcomeOfferFinish() override {
        WelcomeOfferController* offer = Offer();
        // Points into the controller, which keeps ownership. Callers must check for null and must
        // not hold the pointer longer than the controller lives.
        return offer != nullptr ? &offer->OnWelcomeOfferFinish : nullptr;
    }

private:
    static WelcomeOfferController* Offer() {
        ControllerManager* registry = Registry();
        return registry != nullptr ? registry->WelcomeOfferController.Get() : nullptr;
    }
};

} // namespace

// Only stores the factories and builds no widget yet, so it has to run before the menu asks for
// its features. A second call replaces the factories of the first.
void PlugEconomyIntoMenu(engine::GameObject& registryObject) {
    MenuPlugIns& plugIns = MenuPlugIns::Of(registryObject);
    plugIns.StarChest = [](const MenuSceneContext& context) {
        return std::make_unique<StarChestFeature>(context);
    };
    plugIns.PiggyBank = [](const MenuSceneContext& context) {
        return std::make_unique<PiggyBankFeature>(context);
    };
    plugIns.WelcomeOffer = [](const MenuSceneContext& context) {
        return std::make_unique<WelcomeOfferFeature>(context);
    };
}

} // namespace Assets::Scripts
