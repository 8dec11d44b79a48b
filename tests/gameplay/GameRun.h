#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "../support/GameHost.h"
#include "../support/LayoutCheck.h"
#include "../support/LegalChain.h"
#include "../support/TempFolder.h"
#include "../support/TestPaths.h"
#include "board/CalvixGameplayBoard.h"
#include "board/InputGameplayController.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Camera.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/views/FrameworkPopups.h"
#include "framework/ui/views/PopupController.h"
#include "gameplay/CalvixGameplaySceneController.h"
#include "gameplay/GameResultGameplayController.h"
#include "gameplay/GameplayHud.h"
#include "gameplay/GameplayPresenters.h"
#include "gameplay/SettingsGameplayController.h"
#include "gameplay_popups/CalvixBlockPopups.h"
#include "gameplay_popups/GameResultPages.h"
#include "gameplay_popups/RevivePopup.h"
#include "gameplay_popups/RewardPopups.h"
#include "gameplay_popups/SettingsPopups.h"
#include "platform/PreferenceStore.h"
#include "player/CurrencyDataController.h"
#include "player/GameplayProgressController.h"
#include "player/LedgerGoldBarUI.h"
#include "player/PlayTimeController.h"
#include "player/UserController.h"
#include "services/AdPlaceholderView.h"
#include "services/AdvertisementController.h"

namespace gameplaytest {

using namespace Assets::VornGames::Game::Scripts;
namespace S = ::Assets::Scripts;

inline constexpr double kFrame = testing_support::GameHost::kFrame;
inline constexpr int kWidth = 540;
inline constexpr int kHeight = 960;

inline testing_support::GameHost::Start RunStart(const std::filesystem::path& dataFolder, int width = kWidth,
                                                 int height = kHeight) {
    testing_support::GameHost::Start start;
    start.dataFolder = dataFolder;
    start.startUtcMilliseconds = 1'798'389'829'000;
    start.width = width;
    start.height = height;
    return start;
}

// One run of the whole game on a data folder, with a screen, frames on a manual clock and a player
// that drags chains with the pointer.
struct GameRun : testing_support::GameHost {
    explicit GameRun(const std::filesystem::path& dataFolder, int width = kWidth, int height = kHeight)
        : GameHost(RunStart(dataFolder, width, height)), folder(dataFolder) {}

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    CalvixGameplaySceneController* Scene() const { return Cached(_scene); }
    // From the first scene to a game whose board takes touches. A player who has not done the first-play
    // tutorial gets its small board instead.
    CalvixGameplaySceneController& OpenGame(bool tutorialCompleted = true) {
        EXPECT_TRUE(RunUntilScene("MenuScene"));
        if (tutorialCompleted)
            Registry().UserController->SetIsTutorialCompleted(true);
        Registry().SceneLoadingController->OpenScene("GameplayScene", true);
        EXPECT_TRUE(RunUntilScene("GameplayScene"));
        EXPECT_TRUE(
            RunUntil([&] { return Scene() != nullptr && (tutorialCompleted ? Ready() : TutorialReady()); }));
        return *Scene();
    }
    // The tutorial's step waits for its chain: its blocks are in play and touches reach the board.
    bool TutorialReady() const {
        const CalvixGameplayTutorialController* tutorial = Scene()->GetTutorial();
        if (Registry().SceneLoadingController->IsTransitionRunning() || tutorial == nullptr ||
            !tutorial->IsTutorialActive() || tutorial->TutorialBlockItems().empty() ||
            !Board().IsDetectQuintaraItemAvailable() || !Cached(_input)->IsInputDetectionActive())
            return false;
        for (CalvixBlockHandle block : tutorial->TutorialBlockItems()) {
            const CalvixBlockState* state = Board().Block(block);
            if (state == nullptr || !state->IsActivated)
                return false;
        }
        return true;
    }
    // Drags the finger through the blocks in order and lifts it.
    void Drag(const std::vector<CalvixBlockHandle>& chain) {
        std::vector<engine::Vector2> pixels;
        for (CalvixBlockHandle block : chain)
            pixels.push_back(PixelOf(block));
        stage.GetInput().PointerDown(0, pixels.front());
        Frames(1);
        for (engine::Vector2 p : pixels) {
            stage.GetInput().PointerMove(0, p);
            Frames(2);
        }
        stage.GetInput().PointerUp(0, pixels.back());
        Frames(1);
    }
    // The board takes a chain: every block has landed and is in play, and touches reach it.
    bool Ready() const {
        CalvixGameplayQuintaraController& board = Board();
        if (Registry().SceneLoadingController->IsTransitionRunning() ||
            !board.IsDetectQuintaraItemAvailable() || !Cached(_input)->IsInputDetectionActive())
            return false;
        for (CalvixBlockHandle block : *Scene()->GetBoard()->Generator().GetInstantiatedBlockList()) {
            const CalvixBlockState* state = board.Block(block);
            if (state == nullptr || !state->IsActivated)
                return false;
        }
        return true;
    }
    CalvixGameplayQuintaraController& Board() const { return Scene()->GetBoard()->Board(); }

    engine::Vector2 PixelOf(CalvixBlockHandle block) const {
        const Vector3 world = Board().Block(block)->TargetPosition;
        const Vector3 screen = Scene()->GetBoard()->GetCamera().WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    std::vector<CalvixBlockHandle> PickChain() {
        return testing_support::PickLegalChain(*Scene()->GetBoard(), rng);
    }
    // Drags a chain with the finger and waits until the board takes touches again (or the game ends). An
    // interstitial that comes up over the board as the finger moves takes the drag: the player closes it
    // and drags again.
    bool PlayOneChain() {
        const int before = Scene()->GetAllTimeScore();
        for (int attempt = 0; attempt < 3; ++attempt) {
            AnswerBlockPopups();
            const std::vector<CalvixBlockHandle> chain = PickChain();
            if (chain.empty())
                return false;
            Drag(chain);
            if (RunUntil([&] {
                    AnswerBlockPopups();
                    return Scene()->IsGameFinished() || (Scene()->GetAllTimeScore() > before && Ready());
                }))
                return true;
        }
        return false;
    }
    // The player takes the block popups as they come, declines the tier-up offer and closes an
    // interstitial that a long game brings up.
    void AnswerBlockPopups(bool closeAds = true) {
        if (auto* ad = closeAds ? Cached(_adPlaceholder) : nullptr;
            ad != nullptr && ad->_fullScreen && ad->_fullScreen->ActiveSelf())
            ad->Close();
        GameplayPopup* shown =
            Cached(_gameplayPopups) != nullptr ? _gameplayPopups->GetCurrentActivePopup() : nullptr;
        if (auto* popup = dynamic_cast<CalvixBlockPopup*>(shown); popup != nullptr && !popup->IsPopupClosed())
            popup->OnOkClicked();
        if (auto* offer = dynamic_cast<CalvixRewardedTierUpSecondPopup*>(shown);
            offer != nullptr && !offer->IsPopupClosed())
            offer->OnContinueButtonClicked();
        // A checkpoint's reward popup, once it has scaled in: the player takes the plain reward.
        if (auto* reward = dynamic_cast<RewardPopup*>(Registry().PopupController->GetCurrentActivePopup());
            reward != nullptr && !reward->IsAnswered() && reward->GetTransform().LocalScale().x == 1.0f) {
            if (onRewardPopup)
                onRewardPopup(*reward);
            ++rewardPopupsAnswered;
            reward->OnContinueButtonClicked();
        }
    }
    // The power-up tutorials count as done, so that a first-passed checkpoint's power-up does not stop
    // the board for its tutorial.
    void SkipPowerUpTutorials() {
        S::UserController& user = *Registry().UserController;
        user.SetIsHammerTutorialCompleted(true);
        user.SetIsSwapTutorialCompleted(true);
        user.SetIsMagnetTutorialCompleted(true);
    }
    // Whether the HUD shows the gold bar.
    bool GoldBarShown() const {
        const auto* bar = runtime.FindObjectOfType<S::GameplayGoldBarUI>(true);
        return bar != nullptr && bar->_goldBarUIRectTransform.Get() != nullptr &&
               bar->_goldBarUIRectTransform->GetGameObject().ActiveInHierarchy();
    }
    int rewardPopupsAnswered = 0;
    std::function<void(RewardPopup&)> onRewardPopup;
    // The revive offer on screen, if any.
    RevivePopup* Revive() const {
        auto* popup = dynamic_cast<RevivePopup*>(Registry().PopupController->GetCurrentActivePopup());
        return popup != nullptr && !popup->IsPopupClosed() ? popup : nullptr;
    }
    // Plays chains until the game is over and the revive offer is up. After `chainsBeforeGameOver` chains
    // the board declares the game over as it does when no pair is left (a whole game takes long).
    void PlayToTheReviveOffer(int chainsBeforeGameOver = 2000) {
        for (int chains = 0; !Scene()->IsGameFinished() && chains < chainsBeforeGameOver; ++chains)
            ASSERT_TRUE(PlayOneChain()) << "no chain on a board that is not over";
        if (!Scene()->IsGameFinished()) {
            ASSERT_TRUE(RunUntil([&] {
                AnswerBlockPopups();
                return Ready();
            }));
        }
        if (!Scene()->IsGameFinished())
            Board().OnGameOver.Invoke();
        ASSERT_TRUE(RunUntil([&] {
            AnswerBlockPopups(); // a checkpoint passed by the last chain pays out first
            return Revive() != nullptr;
        }));
        Frames(20); // the scale-in
    }
    // Gives up the revive: the close button until the offer has gone.
    void DeclineRevive() {
        for (int presses = 0; Revive() != nullptr && presses < 5; ++presses) {
            Revive()->OnCloseButtonClicked();
            Frames(40);
        }
        EXPECT_EQ(Revive(), nullptr);
    }
    // The result page, once its buttons take presses.
    GameResultPage* ResultPage() const {
        auto* page = runtime.FindObjectOfType<GameResultPage>();
        return page != nullptr && !page->IsSequenceRunning() ? page : nullptr;
    }
    std::optional<CalvixGameplayProgress> Saved() {
        return Registry().GameplayProgressController->LoadGameplayProgress<CalvixGameplayProgress>(
            "calvix", S::GameplayProgressController::GameModes::Standard);
    }
    void Screenshot(const std::string& name) {
        stage.BuildFrame();
        SaveFrame(std::filesystem::path(GameBinaryDir()) / "test-output" / name, engine::Color::Black());
    }

    // The analytics events sent so far, one JSON line each.
    std::string AnalyticsEvents() const {
        std::ifstream in(folder / "analytics_events.jsonl");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path folder;
    std::mt19937 rng{19};
    // The scene's objects the player looks at every frame, looked up again once they are gone.
    template <class T> T* Cached(engine::Handle<T>& handle) const {
        if (T* live = handle.Get())
            return live;
        handle = runtime.FindObjectOfType<T>();
        return handle.Get();
    }
    mutable engine::Handle<CalvixGameplaySceneController> _scene;
    mutable engine::Handle<InputGameplayController> _input;
    mutable engine::Handle<S::AdPlaceholderView> _adPlaceholder;
    mutable engine::Handle<PopupGameplayController> _gameplayPopups;
};

} // namespace gameplaytest
