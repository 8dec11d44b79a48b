// The game killed at random moments of play (a standard game, its revive and result page, the menu's
// settings): every restart finds the player record (with its gold and power-up ledger and its sync
// queues) and the saved games exactly as the last commit before the kill left them, and whole. The
// kills, the reports and the check are the kill harness's (tests/support/KillHarness.h).
//
// CALVIX_KILL_COUNT sets the number of kills (60 by default, 30 under the sanitizers;
// scripts/kill-test.sh runs more).

#include "../support/KillHarness.h"
#include "GameRun.h"

#include "framework/settings/SettingsController.h"
#include "menu/MenuSettingsPopup.h"
#include "menu/MenuUI.h"
#include "player/ServerSyncController.h"
#include "player/model/sync/ServerSyncTypes.h"

using namespace gameplaytest;
using testing_support::KillChild;

namespace {

// The player's roads, from the menu back to the menu.
struct Player {
    // Enough for a revive with gold every few games.
    static constexpr int kGoldPerChain = 60;

    GameRun& run;
    // Off while a road answers a popup itself.
    bool closePopups = true;

    // A standard game: the saved one resumed, else a new one; chains, each earning gold and queueing
    // its sync item, the game saved between chains as if sent to the background; at game over a
    // revive bought with gold when the player has enough, else the revive declined and the result
    // page's Next.
    void StandardGame() {
        const testing_support::StoredState before = testing_support::ReadStoredState(run.services->Store());
        CalvixGameplaySceneController& scene = run.OpenGame();
        KillChild::Game(before.StandardSaved(), before.saveScore, scene.IsProgressLevel(),
                        scene.GetAllTimeScore());
        run.SkipPowerUpTutorials();
        for (;;) {
            // A few chains, then the board is over: a played-out board takes a few thousand frames,
            // and the kills should land in the game's ending as often as in its play.
            for (int chains = 2 + static_cast<int>(run.rng() % 12); !run.Scene()->IsGameFinished();
                 --chains) {
                if (chains == 0) {
                    run.Board().OnGameOver.Invoke();
                    break;
                }
                if (!run.PlayOneChain())
                    break;
                run.Registry().CurrencyDataController->EarnGoldFromGameplay(kGoldPerChain);
                run.Registry().ServerSyncController->AddGoldTransactionServerSyncItem(
                    S::CoinTransactionTypes::Earn, kGoldPerChain);
                run.Scene()->SaveGameplayProgress();
                run.Frame();
            }
            closePopups = false;
            run.RunUntil([&] {
                run.AnswerBlockPopups();
                return run.Revive() != nullptr || run.ResultPage() != nullptr;
            });
            RevivePopup* revive = run.Revive();
            if (revive == nullptr ||
                run.Registry().UserController->GetGold() < revive->GetReviveGoldPriceByTier())
                break;
            KillChild::Road("revive");
            run.Frames(20); // the scale-in
            revive->OnReviveButtonClicked();
            closePopups = true;
            run.RunUntil([&] { return !run.Scene()->IsGameFinished() && run.Ready(); });
            KillChild::Road("game");
        }
        closePopups = true;
        run.DeclineRevive();
        run.RunUntil([&] { return run.ResultPage() != nullptr; });
        KillChild::Road("result");
        if (run.ResultPage() != nullptr)
            run.ResultPage()->OnNextButtonClicked();
        run.RunUntilScene("MenuScene");
    }

    // The menu's settings popup: both switches flipped, then closed.
    void Settings() {
        S::MenuUI* menu = nullptr;
        if (!run.RunUntil([&] {
                menu = run.runtime.FindObjectOfType<S::MenuUI>();
                return menu != nullptr && menu->IsButtonClickable() &&
                       !run.Registry().PopupController->IsPopupActive();
            }))
            return;
        closePopups = false;
        menu->OnSettingsButtonClicked();
        S::MenuSettingsPopup* popup = nullptr;
        run.RunUntil([&] {
            popup =
                dynamic_cast<S::MenuSettingsPopup*>(run.Registry().PopupController->GetCurrentActivePopup());
            return popup != nullptr;
        });
        if (popup != nullptr) {
            run.Frames(20);
            popup->OnSoundButtonClicked();
            run.Frames(10);
            popup->OnVibrationButtonClicked();
            run.Frames(10);
            popup->OnCloseButtonClicked();
        }
        closePopups = true;
        run.RunUntil([&] { return !run.Registry().PopupController->IsPopupActive(); });
    }
};

} // namespace

// The child: reports what is on disk, starts the game on the folder and plays on until it is killed
// (the last child of a folder only starts, so that its start is checked too).
TEST(DataSafetyChild, ScriptedPlay) {
    if (!KillChild::Begin())
        GTEST_SKIP() << "run by DataSafety.KilledAtRandomMomentsTheGameAlwaysComesBackWhole";
    GameRun run{KillChild::Folder()};
    ASSERT_TRUE(run.services);
    KillChild::Watch(run.services->Store());
    run.rng.seed(KillChild::Seed());
    Player player{run};
    run.afterFrame = [&] {
        KillChild::EndOfFrame();
        // The player closes whatever popup comes up: a reward is taken as it stands, a revive declined.
        if (!player.closePopups)
            return;
        const S::ControllerManager* registry = S::ControllerManager::Instance();
        S::PopupController* popups = registry != nullptr ? registry->PopupController.Get() : nullptr;
        if (S::Popup* popup = popups != nullptr ? popups->GetCurrentActivePopup() : nullptr)
            popup->OnCloseButtonClicked();
    };
    ASSERT_TRUE(run.RunUntilScene("MenuScene"));
    if (KillChild::IsLast())
        return;
    // A game under way goes on first; between games the player now and then opens the settings.
    for (;;) {
        if (run.rng() % 4 == 0 && testing_support::ReadStoredState(run.services->Store()).save == 0) {
            KillChild::Road("settings");
            player.Settings();
        }
        KillChild::Road("game");
        player.StandardGame();
    }
}

TEST(DataSafety, KilledAtRandomMomentsTheGameAlwaysComesBackWhole) {
    testing_support::KillRunSettings settings;
    settings.childTest = "DataSafetyChild.ScriptedPlay";
    settings.kills = testing_support::KillCount(60);
    const testing_support::KillRun run = testing_support::RunKills(settings);
    std::printf("%s\n", run.Summary().c_str());
    EXPECT_GT(run.resumed, 0) << "the children got far enough to resume a saved game";
}
