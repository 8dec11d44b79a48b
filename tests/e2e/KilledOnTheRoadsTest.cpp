// The game killed at random moments of the player's roads, played by touch: every restart finds the
// player record (gold, ledger, granted purchases, daily, weekly and star-chest records, sync queues) and
// the saved games exactly as the last commit before the kill left them, and whole. The kills, the
// reports and the check are the kill harness's (tests/support/KillHarness.h). The child checks too that
// no commit lets a full star chest go before its page has paid it, so that a restart between two pages
// of one batch finds the chests not opened yet.
//
// The children of a folder carry one player on from kill to kill: a game under way is resumed, and
// between games the player plays another standard game, the day's challenge, or buys gold in the shop
// (which later revives a game). The week runs on a loopback game server that the parent keeps for all
// children, and every game merges the week's objective blocks when a chain can take one, so that the
// filled objectives are claimed on the menu. Standard games are cut short after a few chains (the
// board is declared over), so that kills land in the revive offer, the result page and the menu's
// pages after a game as often as in play; remote values make the day's target and the star chest
// reachable in a few games.
// Each start is three hours after the one before, so that a new day's challenge comes up now and then.
// Some starts go to the shop first and are stopped inside the commit that grants the pack, after the
// store has delivered it: the grant is then lost with the kill or on disk whole, never half or twice.
//
// CALVIX_KILL_COUNT sets the number of kills (60 by default, 30 under the sanitizers;
// scripts/kill-test.sh runs more).

#include <gtest/gtest.h>

#include "../support/KillHarness.h"
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "PlayerRoads.h"
#include "WeeklyRoad.h"
#include "player/model/User.h"

namespace {

using namespace e2e;
using testing_support::KillChild;

constexpr const char* kConfigFile = "kill-config.json";
constexpr const char* kServerVariable = "CALVIX_KILL_SERVER";
// The loopback game server's path on which a child tells it the account behind its ID token.
constexpr const char* kAccountPath = "kill-account";

// The server outlives the children and knows the account behind each ID token: a child tells it, and
// waits for the answer, as soon as its game has a token, before the game's next frame sends anything.
void TellTheServerTheAccount(GameDriver& game, std::string& told) {
    S::FirebaseController* firebase =
        game.IsRegistryUp() ? game.Registry().FirebaseController.Get() : nullptr;
    if (firebase == nullptr || firebase->Token().empty() || firebase->Token() == told)
        return;
    httplib::Client server(std::getenv(kServerVariable));
    const auto answer =
        server.Post(std::string("/") + kAccountPath, {{"Cookie", "__session=" + firebase->Token()}},
                    firebase->GetFirebaseUserId(), "text/plain");
    EXPECT_TRUE(answer && answer->status == 200) << "the game server was not told the account";
    told = firebase->Token();
}

// Where the player is, as the screen shows it; reported whenever it changes, so that each kill is
// counted where it landed.
std::string Where(GameDriver& game, Player& player) {
    if (!game.IsRegistryUp())
        return "start";
    if (const auto* sheet = game.runtime.FindObjectOfType<S::PurchaseConfirmSheet>();
        sheet != nullptr && sheet->IsShown())
        return "store sheet";
    if (player.Page<S::StarChestQuestRewardPage>() != nullptr)
        return "star chest";
    if (player.Page<S::WeeklyChallengeRewardPage>() != nullptr)
        return "weekly claim";
    if (player.Popup<RevivePopup>() != nullptr)
        return "revive";
    const std::string scene = game.ActiveScene();
    if (scene == "GameplayScene") {
        const bool daily =
            player.Scene() != nullptr &&
            player.Scene()->GetGameMode() == S::SessionDataController::GameModes::DailyChallenge;
        if (game.runtime.FindObjectOfType<BaseGameResultPage>() != nullptr)
            return daily ? "daily result" : "result";
        return daily ? "daily game" : "game";
    }
    if (scene != "MenuScene")
        return "start";
    const S::MenuUI* pager = game.runtime.FindObjectOfType<S::MenuUI>();
    const S::MenuPages page = pager != nullptr ? pager->CurrentMenuPage() : S::MenuPages::MainMenu;
    return page == S::MenuPages::ShopMenu             ? "shop"
           : page == S::MenuPages::DailyChallengeMenu ? "daily page"
                                                      : "menu";
}

// Every star the player has dropped into the star chest, as the store holds them: 100 for each chest
// opened (the tier counts them) and the stars in the record, full chests that wait for their pages
// included. Opening a chest moves its stars into the tier, so the figure never falls; a commit that let
// a chest go before its page paid it (a kill between two pages of one batch) would show as a fall.
int StarsDroppedIntoChests(platform::PreferenceStore& store) {
    platform::Preferences& secure = store.Secure();
    S::User user;
    if (!secure.HasKey(S::UserController::kUserDataKey) ||
        !platform::ReadJson(secure.GetString(S::UserController::kUserDataKey), user))
        return 0;
    return (user.HighestStarChestQuestTier - 1) * 100 +
           std::max(user.StarChestQuestData.CurrentStarCollectAmount, 0);
}

// A standard game from the menu's Play button: the saved one resumed, else a new one (the first-play
// tutorial first when it is due); a few chains (and those through the week's objective), then the board
// is declared over. At the revive offer the player revives with gold when they have enough and plays
// on, else declines; then the result page's Next and back to the menu.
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
            // Never in the middle of a power-up's tutorial, which the player finishes first.
            const CalvixGameplayTutorialController* tutorial = player.Scene()->GetTutorial();
            if (chains <= 0 && (tutorial == nullptr || !tutorial->IsTutorialActive())) {
                player.Board().OnGameOver.Invoke();
                break;
            }
            // Chains through the week's objective come on top: the player fills it before the end.
            bool objective = false;
            ASSERT_TRUE(PlayAChainForTheWeeksObjective(game, player, objective));
            chains += objective ? 1 : 0;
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
    options.startUtcMilliseconds += KillChild::StartNumber() * 3LL * 60 * 60 * 1000;
    GameDriver game(options);
    ASSERT_TRUE(game.services);
    KillChild::Watch(game.services->Store());
    // What the roads show, by folder: build/test-output/e2e/kills/folder-<n>/.
    Player player(game, "kills/folder-" + std::to_string(KillChild::FolderNumber()));
    player.rng.seed(KillChild::Seed());
    std::mt19937 rng(KillChild::Seed());
    int failures = 0;
    KillChild::OnFailure([&] {
        if (++failures <= 3)
            game.Screenshot("e2e/" + player.road + "/failure-" + std::to_string(failures));
    });
    std::string where;
    std::string told;
    int stars = StarsDroppedIntoChests(game.services->Store());
    game.afterFrame = [&] {
        KillChild::EndOfFrame();
        if (const int now = StarsDroppedIntoChests(game.services->Store()); now != stars) {
            EXPECT_GT(now, stars) << "a star chest left the record before its page paid it";
            stars = now;
        }
        TellTheServerTheAccount(game, told);
        if (std::string now = Where(game, player); now != where) {
            where = std::move(now);
            KillChild::Road(where);
        }
        // Every answer of the loopback server, and every password hash, is in before the next frame,
        // however busy the machine: the child plays the same frames each time it is started on the same
        // folder, so that a replay stops where the run did.
        ASSERT_TRUE(AwaitTheLoopback(*game.services)) << "the loopback game server did not answer";
    };
    if (!ReachTheMenuOnTheServersTime(game, player)) {
        game.Screenshot("e2e/" + player.road + "/menu-not-reached");
        FAIL() << "the menu never took input";
    }
    if (KillChild::IsLast())
        return;
    if (KillChild::StopsAtTheGrant()) {
        ASSERT_NO_FATAL_FAILURE(BuyGoldOnTheShopPage(game, player));
        FAIL() << "the grant of the pack never committed";
    }
    // A game under way goes on first.
    for (;;) {
        const bool saved = testing_support::ReadStoredState(game.services->Store()).StandardSaved();
        const unsigned road = saved ? 0 : rng() % 4;
        if (road == 2) {
            ASSERT_NO_FATAL_FAILURE(BuyGoldOnTheShopPage(game, player));
        } else if (road == 3 && S::DailyChallengePageStateOf(*player.Registry().DailyChallengeController) ==
                                    S::DailyChallengePageState::Play) {
            int today = 0;
            ASSERT_NO_FATAL_FAILURE(PlayTheDaysChallenge(game, player, today));
        } else if (KillChild::FolderNumber() == 0) {
            // The first folder's player plays every game to its end, so that the checkpoints of one game
            // fill several star chests and the menu opens their pages one after another.
            ASSERT_TRUE(player.PlayAGameAndGoHome());
        } else {
            ASSERT_NO_FATAL_FAILURE(PlayAStandardGame(game, player, rng));
        }
    }
}

TEST(KilledOnTheRoads, EveryRestartFindsWhatWasCommitted) {
    if (&testing_support::TestScreenShape() != &testing_support::kPhone)
        GTEST_SKIP() << "the kills are played on the phone's shape; the other shapes' roads show the screens";
    testing_support::KillRunSettings settings;
    settings.childTest = "KilledOnTheRoadsChild.PlaysTheRoads";
    settings.kills = testing_support::KillCount(60);
    settings.haltAtGrantOneIn = 6;
    settings.playFrames = 1500;
    // The game server of every child: the week runs on its time.
    GameServerPeer server;
    server.On(kAccountPath, [&server](const GameServerPeer::Received& request) {
        server.AddAccount(request.token, request.body);
        return GameServerPeer::Answer::Raw(200, "{}");
    });
    settings.environment.push_back(std::string(kServerVariable) + "=" + server.BaseUrl());
    settings.prepareFolder = [&server](const std::filesystem::path& folder, int folderNumber) {
        // The game server, and the desktop counted as online so that the store sells; remote values a
        // player can set: the day's challenge on and unlocked after a first game, a score multiplier
        // that reaches the day's target, the week's unlock score and the star chest in a few games. The
        // first folder's player, who plays whole games, scores more still, so that one game fills
        // several chests. (Written beside the folder's own files: the folders' parent is shared with
        // other runs.)
        nlohmann::json config = nlohmann::json::parse(ReadFile(ServerConfig(folder / kConfigFile, server)));
        config["StartupConfig"]["NetworkReachability"] = "AlwaysOnline";
        std::ofstream(folder / kConfigFile) << config.dump();
        const int multiplier = folderNumber == 0 ? 300 : 60;
        std::ofstream(folder / "remote_config.json")
            << R"({"daily_challenge_v2_ab": 1, "daily_challenge_unlock_score": 50, "score_multiplier": )"
            << multiplier << "}";
    };
    const testing_support::KillRun run = testing_support::RunKills(settings);
    std::printf("%s\n", run.Summary().c_str());
    EXPECT_GT(run.resumed, 0) << "the children got far enough to resume a saved game";
}
