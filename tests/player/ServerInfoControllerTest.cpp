/*
 * Checks how the server info request is repeated until it succeeds: the waits between attempts,
 * the hold while offline or signed out, and the effect of stopped game time. A local peer answers
 * each request with the next code from a queue, while the tests advance the game clock frame by
 * frame and measure when the next request leaves. Tests fill the code queue before the first
 * request, because the peer's handler reads it on each one.
 */
#include "player/ServerInfoController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <vector>

#include "GameServerFixture.h"

using namespace Assets::Scripts;
using namespace playertest;

namespace {

class ServerInfoControllerTest : public GameServerFixture {
protected:
    ServerInfoControllerTest() {
        serverInfo = &engine::GameObject::Create("ServerInfoController").AddComponent<ServerInfoController>();
        registry.ServerInfoController = serverInfo;
        // The peer answers with the codes queued here, then OK.
        peer.On("common/getServerInfo", [this](const GameServerPeer::Received&) {
            // fetch_add returns the count before this request, so the first one reads index 0.
            // With {500, 1, 180} the fourth request finds index 3 past the end and gets 200.
            const int next = answered.fetch_add(1);
            const int code = next < static_cast<int>(codes.size()) ? codes[next] : 200;
            // The HTTP status is 200 in each case; the queued code travels inside the record.
            return GameServerPeer::Answer(200, GameServerPeer::Record(code, 1'900'000'000));
        });
    }

    void SignIn() {
        std::optional<bool> done;
        std::optional<bool> initialised;
        firebase->InitializeFirebase([&](bool ok) { initialised = ok; });
        ASSERT_TRUE(RunUntil([&] { return initialised.has_value(); }));
        user->StartUserAuthFlow([&](bool ok) { done = ok; });
        ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
        // The account can be added to the peer no earlier than this, because the token and user id
        // come from the finished sign-in.
        peer.AddAccount(firebase->Token(), firebase->GetFirebaseUserId());
    }

    // Game seconds from now until the next request leaves; the answer is then awaited without
    // moving the clock, so only the controller's own wait is measured.
    std::optional<double> SecondsUntilNextSend(double limit = 60) {
        const double start = clock->MonotonicSeconds();
        while (network->PendingRequestCount() == 0) {
            if (clock->MonotonicSeconds() - start > limit) {
                // No request within the limit. The tests use this empty result to prove that
                // nothing is sent.
                return std::nullopt;
            }
            Frame();
        }
        const double waited = clock->MonotonicSeconds() - start;
        // This deadline uses real time, since the answer comes over a real connection while the
        // game clock stands still.
        const auto deadline = std::chrono::steady_clock::now() + testing_support::kLoopbackPatience;
        while (network->PendingRequestCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            http.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return waited;
    }

    ServerInfoController* serverInfo = nullptr;
    std::vector<int> codes;
    std::atomic<int> answered{0};
};

TEST_F(ServerInfoControllerTest, RetriesWithFibonacciWaitsUntilAnOkAnswerThenNeverAgain) {
    codes = {500, 1, 180};
    SignIn();
    serverInfo->InitializeServerInfo();
    // The first request leaves at once, then 1, 1 and 2 seconds follow the first, second and third
    // failure. The fourth answer is OK, which also resets the fail count and the wait.
    const std::vector<double> expected = {0, 1, 1, 2};
    for (double wait : expected) {
        const auto waited = SecondsUntilNextSend();
        ASSERT_TRUE(waited);
        // A few frames pass between an answer and the routine's first look.
        EXPECT_NEAR(*waited, wait, 3 * kFrame + 1e-6) << "wait of " << wait << " s";
    }
    EXPECT_TRUE(serverInfo->IsServerInfoReceived());
    EXPECT_EQ(serverInfo->RequestServerInfoFailCount(), 0);
    EXPECT_EQ(serverInfo->RequestServerInfoWaitTime(), 0);
    EXPECT_FALSE(SecondsUntilNextSend(10));
    serverInfo->InitializeServerInfo();
    EXPECT_FALSE(SecondsUntilNextSend(10));
    // Three failures and one success; the second InitializeServerInfo added no request.
    EXPECT_EQ(peer.RequestCount(), 4u);
}

TEST_F(ServerInfoControllerTest, WaitsWhileOfflineAndSendsAtOnceWhenTheNetworkIsBack) {
    platform::Reachability::Settings offlineSettings;
    offlineSettings.mode = platform::Reachability::Mode::AlwaysOffline;
    platform::Reachability offline(offlineSettings, [this] { return clock->MonotonicSeconds(); });
    offline.Poll();
    network->UseReachability(offline);
    SignIn();
    serverInfo->InitializeServerInfo();
    EXPECT_FALSE(SecondsUntilNextSend(30));

    // Switches back before the local offline object goes out of scope.
    network->UseReachability(reachability);
    const auto waited = SecondsUntilNextSend();
    ASSERT_TRUE(waited);
    // Being offline built up no retry wait: the request leaves within two frames although 30
    // seconds had passed.
    EXPECT_LE(*waited, 2 * kFrame + 1e-6);
    EXPECT_TRUE(serverInfo->IsServerInfoReceived());
}

TEST_F(ServerInfoControllerTest, WaitsForTheSignInAndKeepsRetryingABlockedAccount) {
    codes = {423, 423};
    serverInfo->InitializeServerInfo();
    EXPECT_FALSE(SecondsUntilNextSend(5)); // nobody signed in yet
    SignIn();
    for (double wait : {0.0, 1.0, 1.0}) {
        const auto waited = SecondsUntilNextSend();
        ASSERT_TRUE(waited);
        EXPECT_NEAR(*waited, wait, 3 * kFrame + 1e-6);
    }
    // The mark set by the 423 answers is still there after the final OK answer.
    EXPECT_TRUE(user->GetIsUserBlocked());
    EXPECT_TRUE(serverInfo->IsServerInfoReceived());
}

TEST_F(ServerInfoControllerTest, RetryWaitsStandStillWhileGameTimeIsStopped) {
    codes = {500};
    SignIn();
    serverInfo->InitializeServerInfo();
    ASSERT_TRUE(SecondsUntilNextSend());
    runtime.GetTime().SetTimeScale(0);
    // The measuring clock runs on at time scale 0, so this loop reaches its limit while the 1
    // second retry wait makes no progress.
    EXPECT_FALSE(SecondsUntilNextSend(5));
    runtime.GetTime().SetTimeScale(1);
    EXPECT_TRUE(SecondsUntilNextSend(2));
}

} // namespace
