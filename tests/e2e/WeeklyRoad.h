#pragma once

// The weekly challenge's road. The week runs on the game server's time, so the game plays against a
// loopback game server named in a configuration file; the server must outlive the game that uses it.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../player/GameServerPeer.h"
#include "../support/LoopbackPatience.h"
#include "Roads.h"
#include "framework/device/GameServices.h"
#include "framework/time/TimeController.h"
#include "live/WeeklyChallengeController.h"
#include "platform/CloudBackend.h"
#include "platform/HttpClient.h"
#include "player/FirebaseController.h"

namespace e2e {

using playertest::GameServerPeer;
using testing_support::kLoopbackPatience;

// A configuration file beside the data folder that points the game at the loopback server.
inline std::filesystem::path ServerConfig(const std::filesystem::path& data, const GameServerPeer& peer) {
    const std::filesystem::path file = data.parent_path() / "server.json";
    std::ofstream(file) << R"({"GameServerConfig": {"ProductionServerUrl": ")" << peer.BaseUrl()
                        << R"(", "ProductionCipherKey": ")" << playertest::kPeerKeyHex
                        << R"(", "ProductionCipherIV": ")" << playertest::kPeerIvHex
                        << R"(", "ProductionHashSaltPassword": ")" << playertest::kPeerPassword << R"("}})";
    return file;
}

// The server knows the account behind each ID token: it is told as soon as the
// game has one.
inline void KnowTheAccounts(GameDriver& game, GameServerPeer& peer) {
    game.afterFrame = [&game, &peer] {
        S::FirebaseController* firebase =
            game.IsRegistryUp() ? game.Registry().FirebaseController.Get() : nullptr;
        if (firebase != nullptr && !firebase->Token().empty())
            peer.AddAccount(firebase->Token(), firebase->GetFirebaseUserId());
    };
}

// Frames with a millisecond of real time each (the loopback answers on its own threads), until `done`
// holds or the patience runs out.
inline bool RunUntilInRealTime(GameDriver& game, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kLoopbackPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        game.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits until every request in flight has its answer and every password hash is done, driving the
// HTTP client (its completions run here, as they would at the start of the next frame); false when
// the patience ran out first.
inline bool AwaitTheLoopback(S::GameServices& services) {
    const auto deadline = std::chrono::steady_clock::now() + kLoopbackPatience;
    services.CloudBackend().WaitForWork();
    while (services.Http().PendingCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        services.Http().Poll();
    }
    return true;
}

// Chains through objective blocks first: an equal neighbour and the objective,
// or an equal pair beside it that the objective may follow.
inline std::vector<CalvixBlockHandle> ChainThroughAnObjective(Player& player) {
    CalvixGameplayQuintaraController& board = player.Board();
    VornGridController& grid = player.Scene()->GetBoard()->Grid();
    auto neighbours = [&](CalvixBlockHandle block) {
        std::vector<CalvixBlockHandle> found;
        for (const VornGridNode* node :
             grid.GetGridNodeFromGridPoint(board.Block(block)->BlockGridPoint)->EightSideAdjacents())
            if (const CalvixBlockHandle next =
                    board.GetBlockItemFromInstantiatedBoardBlockItemArray(node->GridPoint);
                board.Block(next) != nullptr)
                found.push_back(next);
        return found;
    };
    for (CalvixBlockHandle block : *player.Scene()->GetBoard()->Generator().GetInstantiatedBlockList()) {
        const CalvixBlockState* objective = board.Block(block);
        if (objective == nullptr || objective->BlockType != CalvixBlockTypes::WeeklyChallengeObjective)
            continue;
        for (CalvixBlockHandle next : neighbours(block)) {
            const int tier = board.Block(next)->BlockTier;
            if (tier == objective->BlockTier)
                return {next, block};
            for (CalvixBlockHandle first : neighbours(next))
                if (first != block && board.Block(first)->BlockTier == tier &&
                    (objective->BlockTier == tier || objective->BlockTier == tier + 1))
                    return {first, next, block};
        }
    }
    return {};
}

// One chain: through one of the week's objective blocks while the objective wants more (then
// `objective` is set), else any.
inline bool PlayAChainForTheWeeksObjective(GameDriver& game, Player& player, bool& objective) {
    const S::WeeklyChallengeController& weekly = *player.Registry().WeeklyChallengeController;
    const std::vector<CalvixBlockHandle> chain =
        weekly.IsWeeklyChallengeOnline() &&
                weekly.GetWeeklyChallengeCurrentObjectiveCollectAmount() <
                    weekly.GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount()
            ? ChainThroughAnObjective(player)
            : std::vector<CalvixBlockHandle>{};
    objective = !chain.empty();
    if (chain.empty())
        return player.PlayOneChain();
    const int score = player.Scene()->GetAllTimeScore();
    player.DragChain(chain);
    return game.RunUntil([&] {
        player.AnswerGamePopups();
        return player.Scene()->IsGameFinished() ||
               (player.Scene()->GetAllTimeScore() > score && player.BoardReady());
    }) || player.Stuck("a chain through an objective");
}

// The server's time, awaited in real time (the loopback answers on its own threads), then the menu.
inline bool ReachTheMenuOnTheServersTime(GameDriver& game, Player& player) {
    const bool timeKnown = RunUntilInRealTime(game, [&] {
        const S::TimeController* time = game.IsRegistryUp() ? game.Registry().TimeController.Get() : nullptr;
        return time != nullptr && time->IsServerDeltaTimestampSet();
    });
    return (timeKnown || player.Stuck("the server's time")) && player.ReachMenu();
}

// A standard game from Play (the first-play tutorial first when it is due) in which the player merges
// the week's objective blocks whenever a chain can take one, until the current objective is filled;
// then on to game over, the offer declined, the result page, and the menu, where the filled objectives'
// reward pages are claimed.
inline void PlayAGameForTheWeeksObjective(GameDriver& game, Player& player) {
    ASSERT_TRUE(player.MenuTakesInput());
    game.TapButton("Play");
    ASSERT_TRUE(game.RunUntil([&] { return player.TouchesReachTheBoard(); }));
    if (player.Scene()->GetTutorial() != nullptr && player.Scene()->GetTutorial()->IsTutorialActive()) {
        ASSERT_TRUE(player.PlayTutorial());
    }
    for (int chains = 0; chains < 3000 && !player.Scene()->IsGameFinished(); ++chains) {
        bool objective = false;
        ASSERT_TRUE(PlayAChainForTheWeeksObjective(game, player, objective));
    }
    ASSERT_TRUE(game.RunUntil([&] {
        player.AnswerGamePopups();
        return player.Revive() != nullptr;
    }) || player.Stuck("the revive offer"));
    ASSERT_TRUE(player.DeclineTheRevive());
    game.Tap(*player.ResultPage()->_nextButton);
    ASSERT_TRUE(player.ReachMenu(40.0) || player.Stuck("the menu after the week's game"));
}

} // namespace e2e
