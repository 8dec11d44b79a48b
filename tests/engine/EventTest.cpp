#include "engine/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::Event;

TEST(Event, RaisingWithoutListenersDoesNothing) {
    Event<int> event;
    EXPECT_FALSE(event.HasListeners());
    EXPECT_NO_THROW(event.Invoke(3));
}

TEST(Event, ListenersRunInSubscriptionOrderAndDuplicatesRunTwice) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    auto first = [&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); };
    event.Add(first);
    event.Add([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    event.Add(first);
    event.Invoke(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "a1x"}));
}

TEST(Event, ThrowingListenerStopsTheRaiseAndReachesTheRaiser) {
    Event<> event;
    std::vector<int> calls;
    event.Add([&] { calls.push_back(1); });
    event.Add([&] {
        calls.push_back(2);
        throw std::runtime_error("listener failed");
    });
    event.Add([&] { calls.push_back(3); });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    // The event is still usable afterwards.
    calls.clear();
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(Event, RemovingOneOfTwoDuplicatesKeepsTheOther) {
    Event<> event;
    int calls = 0;
    auto listener = [&] { ++calls; };
    const auto first = event.Add(listener);
    event.Add(listener);
    EXPECT_TRUE(event.Remove(first));
    EXPECT_FALSE(event.Remove(first));
    event.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(Event, ChangesDuringARaiseApplyFromTheNextRaiseForAddsAndAtOnceForRemoves) {
    Event<> event;
    std::vector<std::string> calls;
    engine::ListenerId self = 0;
    engine::ListenerId later = 0;
    self = event.Add([&] {
        calls.push_back("self");
        event.Remove(self); // a listener may remove itself while running
        event.Remove(later);
        event.Add([&] { calls.push_back("added"); });
    });
    later = event.Add([&] { calls.push_back("later"); });

    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(Event, NestedRaiseFromAListenerRunsEveryListener) {
    Event<int> event;
    std::vector<int> calls;
    event.Add([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) {
            event.Invoke(1);
        }
    });
    event.Add([&](int depth) { calls.push_back(10 + depth); });
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 10}));
}
