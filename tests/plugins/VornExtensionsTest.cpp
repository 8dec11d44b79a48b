/*
 * Covers two helpers: calling events and functions that may have nobody listening, and a singleton
 * component that is created on first read. The singleton tests need a runtime before Instance is
 * called, and a Tick after a disposal or destruction before they look at the result.
 */
#include "plugins/VornExtensions/VornActionExtension.h"
#include "plugins/VornExtensions/VornSingleton.h"

#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using Assets::Plugins::Vorn::VornExtensions::VornActionExtension;
using Assets::Plugins::Vorn::VornExtensions::VornSingleton;

namespace {

// Drop makes Dispose callable from the tests.
struct Service : VornSingleton<Service> {
    static void Drop() { Dispose(); }
};

} // namespace

// Calling an empty std::function directly would throw, so the guard is what keeps the first half
// quiet. The event listener then adds its first and last numbers, 1 + 4 = 5, and the single
// function adds 9.
TEST(VornActionExtension, SafeInvokeRaisesOnlyWhenThereAreListeners) {
    engine::Event<bool, int, int, int, int> event;
    EXPECT_NO_THROW(VornActionExtension::SafeInvoke(event, true, 1, 2, 3, 4));
    std::function<void(int)> none;
    EXPECT_NO_THROW(VornActionExtension::SafeInvoke(none, 1));

    std::vector<int> seen;
    event.Add([&](bool, int a, int, int, int d) { seen.push_back(a + d); });
    VornActionExtension::SafeInvoke(event, true, 1, 2, 3, 4);
    std::function<void(int)> one = [&](int v) { seen.push_back(v); };
    VornActionExtension::SafeInvoke(one, 9);
    EXPECT_EQ(seen, (std::vector<int>{5, 9}));
}

// Listeners run in the order they were added. The second one throws, so the third never runs and
// the list holds only 1.
TEST(VornActionExtension, AFailingListenerStopsTheRaiseAndReachesTheCaller) {
    engine::Event<> event;
    std::vector<int> ran;
    event.Add([&] { ran.push_back(1); });
    event.Add([&] { throw std::runtime_error("second"); });
    event.Add([&] { ran.push_back(3); });
    EXPECT_THROW(VornActionExtension::SafeInvoke(event), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<int>{1}));
}

// Comparing addresses proves that the source itself comes back and not a copy. An empty action is
// an error here, unlike in SafeInvoke.
TEST(VornActionExtension, ChainCallsTheActionAndReturnsTheSource) {
    std::vector<int> values;
    auto& same = VornActionExtension::Chain(values, [](std::vector<int>& v) { v.push_back(1); });
    EXPECT_EQ(&same, &values);
    EXPECT_EQ(values.size(), 1u);
    std::function<void(std::vector<int>&)> missing;
    EXPECT_THROW(VornActionExtension::Chain(values, missing), std::invalid_argument);
}

TEST(VornSingleton, FirstReadCreatesAKeptObjectAndLaterReadsReturnIt) {
    engine::Runtime runtime;
    Service& first = Service::Instance();
    EXPECT_EQ(first.GetGameObject().Name(), "_Service");
    EXPECT_EQ(first.GetGameObject().GetScene().name, "DontDestroyOnLoad");
    EXPECT_EQ(&Service::Instance(), &first);
    EXPECT_EQ(runtime.ObjectCount(), 1u);
}

TEST(VornSingleton, AnExistingComponentInTheSceneIsUsed) {
    engine::Runtime runtime;
    Service& placed = engine::GameObject::Create("placed").AddComponent<Service>();
    EXPECT_EQ(&Service::Instance(), &placed);
    EXPECT_EQ(placed.GetGameObject().GetScene().name, "") << "not moved to the kept objects";
}

// Dispose removes only the component. The old host stays alive without a Service, and the next
// read builds another host instead of reusing it.
TEST(VornSingleton, AfterDisposeANewComponentOnANewObjectIsMade) {
    engine::Runtime runtime;
    Service& first = Service::Instance();
    engine::Handle<engine::GameObject> oldHost(first.GetGameObject());
    Service::Drop();
    runtime.Tick(0.016);
    Service& second = Service::Instance();
    EXPECT_NE(&second.GetGameObject(), oldHost.Get());
    ASSERT_TRUE(oldHost.IsAlive());
    EXPECT_EQ(oldHost->GetComponent<Service>(), nullptr);
}

// Destroying the host from outside leaves no stale instance behind: the object count drops to 0,
// and the next read brings it back to 1.
TEST(VornSingleton, ADestroyedHostCountsAsMissing) {
    engine::Runtime runtime;
    engine::Destroy(Service::Instance().GetGameObject());
    runtime.Tick(0.016);
    EXPECT_EQ(runtime.ObjectCount(), 0u);
    Service::Instance();
    EXPECT_EQ(runtime.ObjectCount(), 1u);
}
