/*
 * Gives tests a wired game-server client whose requests go over real HTTP to a peer on the
 * loopback, while game time comes from a manual clock. The constructor registers the controllers,
 * points the server configuration at the peer and starts the user and the network. A test then
 * normally calls SignInToBackend(), so that the peer knows the token, and runs operations through
 * Call(), which turns frames until the completion comes. Two kinds of time are therefore in play:
 * frames move game time, but the waiting is limited by real time.
 */
#pragma once

// The game-server client wired as the start-up wires it, on a temporary folder and the manual clock,
// talking to the loopback peer.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../framework/FrameworkTestSupport.h"
#include "../support/LoopbackPatience.h"
#include "GameServerPeer.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "platform/CloudBackend.h"
#include "platform/HttpClient.h"
#include "platform/PreferenceStore.h"
#include "platform/Reachability.h"
#include "player/AccountDataController.h"
#include "player/AuthenticationController.h"
#include "player/FirebaseController.h"
#include "player/NetworkController.h"
#include "player/ServerConfigController.h"
#include "player/UserController.h"
#include "plugins/VornLog/VornLogController.h"
#include "services/AnalyticsController.h"

namespace playertest {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr std::int64_t kStartMs = 1'798'389'829'250; // 2026-12-27 16:43:49.250 UTC

// Request time-outs a test can shorten.
class ShortTimeoutConfig : public Assets::Scripts::ConfigController {
public:
    // Reads the field at each call, so a test can change the time-outs through `config` after the
    // fixture is built.
    int Timeout() const override { return timeout; }
    int ConnectionTimeout() const override { return connectionTimeout; }
    int timeout = 15;
    int connectionTimeout = 10;
};

// Records the analytics events the client sends.
class RecordingAnalytics : public Assets::Scripts::AnalyticsController {
public:
    void SendFirebaseTokenInitializedEvent() override { events.push_back("firebase_token_initialized"); }
    void SendChangeNicknameEvent(const std::string& oldName, const std::string& newName) override {
        // Both names go into one string, old before new, so a change from A to B reads
        // "change_nickname:A>B".
        events.push_back("change_nickname:" + oldName + ">" + newName);
    }
    std::vector<std::string> events;
};

class GameServerFixture : public ::testing::Test {
protected:
    // Wires everything in an order that must be kept: each controller is registered after it was
    // given its services, and the user and network are started last, when the whole registry is
    // filled.
    GameServerFixture()
        : clock(std::make_shared<engine::ManualTimeSource>(kStartMs, 0)), store(OpenStore(folder.Path())),
          backend(
              folder.Path(), [this] { return clock->UtcNowMilliseconds(); }, FastHashing()),
          reachability(OnlineSettings(), [this] { return clock->MonotonicSeconds(); }), runtime(clock),
          registry(engine::GameObject::Create("ControllerManager")
                       .AddComponent<Assets::Scripts::ControllerManager>()) {
        using namespace Assets::Scripts;
        time = &engine::GameObject::Create("TimeController").AddComponent<TimeController>();
        registry.TimeController = time;
        supportLog = &engine::GameObject::Create("SupportLogController").AddComponent<SupportLogController>();
        supportLog->SetDataFolder(folder.Path());
        registry.SupportLogController = supportLog;
        analytics = &engine::GameObject::Create("AnalyticsController").AddComponent<RecordingAnalytics>();
        registry.AnalyticsController = analytics;
        config = &engine::GameObject::Create("ConfigController").AddComponent<ShortTimeoutConfig>();
        registry.ConfigController = config;
        serverConfig =
            &engine::GameObject::Create("ServerConfigController").AddComponent<ServerConfigController>();
        // The address, key, IV and password are the ones the peer itself works with. If one of
        // them differed, the peer could not be reached, could not decipher the request or would
        // find its hash invalid.
        serverConfig->GameServerConfig.ProductionServerUrl = peer.BaseUrl();
        serverConfig->GameServerConfig.ProductionCipherKey = kPeerKeyHex;
        serverConfig->GameServerConfig.ProductionCipherIV = kPeerIvHex;
        serverConfig->GameServerConfig.ProductionHashSaltPassword = kPeerPassword;
        registry.ServerConfigController = serverConfig;
        firebase = &engine::GameObject::Create("FirebaseController").AddComponent<FirebaseController>();
        firebase->UseCloudBackend(backend);
        registry.FirebaseController = firebase;
        network = &engine::GameObject::Create("NetworkController").AddComponent<NetworkController>();
        network->UseHttpClient(http);
        network->UseReachability(reachability);
        registry.NetworkController = network;
        authentication =
            &engine::GameObject::Create("AuthenticationController").AddComponent<AuthenticationController>();
        registry.AuthenticationController = authentication;
        user = &engine::GameObject::Create("UserController").AddComponent<UserController>();
        user->UsePreferenceStore(*store);
        registry.UserController = user;
        accountData =
            &engine::GameObject::Create("AccountDataController").AddComponent<AccountDataController>();
        registry.AccountDataController = accountData;
        runtime.Tick(kFrame);
        // Polled once by hand, because the constructor ticks the runtime directly and does not go
        // through Frame().
        reachability.Poll();
        user->InitUser({});
        // Comes after InitUser, so the user's data is loaded when the network starts.
        network->Init();
    }

    static std::unique_ptr<platform::PreferenceStore> OpenStore(const std::filesystem::path& folder) {
        auto opened = platform::PreferenceStore::Open(folder, [](std::string_view) {});
        // Moves the store out of the result, so the fixture becomes its owner. The result is null
        // when the folder's store could not be opened.
        return opened ? std::move(opened.Value()) : nullptr;
    }
    static platform::CloudBackend::Options FastHashing() {
        platform::CloudBackend::Options options;
        options.PasswordHashIterations = 1000;
        return options;
    }
    static platform::Reachability::Settings OnlineSettings() {
        platform::Reachability::Settings settings;
        // Keeps the tests independent of whether the machine has a network; the loopback works
        // without one.
        settings.mode = platform::Reachability::Mode::AlwaysOnline;
        return settings;
    }

    // One frame of the game: the services polled by their owner, then the runtime.
    void Frame(double seconds = kFrame) {
        // The services are polled before the tick, so the controllers see finished answers in the
        // same frame. Only the cloud backend is waited for; HTTP transfers may need many frames,
        // which RunUntil provides.
        http.Poll();
        reachability.Poll();
        backend.WaitForWork();
        backend.Poll();
        runtime.Tick(seconds);
    }

    // Frames until `done` holds, waiting for the loopback transfers in real time (at most the loopback's
    // patience).
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + testing_support::kLoopbackPatience;
        // Tested before the first frame, so a condition that already holds costs no frame and no
        // game time.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // Each turn moves the game by 1/60 of a second but may take little more than a
            // millisecond, so game time can run far ahead: 600 turns are 10 seconds of game time.
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Signs an anonymous account in with the cloud backend and tells the peer its token.
    void SignInToBackend(const std::string& email = "a1b2c3@d4e5f6.com") {
        std::optional<bool> initialised;
        firebase->InitializeFirebase([&](bool ok) { initialised = ok; });
        // A failed ASSERT leaves only this helper, not the test that called it; such a test goes
        // on unless it checks HasFatalFailure().
        ASSERT_TRUE(RunUntil([&] { return initialised.has_value(); }));
        bool registered = false;
        // The flag is set by a failed sign-up too. That failure shows further down, where the
        // token would be empty.
        firebase->RegisterFirebase(email, "9f8e7d6c5b4a39281706", [&](const auto&) { registered = true; });
        ASSERT_TRUE(RunUntil([&] { return registered; }));
        bool tokened = false;
        firebase->GetFirebaseToken([&](const auto&) { tokened = true; });
        ASSERT_TRUE(RunUntil([&] { return tokened; }));
        ASSERT_FALSE(firebase->Token().empty());
        // The peer looks accounts up by token, so after a renewal the new token has to be added as
        // well; otherwise it finds no user id for the request and the hash does not match.
        peer.AddAccount(firebase->Token(), firebase->GetFirebaseUserId());
    }

    // Calls one operation and runs frames until its completion; nothing when it never came.
    template <class Response>
    std::optional<Response>
    Call(const std::function<void(Assets::Scripts::NetworkController::Completion<Response>)>& operation) {
        // The completion may come from inside the operation or in a later frame; both fill this
        // value, and in the first case no frame is run.
        std::optional<Response> answer;
        operation([&](const Response& r) { answer = r; });
        if (!RunUntil([&] { return answer.has_value(); })) {
            return std::nullopt;
        }
        return answer;
    }

    // Every console line and support-log line written so far.
    std::string EverythingLogged() const {
        // Joins both logs, so one search can show that a secret appears in neither.
        std::string all = supportLog->CachedText();
        for (const auto& m : console.messages) {
            all += m.text + "\n";
        }
        return all;
    }

    using NetworkController = Assets::Scripts::NetworkController;

    // Construction order matters here: the folder and the clock come before the store, backend and
    // reachability that use them, and the peer before the constructor body asks for its address.
    // In reverse, the HTTP client is gone before the peer stops.
    frameworktest::ConsoleCapture console;
    frameworktest::TempFolder folder;
    GameServerPeer peer;
    std::shared_ptr<engine::ManualTimeSource> clock;
    // The services outlive the controllers, as the start-up's do.
    std::unique_ptr<platform::PreferenceStore> store;
    platform::CloudBackend backend;
    platform::HttpClient http;
    platform::Reachability reachability;
    engine::Runtime runtime;
    // This reference and the pointers below refer to components on game objects; the fixture does
    // not delete them.
    Assets::Scripts::ControllerManager& registry;
    Assets::Scripts::TimeController* time = nullptr;
    Assets::Scripts::SupportLogController* supportLog = nullptr;
    RecordingAnalytics* analytics = nullptr;
    ShortTimeoutConfig* config = nullptr;
    Assets::Scripts::ServerConfigController* serverConfig = nullptr;
    Assets::Scripts::FirebaseController* firebase = nullptr;
    Assets::Scripts::UserController* user = nullptr;
    NetworkController* network = nullptr;
    Assets::Scripts::AuthenticationController* authentication = nullptr;
    Assets::Scripts::AccountDataController* accountData = nullptr;
};

} // namespace playertest
