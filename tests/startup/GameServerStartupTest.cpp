/*
 * Starts the whole game without a display and follows its first contact with the game server. One
 * test points the configuration at a peer on the loopback, waits until the server info has
 * arrived, and then reopens the preference store to see that the sign-in keys were saved. The
 * other starts with the shipped configuration alone and expects the menu to open offline and a
 * server call to fail. Both drive frames by hand on a manual clock while network and hashing work
 * goes on in real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "../player/GameServerPeer.h"
#include "../support/LoopbackPatience.h"
#include "../support/TempFolder.h"
#include "../support/TestPaths.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/device/GameServices.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "platform/PreferenceStore.h"
#include "player/FirebaseController.h"
#include "player/NetworkController.h"
#include "player/ServerInfoController.h"
#include "player/UserController.h"
#include "startup/GameStart.h"

using namespace Assets::Scripts;
using playertest::GameServerPeer;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Milliseconds since 1970, standing for 2026-12-27 16:43:49 UTC.
constexpr int64_t kStartMs = 1'798'389'829'000;

std::filesystem::path ShippedConfiguration() {
    return std::filesystem::path(GameSourceDir()) / "config";
}

// The game started headless on a data folder, with an optional configuration file over the shipped
// one.
struct HeadlessGame {
    // A constructor cannot use ASSERT, so a failed start is only recorded and leaves `services`
    // null; each test has to check that before it goes on.
    HeadlessGame(const std::filesystem::path& dataFolder, const std::filesystem::path& configFile)
        : clock(std::make_shared<engine::ManualTimeSource>(kStartMs, 0)), runtime(clock) {
        auto started = StartGame(runtime, {dataFolder, configFile, ShippedConfiguration(), false});
        EXPECT_TRUE(started) << started.Error();
        if (started) {
            services = std::move(started).Value();
        }
    }
    // The body runs before any member is destroyed, so the game quits while its services and
    // runtime both still exist. After a failed start there is nothing to quit.
    ~HeadlessGame() {
        if (services) {
            runtime.Quit();
        }
    }

    // Frames, each followed by `afterFrame`, until `done` holds; the loopback and the password
    // hashing take real time, so each frame also waits a millisecond (at most the loopback's patience).
    bool RunUntil(const std::function<bool()>& done, const std::function<void()>& afterFrame = {}) {
        // The limit is measured on the real clock, since the manual one says nothing about how
        // long the loopback has taken.
        const auto deadline = std::chrono::steady_clock::now() + testing_support::kLoopbackPatience;
        // The condition is tested before the first frame, so one that already holds returns true
        // without a tick.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            runtime.Tick(kFrame);
            if (afterFrame) {
                afterFrame();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The registry once the starter scene has built it.
    static ControllerManager* Registry() { return ControllerManager::Instance(); }

    // Members are destroyed in reverse order: the runtime goes first, then the clock, then the
    // services. Moving this line below the runtime would take the services away from controllers
    // that still use them.
    std::unique_ptr<GameServices> services; // outlives the runtime's controllers
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
};

TEST(GameServerStartup, AStartPointedAtTheGameServerSignsInStoresTheKeysAndGetsTheServerInfo) {
    testing_support::TempFolder folder;
    GameServerPeer peer;
    const auto configFile = folder.Path() / "server.json";
    // The peer's address, cipher values and password are placed in the production fields. The
    // stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game reads it.
    std::ofstream(configFile) << R"({"GameServerConfig": {"ProductionServerUrl": ")" << peer.BaseUrl()
                              << R"(", "ProductionCipherKey": ")" << playertest::kPeerKeyHex
                              << R"(", "ProductionCipherIV": ")" << playertest::kPeerIvHex
                              << R"(", "ProductionHashSaltPassword": ")" << playertest::kPeerPassword
                              << R"("}})";
    const auto data = folder.Path() / "data";
    {
        // The inner block ends the game before the store on the same folder is opened again below.
        HeadlessGame game(data, configFile);
        ASSERT_TRUE(game.services);
        // The server knows the account behind each ID token; tell the peer as soon as there is one.
        auto tellPeer = [&] {
            // The predicate and this helper run from the first frames on, when the registry or the
            // controller may not exist yet, hence the null checks. Once there is a token, the
            // account is handed to the peer again after each frame.
            FirebaseController* firebase =
                game.Registry() ? game.Registry()->FirebaseController.Get() : nullptr;
            if (firebase != nullptr && !firebase->Token().empty()) {
                peer.AddAccount(firebase->Token(), firebase->GetFirebaseUserId());
            }
        };
        ASSERT_TRUE(game.RunUntil(
            [&] {
                ServerInfoController* serverInfo =
                    game.Registry() ? game.Registry()->ServerInfoController.Get() : nullptr;
                return serverInfo != nullptr && serverInfo->IsServerInfoReceived();
            },
            tellPeer));
        ControllerManager& registry = *game.Registry();

        EXPECT_TRUE(registry.UserController->IsUserAuthFlowCompleted());
        EXPECT_TRUE(registry.UserController->IsUserHaveEmailPassword());
        EXPECT_TRUE(registry.TimeController->IsServerDeltaTimestampSet());
        // Exactly one request is expected, so signing in makes none of its own to this peer. It is
        // an ASSERT because the next line takes element 0.
        ASSERT_EQ(peer.RequestCount(), 1u);
        const GameServerPeer::Received got = peer.Requests()[0];
        EXPECT_EQ(got.path, "common/getServerInfo");
        EXPECT_TRUE(got.hashValid);
    }
    // The keys were written to the store, so the next start signs in with them.
    auto store = platform::PreferenceStore::Open(data, [](std::string_view) {});
    ASSERT_TRUE(store);
    const std::string stored = store.Value()->Secure().GetString(UserController::kUserDataKey);
    User record;
    ASSERT_TRUE(platform::ReadJson(stored, record));
    EXPECT_EQ(record.Key1.size(), 62u);
    EXPECT_EQ(record.Key3.size(), 62u);
}

TEST(GameServerStartup, WithoutAServerTheGameStartsOfflineAndServerCallsFail) {
    testing_support::TempFolder folder;
    // The empty path means that no file is laid over the shipped configuration.
    HeadlessGame game(folder.Path(), {});
    ASSERT_TRUE(game.services);
    // Reaching the menu is the proof that a start does not wait for a completed sign-in.
    ASSERT_TRUE(game.RunUntil([&] { return game.runtime.Scenes().GetActiveScene().name == "MenuScene"; }));
    ControllerManager& registry = *game.Registry();
    EXPECT_FALSE(registry.NetworkController->IsNetworkConnectionAvailable());
    EXPECT_FALSE(registry.UserController->IsUserAuthFlowCompleted());

    // Stays empty until the callback runs, which lets the wait below tell "no answer yet" from
    // "answered with a failure".
    std::optional<ReturnCodes> answered;
    registry.NetworkController->GetServerInfoRequest(
        [&](const auto& answer) { answered = answer.returnCode; });
    ASSERT_TRUE(game.RunUntil([&] { return answered.has_value(); }));
    EXPECT_NE(*answered, ReturnCodes::OK);
}

} // namespace
