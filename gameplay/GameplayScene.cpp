/*
 * Assembles the gameplay scene in one pass and wires its parts together through pointers and
 * setters. The scene controller is created early because nearly everything after it either takes a
 * reference to it or is registered with it; board, input and views follow, then the HUD with the
 * power-up bar, the popup and page layers, and finally the reward bars, rating and revive.
 * Configuration and the menu layer's popup controller come from the ControllerManager registry,
 * and the build carries on without them. The order of the steps matters, since several read what
 * an earlier one has set.
 */
#include "gameplay/GameplayScene.h"

#include "board/CalvixBoardViews.h"
#include "board/CalvixGameplayBoard.h"
#include "board/InputGameplayController.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/audio/AudioSource.h"
#include "engine/world/Camera.h"
#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PopupController.h"
#include "gameplay/CalvixGameplayMergeScoreBarUI.h"
#include "gameplay/CalvixGameplaySceneController.h"
#include "gameplay/GameResultGameplayController.h"
#include "gameplay/GameplayHud.h"
#include "gameplay/GameplayPowerUpUI.h"
#include "gameplay/GameplayPresenters.h"
#include "gameplay/GameplayWeeklyChallengeObjectiveUI.h"
#include "gameplay/PowerUpInformationUI.h"
#include "gameplay/RewardProgressBars.h"
#include "gameplay/SettingsGameplayController.h"
#include "gameplay_popups/CalvixGameplayPopupController.h"
#include "gameplay_popups/GameResultPages.h"
#include "gameplay_popups/RateUs.h"
#include "gameplay_popups/RevivePopup.h"
#include "gameplay_popups/ReviveVariantPopups.h"
#include "gameplay_popups/RewardPopups.h"
#include "gameplay_popups/SettingsPopups.h"
#include "player/LedgerGoldBarUI.h"
#include "player/NoConnectionWarningController.h"
#include "services/AdvertisementController.h"

namespace Assets::VornGames::Game::Scripts {

namespace Ui = ::Assets::Scripts::Ui;

namespace {
// Higher orders lie on top: HUD, then settings, then gameplay popups, then result pages. A new
// layer has to fit into this sequence.
constexpr int kHudSortingOrder = 10;
constexpr int kPopupSortingOrder = 20;
constexpr int kGameplayPopupSortingOrder = 30;
constexpr int kGameplayPageSortingOrder = 40;

// The ad break saves the game it interrupted: the advertisement service holds the scene as an opaque
// pointer, which is the scene controller that asked (BaseGameplaySceneController::ShowAdBreakInterstitial).
void SetUpAdBreakSave() {
    ::Assets::Scripts::AdvertisementController::SetAdBreakProgressSaver(
        [](::Assets::Scripts::BaseGameplaySceneController* opaque) -> std::function<void()> {
            engine::Handle<BaseGameplaySceneController> scene(
                reinterpret_cast<BaseGameplaySceneController*>(opaque));
            // The saver captures a handle, not the pointer, and looks the scene up only when it
            // runs. If the scene has gone by then, Get gives null and nothing is saved.
            return [scene] {
                if (BaseGameplaySceneController* game = scene.Get())
                    game->SaveProgress();
            };
        });
}
} // namespace

namespace {
// The three reward bars on the tables of the player's variant.
RewardProgressBars BuildGameplayRewardProgressBars(const CalvixGameplaySceneController& controller,
                                                   const ::Assets::Scripts::ConfigController* config) {
    // UseConfig takes addresses, so the tables are static: they outlive this call and are shared
    // by every later build of the scene, where plain locals would end with the function.
    static const ScoreRewardProgressConfig startWith500 = DefaultScoreRewardProgressConfig();
    static const StageRewardProgressConfig stageDefault = DefaultStageRewardProgressConfig();
    static const StageRewardProgressConfig stageSecond = SecondStageRewardProgressConfig();
    RewardProgressBars bars = BuildRewardProgressBars();
    // Stays null unless the checkpoint variant is active, the registry exists and its table
    // controller is alive. Missing any one of these, the score bar falls back to startWith500.
    const ScoreRewardProgressConfig* checkpoints = nullptr;
    if (controller.IsUserCheckpointABActive())
        if (::Assets::Scripts::ControllerManager* registry = ::Assets::Scripts::ControllerManager::Instance())
            if (const auto* tables = registry->ScoreRewardProgressConfigController.Get())
                checkpoints = tables->GetScoreRewardProgressConfig();
    bars.score->UseConfig(checkpoints != nullptr ? checkpoints : &startWith500);
    // Only the value 2 selects the second table. With 0 or 1, or with no configuration at all, the
    // stage bar uses the default one.
    const bool second = config != nullptr && config->GetIntConfig("stage_reward_progress_ab") == 2;
    bars.stage->UseConfig(second ? &stageSecond : &stageDefault);
    return bars;
}
} // namespace

CalvixGameplaySceneController& BuildGameplaySceneContent(engine::Runtime& runtime) {
    SetUpAdBreakSave();
    engine::Stage* stage = engine::Stage::Of(runtime);
    // Checked before the first object is created, so a failure leaves no half-built scene behind;
    // only the ad-break saver has been set by then.
    if (stage == nullptr)
        throw std::logic_error("the gameplay scene needs a stage to show it");
    ::Assets::Scripts::ConfigController* config = nullptr;
    // Without a registry config stays null, and that null is passed on to the board and to the
    // reward bars.
    if (::Assets::Scripts::ControllerManager* registry = ::Assets::Scripts::ControllerManager::Instance())
        config = registry->ConfigController.Get();

    engine::GameObject& cameraObject = engine::GameObject::Create("GameCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();

    // Comes before the board because the board, its views and the power-up bar are all given this
    // controller while they are being built.
    auto& controller = engine::GameObject::Create("CalvixGameplaySceneController")
                           .AddComponent<CalvixGameplaySceneController>();
    // Three rising notes for consecutive merges.
    controller.SetMergeBlockAudio(&controller.GetGameObject().AddComponent<engine::AudioSource>(),
                                  {engine::AudioClip::Tone("Merge1", 523.0f, 0.12f),
                                   engine::AudioClip::Tone("Merge2", 659.0f, 0.12f),
                                   engine::AudioClip::Tone("Merge3", 784.0f, 0.12f)});

    auto& board = engine::GameObject::Create("Board").AddComponent<CalvixGameplayBoard>();
    board.Build(*stage, camera, config, controller);
    board.Board().SetServices(&controller);
    auto& input =
        engine::GameObject::Create("InputGameplayController").AddComponent<InputGameplayController>();
    board.ConnectInput(input);
    controller.SetInput(&input);
    // The views are built from a board that already has its services and input. The result is used
    // in two places: Tutorial and Swap go to the controller here, Blackout waits until the
    // power-up buttons exist.
    const CalvixBoardViews views = BuildBoardViews(board, controller);
    // Hands over the tutorial that GetTutorial is asked for below, so this has to stay ahead of
    // the HUD and the power-up bar.
    controller.SetBoard(board, views.Tutorial);
    controller.SetSwapFeedback(views.Swap);

    Ui::ScreenCanvas hudScreen = Ui::MakeScreenCanvas("GameplayCanvas", kHudSortingOrder);
    auto& hud = hudScreen.canvas->GetGameObject().AddComponent<GameplayHud>();
    engine::GameObject& hudArea = hudScreen.safeArea->GetGameObject();
    // The HUD is built first because the merge score bar below builds itself from it. The
    // components sit on the canvas object, while their pictures go under the safe area.
    hud.Build(hudArea);
    hud.SetInput(&input);
    hud.SetTutorial(controller.GetTutorial());
    controller.SetHud(&hud);
    auto& mergeScoreBar = hudScreen.canvas->GetGameObject().AddComponent<CalvixGameplayMergeScoreBarUI>();
    mergeScoreBar.Build(hud);
    controller.SetMergeScoreBar(&mergeScoreBar);
    controller.SetGoldBar(&::Assets::Scripts::BuildGoldBar<::Assets::Scripts::GameplayGoldBarUI>(hudArea));
    auto& objectiveUI = hudScreen.canvas->GetGameObject().AddComponent<GameplayWeeklyChallengeObjectiveUI>();
    objectiveUI.Build(hudArea);
    controller.SetWeeklyChallengeObjectiveUI(&objectiveUI);
    ::Assets::Scripts::BuildNoConnectionIndicator(hudArea);
    auto& information =
        engine::GameObject::Create("PowerUpInformationUI").AddComponent<PowerUpInformationUI>();
    // The panel is complete before the power-up bar is built, since each button receives a pointer
    // to it.
    information.Build(hudArea);
    controller.SetPowerUpInformation(&information);
    auto& powerUps = hudScreen.canvas->GetGameObject().AddComponent<GameplayPowerUpUI>();
    // A locked button's unlock score is the target of the checkpoint of its number on the game's
    // checkpoint bar (the bars are set on the controller before any button is prepared).
    auto targetOfTier = [&controller](int tier) {
        // Looks the bar up on each call, because the reward bars are set only near the end of this
        // build. No score bar gives 0, which Parts defines as unknown. The captured controller is
        // the component itself, not a local, so the lambda stays usable after this function
        // returns.
        const GameplayScoreRewardProgressBarUI* bar = controller.GetRewardProgressBars().score;
        return bar != nullptr ? bar->GetCurrentTargetScoreFromTier(tier) : 0;
    };
    // The values follow the field order of Parts, so a change to that struct must be matched here.
    // CollectItemContainer is left out and stays null, as the bar makes it itself.
    powerUps.Build(hudArea, {&controller, &information, controller.GetTutorial(), &input, targetOfTier});
    controller.SetPowerUpUI(&powerUps);
    if (views.Blackout != nullptr) {
        // The buttons come from powerUps.Build, so they can be registered with the blackout only
        // after it.
        for (auto type : {PowerUpTypes::Type1, PowerUpTypes::Type2, PowerUpTypes::Type3})
            views.Blackout->SetPowerUpButton(type, &powerUps.GetPowerUpUIItem(type)->GetGameObject());
        views.Blackout->SetInformationPanel(
            information.Panel(), [&information, &powerUps](PowerUpTypes type) {
                // The panel's text is taken from the button's own configuration at the moment of
                // the call. A type without a button leaves the panel as it was.
                if (const GameplayPowerUpItemUI* item = powerUps.GetPowerUpUIItem(type))
                    information.SetPowerUpInfo(&item->GetConfig());
            });
        controller.SetBlackout(views.Blackout);
    }

    // A separate canvas from the one BuildGameplayPresenters makes under the same name: this one
    // has order 20, that one 30, so gameplay popups cover what is drawn here.
    Ui::ScreenCanvas popupScreen = Ui::MakeScreenCanvas("GameplayPopupCanvas", kPopupSortingOrder);
    auto& settings = popupScreen.canvas->GetGameObject().AddComponent<SettingsGameplayController>();
    controller.SetSettings(&settings);

    // The gameplay layer: its popups carry the board's block popups, its pages the result pages.
    GameplayPresenters presenters =
        BuildGameplayPresenters(kGameplayPopupSortingOrder, kGameplayPageSortingOrder);
    auto& blockPopups = presenters.popups->GetGameObject().AddComponent<CalvixGameplayPopupController>();
    blockPopups._popupGameplayController = presenters.popups;
    controller.SetGameplayPopupController(&blockPopups);
    // Both templates must be in place before a result page is opened, because the opener copies
    // the presenter's template into the record at that moment.
    presenters.pages->_gameResultPage = GameResultPageTemplate();
    presenters.pages->_dailyChallengeGameResultPage = DailyChallengeGameResultPageTemplate();
    auto& result = presenters.pages->GetGameObject().AddComponent<GameResultGameplayController>();
    result._pageGameplayController = presenters.pages;
    controller.SetGameResult(&result);

    // The offers at the end of a game open on the menu layer's popup queue.
    if (::Assets::Scripts::ControllerManager* registry = ::Assets::Scripts::ControllerManager::Instance())
        if (::Assets::Scripts::PopupController* popups = registry->PopupController.Get()) {
            // This controller belongs to the registry and is not created here, so its templates
            // are assigned again on every build. If it is absent, the scene is still built,
            // without these offers being set.
            popups->_revivePopup = RevivePopupTemplate();
            popups->_settingsPopup = SettingsPopupTemplate();
            popups->_supportPopup = SupportPopupTemplate();
            popups->_rateUsPopup = RateUsPopupTemplate();
            popups->_scoreRewardPopup = ScoreRewardPopupTemplate();
            popups->_stageRewardPopup = StageRewardPopupTemplate();
            popups->_revivePopupLevelReviveWithAd = RevivePopupLevelReviveWithAdTemplate();
            popups->_revivePopupDailyReviveWithAdAB = RevivePopupDailyReviveWithAdABTemplate();
            popups->_scoreRewardPopupGamificationAB = ScoreRewardPopupGamificationABTemplate();
        }
    // From here on targetOfTier can find a score bar. The call needs the finished controller,
    // which it asks whether the checkpoint variant is active.
    controller.SetRewardProgressBars(BuildGameplayRewardProgressBars(controller, config));
    controller.SetRateUs(
        &engine::GameObject::Create("RateUsGameplayController").AddComponent<RateUsGameplayController>());
    controller.SetRevive(
        &engine::GameObject::Create("ReviveGameplayController").AddComponent<ReviveGameplayController>());
    // The component belongs to its game object; the caller gets a reference to use, not something
    // to delete.
    return controller;
}

} // namespace Assets::VornGames::Game::Scripts
