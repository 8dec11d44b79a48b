/*
 * Pins down which listeners run when an event is raised, in what order, and what happens when the
 * list changes in the middle of a raise. The first tests add listeners directly and remove them by
 * the id that Add returns; the later ones hold a Subscription, which ends its listener when it is
 * reset, assigned over or destroyed. Many of them log each call in a vector, so one comparison
 * checks both who ran and in what order.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <memory>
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
    // The same callable again is a second listener with its own place at the end, not a repeat to
    // be merged.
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
    // The exception passes through Invoke to its caller, and the third listener is not reached.
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    // The event is still usable afterwards.
    calls.clear();
    // The same two calls again: the throw neither removed a listener nor left the event stuck in
    // the failed raise.
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(Event, RemovingOneOfTwoDuplicatesKeepsTheOther) {
    Event<> event;
    int calls = 0;
    auto listener = [&] { ++calls; };
    // The id names this one addition, not the callable, so removing it twice fails the second time
    // and leaves the duplicate alone.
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
    // Declared ahead of the listeners because the first one captures both by reference; the ids
    // are filled in once Add returns, before the raise.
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
    // "later" was removed before its turn, and "added" has to wait for the next raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
    calls.clear();
    event.Invoke();
    // The listener that adds has removed itself, so the second raise adds nothing and one listener
    // remains.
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
    // The outer raise logs 0, the nested one runs both listeners (1, then 11), and only then does
    // the outer raise go on to its second listener (10).
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 10}));
}

namespace {

// Something that listens for as long as it lives, the way a view listens to a controller.
struct Watcher {
    Watcher(Event<int>& event, std::vector<std::string>& calls, std::string name)
        : _calls(calls), _name(std::move(name)) {
        // The callback holds this, so a Watcher must stay at one address while it is subscribed;
        // the tests keep each one in a unique_ptr.
        _subscription = event.Subscribe([this](int n) { _calls.push_back(_name + std::to_string(n)); });
    }
    std::vector<std::string>& _calls;
    std::string _name;
    // Declared last, so it is destroyed first and the listener ends while the name it reads still
    // exists.
    engine::Subscription _subscription;
};

} // namespace

TEST(Subscription, AListenerWhoseOwnerDiedIsNeverCalled) {
    Event<int> event;
    std::vector<std::string> calls;
    auto first = std::make_unique<Watcher>(event, calls, "first");
    auto second = std::make_unique<Watcher>(event, calls, "second");
    event.Invoke(1);
    first.reset();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1", "second2"}));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(Subscription, OwnersDestroyedDuringARaiseAreSkippedAndOrderIsKept) {
    Event<int> event;
    std::vector<std::string> calls;
    // Both pointers are still empty when the first listener captures them by reference; they are
    // filled before the raise. Subscription order is killer, self, later, last.
    std::unique_ptr<Watcher> later;
    std::unique_ptr<Watcher> self;
    engine::Subscription killer = event.Subscribe([&](int n) {
        calls.push_back("killer" + std::to_string(n));
        later.reset(); // an owner further down the list dies mid-raise
    });
    self = std::make_unique<Watcher>(event, calls, "self");
    later = std::make_unique<Watcher>(event, calls, "later");
    engine::Subscription last = event.Subscribe([&](int n) {
        calls.push_back("last" + std::to_string(n));
        self.reset(); // an owner that already ran dies while the raise still runs
    });

    event.Invoke(1);
    event.Invoke(2);
    // In the first raise "later" dies before its turn and "self" after it ran. In the second both
    // are gone, and the resets of empty pointers do nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"killer1", "self1", "last1", "killer2", "last2"}));
}

TEST(Subscription, AListenerMayEndItsOwnSubscription) {
    Event<> event;
    int calls = 0;
    engine::Subscription once;
    once = event.Subscribe([&] {
        ++calls;
        // Ends the subscription from inside its own callback, so the second raise finds no
        // listener.
        once.Reset();
    });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(once.IsSubscribed());
}

TEST(Subscription, OutlivingTheEventIsSafe) {
    engine::Subscription subscription;
    {
        Event<int> event;
        subscription = event.Subscribe([](int) {});
        EXPECT_TRUE(subscription.IsSubscribed());
    }
    EXPECT_FALSE(subscription.IsSubscribed());
    subscription.Reset(); // and so is the destructor: neither reaches the destroyed event
}

TEST(Subscription, MovingHandsTheListenerOverAndAssigningEndsTheOldOne) {
    Event<> event;
    std::vector<std::string> calls;
    engine::Subscription a = event.Subscribe([&] { calls.push_back("a"); });
    engine::Subscription moved = std::move(a);
    // A moved-from subscription holds nothing, though its listener lives on under the new owner.
    EXPECT_FALSE(a.IsSubscribed());
    event.Invoke();

    // Assigning drops "a" and takes over "b", so the next raise logs only "b".
    moved = event.Subscribe([&] { calls.push_back("b"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(event.ListenerCount(), 1u);

    { engine::Subscription scoped = std::move(moved); }
    // The scoped subscription took the listener over and ended it at its closing brace; "moved" no
    // longer had it to keep.
    EXPECT_FALSE(event.HasListeners());
}
