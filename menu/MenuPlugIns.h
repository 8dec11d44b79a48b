#pragma once

#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "framework/ui/views/ViewArgs.h"

// The places where the live features, the shop and the score table plug into the menu scene. A feature
// registers a factory on the registry's `MenuPlugIns` (from its wiring function); each time the menu
// scene is built, the menu calls the factory with the container the feature builds its bar or page in,
// and keeps the object it returns for the life of the scene. A slot left empty is a feature that is not
// there: its bar is absent, its questions answer "nothing to show", and its steps of the opening chain
// count as done at once. See menu/README.md.
namespace Assets::Scripts {

class BaseMenuPage;
class GoldBarUI;
class MenuSceneController;
class MenuUI;
struct MenuScoreProgressConfig;

// What a factory is handed: the scene's controller and pager, and the container its bar or page goes in.
struct MenuSceneContext {
    MenuSceneController& menu;
    MenuUI& pager;
    engine::GameObject& parent;
};

// A feature with a bar on the main page. The menu shows and hides `BarObject` (when set) itself.
class MenuBarFeature {
public:
    virtual ~MenuBarFeature() = default;
    engine::Handle<engine::GameObject> BarObject;
};

// The weekly challenge: its controller's questions and its bar's steps, in the order the opening chain
// asks them. A step that returns an empty sequence has nothing to wait for.
class MenuWeeklyChallengeFeature : public MenuBarFeature {
public:
    virtual void ResetWeeklyChallengeDataIfNecessary() = 0;
    virtual bool ShouldShowWeeklyChallengeBarUI() = 0;
    virtual int GetWeeklyChallengeCurrentObjectiveCollectAmount() = 0;
    virtual int GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount() = 0;
    virtual int GetWeeklyChallengeNextObjectiveRequiredCollectAmount() = 0;
    virtual bool IsWeeklyChallengeCurrentObjectiveCollected() = 0;
    virtual bool AreWeeklyChallengeObjectivesCompleted() = 0;
    virtual bool ShouldShowWeeklyChallengeRewardPage() = 0;
    // Queues the reward page; `onClose` runs once it has closed.
    virtual void ShowWeeklyChallengeRewardPage(Action onClose) = 0;
    virtual bool ShouldShowWeeklyChallengeInfoPopupAutomatic() = 0;
    // Queues the info popup; `onClose` runs once it has closed.
    virtual void ShowWeeklyChallengeInfoPopupAutomatic(Action onClose) = 0;

    virtual void SetProgressBarText(int current, int required) = 0;
    virtual void SetProgressBarFillAmount(int current, int required) = 0;
    virtual engine::Sequence StartCollectObjectiveItemSequence(int amount) = 0;
    virtual engine::Sequence StartFillProgressBarSequence(int start, int current, int required) = 0;
    virtual engine::Sequence StartMoveRewardToClaimPageSequence() = 0;
    virtual void DespawnRewardUI() = 0;
    virtual void UpdateRewardUI() = 0;
    virtual engine::Sequence StartMoveNewRewardToBarSequence() = 0;
};

// The star-chest quest and its side bar (left column).
class MenuStarChestFeature : public MenuBarFeature {
public:
    virtual void ResetStarChestQuestIfNecessary() = 0;
    virtual bool ShouldShowStarChestQuestBarUI() = 0;
    // The stars earned since the last visit flying into the bar; empty when there are none.
    virtual engine::Sequence PlayStarAnimations() = 0;
    virtual bool IsStarChestQuestFinished() = 0;
    virtual bool ShouldShowStarChestQuestRewardPage() = 0;
    // The number of full chests.
    virtual int GetStarChestQuestFillAmount() = 0;
    // Queues one reward page; `onClose` runs once it has closed.
    virtual void ShowStarChestQuestRewardPage(Action onClose) = 0;
    virtual bool IsCollectRewardsCoroutineActive() = 0;
};

// The piggy-bank quest and its side bar (left column).
class MenuPiggyBankFeature : public MenuBarFeature {
public:
    virtual bool ShouldShowPiggyBankQuestBarUI() = 0;
    // The gold earned since the last visit flying into the bar; empty when there is none.
    virtual engine::Sequence PlayGoldAnimations() = 0;
    // After the piggy bank was bought.
    virtual void ShowPiggyBankQuestRewardPage() = 0;
};

// The welcome offer: its button on the main page (right column) and its popup.
class MenuWelcomeOfferFeature : public MenuBarFeature {
public:
    virtual bool ShouldShowMenuWelcomeOfferUI() = 0;
    virtual bool ShouldShowWelcomeOfferPopup() = 0;
    virtual bool ShouldShowWelcomeOfferPopupAutomatic() = 0;
    // Queues the popup over the menu's gold bar; `onComplete` (may be empty) runs once it has closed.
    virtual void ShowWelcomeOfferPopup(GoldBarUI* goldBar, Action onComplete) = 0;
    // Raised when the offer's time runs out; null when the feature has no such event.
    virtual engine::Event<>* OnWelcomeOfferFinish() = 0;
};

// The daily challenge: its page on the right of the pager and the questions of the bottom bar's mark.
class MenuDailyChallengeFeature {
public:
    virtual ~MenuDailyChallengeFeature() = default;
    // The page it built in the context's container.
    virtual BaseMenuPage& Page() = 0;
    virtual bool IsDailyChallengeV2ABActive() = 0;
    virtual bool IsDailyChallengeUnlocked() = 0;
    virtual bool IsDailyChallengeRewardClaimable() = 0;
};

class MenuPlugIns : public engine::Component {
public:
    template <class T> using Factory = std::function<std::unique_ptr<T>(const MenuSceneContext&)>;
    // Builds a pager page in the context's container (the full page) and returns it.
    using PageBuilder = std::function<BaseMenuPage&(const MenuSceneContext&)>;

    Factory<MenuWeeklyChallengeFeature> WeeklyChallenge;
    Factory<MenuStarChestFeature> StarChest;
    Factory<MenuPiggyBankFeature> PiggyBank;
    Factory<MenuWelcomeOfferFeature> WelcomeOffer;
    Factory<MenuDailyChallengeFeature> DailyChallenge;
    PageBuilder ShopMenuPage;
    // The score table of the checkpoint variant (players whose checkpoint status is 1); the menu's own
    // table serves when this is empty or gives nothing.
    std::function<const MenuScoreProgressConfig*()> CheckpointScoreProgressConfig;

    // The registry's plug-ins, made on first use; wiring functions call this with the registry's object.
    static MenuPlugIns& Of(engine::GameObject& registryObject);
    // Those of the live registry, or null.
    static MenuPlugIns* Current();
};

} // namespace Assets::Scripts
