#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ObjectPool.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/models/ProductTypes.h"
#include "framework/ui/views/ViewArgs.h"
#include "menu/MenuPlugIns.h"

namespace Assets::Scripts {

class UserController;
class SceneLoadingController;
class AudioController;
class SessionDataController;
class SupportLogController;
class PageController;
class PopupController;
class InformationTextController;
class AdvertisementController;
class PurchaseController;
class GoldBarUI;
class CollectStarItem;
class CollectGoldItem;
class MenuUI;
class MenuScoreProgressBarUI;

// Where the main page's pieces go for one screen shape, one remove-ads state and whether the weekly bar
// shows. Positions are anchored positions in the main page, in canvas units.
struct MenuLayout {
    float scoreBarScale = 1.0f;
    engine::Vector2 scoreBarPosition;
    float playButtonScale = 1.0f;
    engine::Vector2 playButtonPosition;
    float removeAdsButtonScale = 1.0f;
    engine::Vector2 removeAdsButtonPosition;
    engine::Vector2 welcomeOfferBarPosition;
    float sideBarsY = 0.0f;
    float stagePathBarScale = 1.0f;
    engine::Vector2 stagePathBarPosition;
};
MenuLayout MenuLayoutFor(bool tablet, bool adsRemoved, bool weeklyBarShown);

// True on a screen whose short side over its long side is above 0.65 (read from the stage's screen, so
// each scene takes the shape it is built on).
bool IsTabletScreen(engine::Runtime& runtime);

// Drives the menu scene: lays it out for the device and the offers in force, then runs the opening
// chain with input blocked (score bar, weekly fill-and-claim, side bars, star-chest reward pages,
// automatic popups), each awaited before the next, and releases input at the end. While the scene lives
// it answers purchases by re-laying out the menu and animating gold, and lends the quest bars its two
// pools of flying "+N" items.
class MenuSceneController : public engine::Component {
public:
    static constexpr const char* kScreenLogLine = "Current Game Screen -> Main Menu";

    // Scene parts, wired by the builder.
    engine::Handle<engine::CanvasGroup> _canvasGroup;
    engine::Handle<engine::RectTransform> _playButton;
    engine::Handle<engine::RectTransform> _removeAdsButton;
    engine::Handle<engine::RectTransform> _leftBar;
    engine::Handle<engine::RectTransform> _rightBar;
    engine::Handle<engine::RectTransform> _scoreProgressBar;
    engine::Handle<engine::RectTransform> _stageProgressBar;
    engine::Handle<engine::RectTransform> _stagePathBar;
    engine::Handle<GoldBarUI> _goldBarUI;
    engine::Handle<MenuScoreProgressBarUI> _menuScoreProgressBarUI;
    engine::Handle<MenuUI> _menuUI;
    engine::Handle<engine::GameObject> _starItemContainer;
    engine::Handle<engine::GameObject> _goldItemContainer;
    engine::ObjectPool _starItemPool;
    engine::ObjectPool _goldItemPool;

    // The plugged-in features for this scene; null where a feature is not there.
    std::unique_ptr<MenuWeeklyChallengeFeature> _weeklyChallenge;
    std::unique_ptr<MenuStarChestFeature> _starChest;
    std::unique_ptr<MenuPiggyBankFeature> _piggyBank;
    std::unique_ptr<MenuWelcomeOfferFeature> _welcomeOffer;

    // --- For the quest bars --------------------------------------------------------------------------
    CollectStarItem* SpawnCollectStarItem(int starAmount, engine::RectTransform& target);
    void DespawnCollectStarItem(engine::Handle<CollectStarItem> item);
    CollectGoldItem* SpawnCollectGoldItem(int goldAmount, engine::RectTransform& target);
    void DespawnCollectGoldItem(engine::Handle<CollectGoldItem> item);
    GoldBarUI* GetGoldBarUI() const { return _goldBarUI.Get(); }

    // --- Layout ---------------------------------------------------------------------------------------
    void ArrangeMenuScene();
    void ArrangeAppropriateUI();
    void ShowAppropriateBars();
    void SetGoldBarUIStatus(bool status);
    void ArrangeAppropriateWeeklyChallengeBarUI();
    void ArrangeLeftSideBars();
    void ArrangeRightSideBars();
    void ArrangeAppropriateStarChestQuestBarUI();
    void ArrangeAppropriatePiggyBankQuestBarUI();
    void ArrangeAppropriateRemoveAdsUI();
    void ArrangeAppropriateWelcomeOfferUI();
    bool IsWeeklyBarShown() const;

    // --- Opening chain --------------------------------------------------------------------------------
    bool ShouldShowAppropriatePages();
    bool ShouldShowAppropriatePopups();
    bool IsOpeningChainRunning() const { return _openingChain.IsRunning(); }

    // --- Purchases ------------------------------------------------------------------------------------
    void OnPurchaseItemStarted(ProductTypes product);
    void OnPurchaseItemSucceed(ProductTypes product);
    // A piggy-bank or welcome-offer purchase that fails (to start, or later) gives the gold bar back its
    // balance.
    void OnPurchaseItemFailed();
    void OnWelcomeOfferFinish();

    engine::Routine InvokeActionAfterGivenTime(float seconds, Action action);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine OpeningChain();
    engine::Routine WeeklyChallengeFillClaimRoutine(int startAmount, int lastGameAmount);
    engine::Routine RewardPagesRoutine();
    engine::Routine AutomaticPopupsRoutine();
    void SetBarActive(MenuBarFeature* feature, bool active);
    static bool IsBarActiveInHierarchy(const MenuBarFeature* feature);
    void PlaceMainPage(const MenuLayout& layout);
    // Sets the flag and returns the callback that clears it.
    Action WaitingStep(bool MenuSceneController::*flag);
    bool IsTablet() const;

    engine::Handle<UserController> _userController;
    engine::Handle<SceneLoadingController> _sceneLoadingController;
    engine::Handle<AudioController> _audioController;
    engine::Handle<SessionDataController> _sessionDataController;
    engine::Handle<SupportLogController> _supportLogController;
    engine::Handle<PageController> _pageController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<InformationTextController> _informationTextController;
    engine::Handle<AdvertisementController> _advertisementController;

    engine::RoutineHandle _openingChain;
    engine::RoutineHandle _weeklyChallengeFillClaimRoutine;
    engine::RoutineHandle _rewardPagesRoutine;
    engine::RoutineHandle _automaticPopupsRoutine;
    engine::Subscription _welcomeOfferFinish;
    std::vector<engine::Subscription> _purchaseEvents;
    // The product whose purchase runs, as its start told.
    std::optional<ProductTypes> _purchasing;
    // What the chain's waits look at.
    int _scoreBarPlayed = -1;
    std::array<engine::Sequence, 2> _sideBarSequences;
    bool _isWeeklyRewardPageOpen = false;
    bool _isRewardPageOpen = false;
    bool _isPopupOpen = false;
};

// Shows the menu's connection state; it keeps the last pause time and can restart the game while its
// restart flag is set.
class MenuConnectionController : public engine::Component {
public:
    bool _isRestartActive = true;
    double _lastPauseTime = 0.0;

    void RestartGame();

protected:
    void OnApplicationPause(bool paused) override;
};

} // namespace Assets::Scripts
