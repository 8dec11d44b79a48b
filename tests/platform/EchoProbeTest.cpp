/*
 * Tests EchoProbe, which measures whether and how fast a host answers, and Reachability, which
 * turns such probes into an online or offline status. Both take their time from a lambda that
 * returns a local variable, so intervals and time-outs are stepped by assignment and do not depend
 * on how fast the machine is. Work advances and callbacks run through Poll(), which the tests call
 * themselves. Real waiting is needed just for the loopback connection and the name look-up.
 * RawServer provides the listening port and counts the connections it accepted.
 */
#include "platform/EchoProbe.h"
#include "platform/Reachability.h"

#include "../support/LoopbackPatience.h"
#include "LoopbackServers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using platform::EchoProbe;
using platform::NetworkReachability;
using platform::Reachability;
using testing_support::RawServer;

namespace {

// Polls with the driven clock held still until the probe ends; the real wait only lets the
// loopback handshake or a name look-up finish.
void PollUntilDone(EchoProbe& probe) {
    const auto limit = std::chrono::steady_clock::now() + testing_support::kLoopbackPatience;
    // The real-time limit ends the loop if the probe hangs; the caller's IsDone check then reports
    // the failure.
    while (probe.IsRunning() && std::chrono::steady_clock::now() < limit) {
        probe.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Records how often a probe's completion ran and what it was last given. The count lets a test
// notice a completion that runs twice or should not have run at all.
struct Completion {
    int calls = 0;
    bool answered = false;
    int replyTimeMs = 0;
    // The lambda holds this, so the Completion must stay where it is for as long as a probe may
    // still call it.
    EchoProbe::Completion Handler() {
        return [this](bool a, int ms) {
            ++calls;
            answered = a;
            replyTimeMs = ms;
        };
    }
};

} // namespace

TEST(EchoProbe, ReportsAnAnswerAndItsTimeOnTheDrivenClock) {
    RawServer listening;
    const std::uint16_t closed = testing_support::ClosedPort();
    struct Case {
        const char* host;
        std::uint16_t port;
    };
    // Accepting and refusing both mean the host answered; a name goes through the look-up thread.
    for (const Case& c : {Case{"127.0.0.1", listening.Port()}, Case{"127.0.0.1", closed},
                          Case{"localhost", listening.Port()}}) {
        SCOPED_TRACE(c.host + std::string(":") + std::to_string(c.port));
        double now = 100.0;
        EchoProbe probe([&] { return now; });
        Completion done;
        probe.Start(c.host, c.port, 0.5, done.Handler());
        EXPECT_TRUE(probe.IsRunning());
        EXPECT_EQ(done.calls, 0) << "completions come from Poll()";
        // Time moves before the first poll, so the answer is seen at 100.042 however long the real
        // connection takes: 100.042 - 100.0 = 0.042 s, reported as 42 ms. Starting at 100 and not
        // at 0 shows that the difference is measured.
        now = 100.042;
        PollUntilDone(probe);
        ASSERT_TRUE(probe.IsDone());
        EXPECT_TRUE(probe.IsAnswered());
        EXPECT_EQ(probe.ReplyTimeMs(), 42);
        EXPECT_EQ(done.calls, 1);
        EXPECT_TRUE(done.answered);
        EXPECT_EQ(done.replyTimeMs, 42);
        // Polling a finished probe must not run its completion again.
        probe.Poll();
        EXPECT_EQ(done.calls, 1);
    }
}

TEST(EchoProbe, MissesAtTheTimeOutAndOnNothingToReach) {
    RawServer listening;
    struct Case {
        const char* host;
        std::uint16_t port;
        // Driven time at which polling begins. 0.5 is exactly the time-out and checks that the
        // boundary already counts as a miss. 0.01 lies well before it, so a miss there comes from
        // having nothing to connect to and not from the time-out.
        double pollAt;
    };
    // Any answer seen at or after the time-out is a miss, however fast the host really was.
    for (const Case& c : {Case{"127.0.0.1", listening.Port(), 0.5}, Case{"127.0.0.1", listening.Port(), 9.0},
                          Case{"", 443, 0.01}, Case{"127.0.0.1", 0, 0.01}}) {
        SCOPED_TRACE(c.host + std::string(":") + std::to_string(c.port));
        double now = 0;
        EchoProbe probe([&] { return now; });
        Completion done;
        probe.Start(c.host, c.port, 0.5, done.Handler());
        now = c.pollAt;
        PollUntilDone(probe);
        ASSERT_TRUE(probe.IsDone());
        EXPECT_FALSE(probe.IsAnswered());
        // -1 marks the absence of a reply time, since 0 ms could be a real one.
        EXPECT_EQ(probe.ReplyTimeMs(), -1);
        EXPECT_EQ(done.calls, 1);
        EXPECT_FALSE(done.answered);
        EXPECT_EQ(done.replyTimeMs, -1);
    }
}

TEST(EchoProbe, CancelAndRestartDropTheOldCompletion) {
    RawServer listening;
    double now = 0;
    EchoProbe probe([&] { return now; });
    Completion first;
    Completion second;
    probe.Start("127.0.0.1", listening.Port(), 0.5, first.Handler());
    // After Cancel the probe is neither running nor done, so a caller cannot mistake a cancelled
    // probe for a missed one.
    probe.Cancel();
    EXPECT_FALSE(probe.IsRunning());
    EXPECT_FALSE(probe.IsDone());
    probe.Start("127.0.0.1", listening.Port(), 0.5, first.Handler());
    // Starting again while a probe runs replaces it silently. The first handler has now been
    // dropped once by Cancel and once by a restart, so its count must still be 0.
    probe.Start("127.0.0.1", listening.Port(), 0.5, second.Handler());
    now = 0.01;
    PollUntilDone(probe);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
}

TEST(Reachability, SettingDecidesWithoutTraffic) {
    RawServer listening;
    for (auto mode : {Reachability::Mode::AlwaysOnline, Reachability::Mode::AlwaysOffline}) {
        double now = 0;
        Reachability reachability({mode, "127.0.0.1", listening.Port()}, [&] { return now; });
        int events = 0;
        reachability.OnStatusChanged = [&](bool) { ++events; };
        // Sixty polls cover 30 driven seconds, enough for several probes if the fixed modes
        // wrongly sent any. The loop steps the same variable that the clock lambda reads.
        for (; now < 30; now += 0.5) {
            reachability.Poll();
        }
        const bool online = mode == Reachability::Mode::AlwaysOnline;
        EXPECT_EQ(reachability.IsInternetAvailable(), online);
        EXPECT_EQ(reachability.GetNetworkReachability(),
                  online ? NetworkReachability::LocalNetwork : NetworkReachability::NotReachable);
        // A fixed status holds from the start, so even AlwaysOnline is not announced as a change.
        EXPECT_EQ(events, 0);
    }
    // A probe with no host to reach stays offline.
    double now = 0;
    Reachability nowhere({Reachability::Mode::Probe, "", 443}, [&] { return now; });
    for (; now < 30; now += 0.5) {
        nowhere.Poll();
    }
    EXPECT_FALSE(nowhere.IsInternetAvailable());
    // A short real wait gives a stray connection time to reach the server before the count is
    // read.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(listening.Accepted(), 0);
}

TEST(Reachability, ProbeOfTheServerHostRaisesEachChangeOnce) {
    RawServer listening;
    double now = 0;
    // The last two values are the 10 s between probes and the 2 s time-out; the times set below
    // follow from them.
    Reachability::Settings settings{Reachability::Mode::Probe, "127.0.0.1", listening.Port(), 10.0, 2.0};
    Reachability reachability(settings, [&] { return now; });
    std::vector<bool> events;
    reachability.OnStatusChanged = [&](bool available) { events.push_back(available); };
    // Ends as soon as the status is online, so it suits just the changes from offline to online.
    const auto pollWhileTimeStands = [&] {
        const auto limit = std::chrono::steady_clock::now() + testing_support::kLoopbackPatience;
        while (!reachability.IsInternetAvailable() && std::chrono::steady_clock::now() < limit) {
            reachability.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };

    EXPECT_FALSE(reachability.IsInternetAvailable());
    pollWhileTimeStands(); // first probe at once
    EXPECT_TRUE(reachability.IsInternetAvailable());
    EXPECT_EQ(events, std::vector<bool>{true});

    now = 9.9; // next probe not due: nothing happens
    reachability.Poll();
    now = 10.0; // probe due and started...
    reachability.Poll();
    // The clock jumps from 10.0 to 12.0 with no poll in between, so the probe is next looked at
    // exactly 2 s after its start and counts as missed, although the server is listening.
    now = 12.0; // ...but not seen answered before its time-out
    reachability.Poll();
    EXPECT_FALSE(reachability.IsInternetAvailable());
    EXPECT_EQ(reachability.GetNetworkReachability(), NetworkReachability::NotReachable);

    now = 22.0; // an answer again; the same value twice raises nothing
    pollWhileTimeStands();
    EXPECT_TRUE(reachability.IsInternetAvailable());
    now = 32.0;
    // The status should stay online here, so there is no change to wait for; 50 short rounds give
    // the probe time to finish instead.
    for (int i = 0; i < 50; ++i) {
        reachability.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The initial offline state is not reported, and neither is the repeated success at 32.0.
    EXPECT_EQ(events, (std::vector<bool>{true, false, true}));
}
