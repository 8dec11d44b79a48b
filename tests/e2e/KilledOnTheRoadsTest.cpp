// The game killed at random moments of the player's roads, played by touch: every restart finds the
// player record (gold, ledger, granted purchases, daily, weekly and star-chest records, sync queues) and
// the saved games exactly as the last commit before the kill left them, and whole. The kills, the
// reports and the check are the kill harness's (tests/support/KillHarness.h).
//
// The children of a folder carry one player on from kill to kill: a game under way is resumed, and
// between games the player plays another standard game. Games are cut short after a few chains (the
// board is declared over), so that kills land in the revive offer, the result page and the menu's
// pages after a game as often as in play; the score multiplier fills the star chest in a few games.
//
// CALVIX_KILL_COUNT sets the number of kills (60 by default, 30 under the sanitizers;
// scripts/kill-test.sh runs more).

#include <gtest/gtest.h>

#include "../support/KillHarness.h"
#include "Roads.h"
#include "player/model/User.h"

namespace {

using namespace e2e;
using testing_support::KillChild;

constexpr const char* kConfigFile = "kill-config.json";

// Where the player is, as the screen shows it; reported whenever it changes, so that each kill is
// counted where it landed.
std::string Where(GameDriver& game, Player& player) {
    if (game.Registry() == nullptr)
        return "start";
    if (player.Page<S::StarChestQuestRewardPage>() != nullptr)
        return "star chest";
    if (player.Page<S::WeeklyChallengeRewardPage>() != nullptr)
        return "weekly claim";
    if (player.Popup<RevivePopup>() != nullptr)
        return "revive";
    const std::string scene = game.ActiveScene();
    if (scene == "GameplayScene") {
        if (game.runtime.FindObjectOfType<BaseGameResultPage>() != nullptr)
            return "result";
        return "game";
    }
    return scene == "MenuScene" ? "menu" : "start";
}

// A standard game from the menu's Play button: the saved one resumed, else a new one (the first-play
// tutorial first when it is due); a few chains, then the board is over. At the revive offer the
// player revives with gold when they have enough and plays on, else declines; then the result page's
// Next and back to the menu.
void PlayAStandardGame(GameDriver& game, Player& player, std::mt19937& rng) {
    const testing_support::StoredState before = testing_support::ReadStoredState(game.services->Store());
    ASSERT_TRUE(player.MenuTakesInput());
    game.TapButton("Play");
    ASSERT_TRUE(game.RunUntil([&] { return player.TouchesReachTheBoard(); }));
    if (player.Scene()->GetTutorial() != nullptr && player.Scene()->GetTutorial()->IsTutorialActive()) {
        ASSERT_TRUE(player.PlayTutorial());
    }
    ASSERT_TRUE(game.RunUntil([&] {
        player.AnswerGamePopups();
        return player.BoardReady() && player.CurrentPopup() == nullptr;
    }));
    KillChild::Game(before.StandardSaved(), before.saveScore, player.Scene()->IsProgressLevel(),
                    player.Scene()->GetAllTimeScore());
    for (;;) {
        for (int chains = 2 + static_cast<int>(rng() % 12); !player.Scene()->IsGameFinished(); --chains) {
            if (chains == 0) {
                player.Board().OnGameOver.Invoke();
                break;
            }
            ASSERT_TRUE(player.PlayOneChain());
        }
        ASSERT_TRUE(game.RunUntil([&] {
            player.AnswerGamePopups();
            return player.Revive() != nullptr || player.ResultPage() != nullptr;
        }));
        RevivePopup* revive = player.Revive();
        if (revive == nullptr || player.User().GetGold() < revive->GetReviveGoldPriceByTier())
            break;
        game.Tap(*revive->_reviveButton.button);
        ASSERT_TRUE(game.RunUntil([&] {
            player.AnswerGamePopups();
            return player.BoardReady() && !player.Scene()->IsGameFinished();
        }));
    }
    ASSERT_TRUE(player.DeclineTheRevive());
    game.Tap(*player.ResultPage()->_nextButton);
    ASSERT_TRUE(player.ReachMenu());
}

} // namespace

// The child: reports what is on disk, starts the game on the folder and plays the roads until it is
// killed (the last child of a folder only starts).
TEST(KilledOnTheRoadsChild, PlaysTheRoads) {
    if (!KillChild::Begin())
        GTEST_SKIP() << "run by KilledOnTheRoads.EveryRestartFindsWhatWasCommitted";
    const std::filesystem::path folder = KillChild::Folder();
    GameDriver::Options options = GameDriver::DefaultOptions(folder);
    options.configFile = folder / kConfigFile;
    GameDriver game(options);
    ASSERT_TRUE(game.services);
    KillChild::Watch(game.services->Store());
    Player player(game, "kills/" + folder.filename().string());
    player.rng.seed(KillChild::Seed());
    std::mt19937 rng(KillChild::Seed());
    bool tracking = false;
    std::string where;
    game.afterFrame = [&] {
        KillChild::EndOfFrame();
        if (!tracking)
            return;
        if (std::string now = Where(game, player); now != where) {
            where = std::move(now);
            KillChild::Road(where);
        }
    };
    ASSERT_TRUE(player.ReachMenu());
    if (KillChild::IsLast())
        return;
    tracking = true;
    for (;;)
        ASSERT_NO_FATAL_FAILURE(PlayAStandardGame(game, player, rng));
}

TEST(KilledOnTheRoads, EveryRestartFindsWhatWasCommitted) {
    testing_support::KillRunSettings settings;
    settings.childTest = "KilledOnTheRoadsChild.PlaysTheRoads";
    settings.kills = testing_support::KillCount(60);
    settings.prepareFolder = [](const std::filesystem::path& folder) {
        // The desktop counted as online, so that the store sells; remote values a player can set that
        // fill the star chest in a few games.
        std::ofstream(folder / kConfigFile)
            << R"({"StartupConfig": {"NetworkReachability": "AlwaysOnline"}})";
        std::ofstream(folder / "remote_config.json") << R"({"score_multiplier": 30})";
    };
    const testing_support::KillRun run = testing_support::RunKills(settings);
    std::printf("%s\n", run.Summary().c_str());
    EXPECT_GT(run.resumed, 0) << "the children got far enough to resume a saved game";
}
