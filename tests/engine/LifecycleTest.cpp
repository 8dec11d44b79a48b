/*
 * Pins down when the runtime calls component callbacks: waking, starting, stepping, resting,
 * disabling and destroying. Small components write what happens to them into a log or counters
 * owned by the test, and the test drives frames with Tick and compares the record. Objects are
 * created without naming a runtime, so each test constructs its Runtime first. Logs are declared
 * before the runtime and therefore outlive it, which keeps the references held by components valid
 * during teardown.
 */
#include "ConsoleCapture.h"

#include "engine/Handle.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Appends its tag and the callback's name to a shared log, so one comparison checks both which
// callbacks ran and in what order, even across several objects.
class Recorder : public Component {
public:
    Recorder(Log& log, std::string tag) : _log(log), _tag(std::move(tag)) {}

    bool throwInUpdate = false;

protected:
    void Awake() override { _log.push_back(_tag + ".Awake"); }
    void OnEnable() override { _log.push_back(_tag + ".OnEnable"); }
    void Start() override { _log.push_back(_tag + ".Start"); }
    void FixedUpdate() override { _log.push_back(_tag + ".FixedUpdate"); }
    void Update() override {
        _log.push_back(_tag + ".Update");
        // Thrown after the entry is logged, so the log shows that the update began even when it
        // fails.
        if (throwInUpdate) {
            throw std::runtime_error("update failed");
        }
    }
    void LateUpdate() override { _log.push_back(_tag + ".LateUpdate"); }
    void OnDisable() override { _log.push_back(_tag + ".OnDisable"); }
    void OnDestroy() override { _log.push_back(_tag + ".OnDestroy"); }

private:
    // Refers to the test's own log, which must outlive the component.
    Log& _log;
    std::string _tag;
};

class Counter : public Component {
public:
    int fixedSteps = 0;
    int updates = 0;

protected:
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override { ++updates; }
};

} // namespace

TEST(Lifecycle, AFrameRunsStartThenUpdatesInPhaseOrder) {
    Log log;
    Runtime runtime;
    runtime.GetTime().SetFixedDeltaTime(0.02);
    GameObject& object = GameObject::Create("a");
    object.AddComponent<Recorder>(log, "a");
    // Both callbacks run inside AddComponent, before any frame; Start waits for the first Tick.
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));

    log.clear();
    runtime.Tick(0.02);
    EXPECT_EQ(log, (Log{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    log.clear();
    runtime.Tick(0.01); // not a whole fixed step
    EXPECT_EQ(log, (Log{"a.Update", "a.LateUpdate"}));
}

// Game time left over from one frame counts towards the fixed steps of the next. Delta is
// multiplied by the time scale before it is added.
TEST(Lifecycle, FixedStepsFollowTheScaledAccumulator) {
    Runtime runtime;
    runtime.GetTime().SetFixedDeltaTime(0.02);
    auto& counter = GameObject::Create().AddComponent<Counter>();

    struct Case {
        double delta;
        float scale;
        // A running total, since the same runtime and counter serve all the cases; the order of
        // the cases matters.
        int expectedTotal;
    };
    const Case cases[] = {
        {0.05, 1.0f, 2}, // 0.05 -> two steps, 0.01 left over
        {0.05, 1.0f, 5}, // 0.06 -> three more
        {0.10, 0.0f, 5}, // paused game time makes no steps
        {0.10, 0.5f, 7}, // half speed: 0.05 of game time
    };
    for (const auto& c : cases) {
        runtime.GetTime().SetTimeScale(c.scale);
        runtime.Tick(c.delta);
        EXPECT_EQ(counter.fixedSteps, c.expectedTotal) << "delta " << c.delta << " scale " << c.scale;
    }
    // Update ran once in each of the four frames, including the one with a time scale of 0.
    EXPECT_EQ(counter.updates, 4);
}

// A component destroys another object in Update and looks at it again in LateUpdate of the same
// frame. Handles are used because they can be asked whether their target still exists after it is
// gone, which a plain reference cannot.
TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Log log;
    Runtime runtime;
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent);
    child.AddComponent<Recorder>(log, "child");
    Handle<GameObject> parentHandle(parent);
    Handle<Recorder> recorder(child.GetComponent<Recorder>());

    struct Destroyer : Component {
        Handle<GameObject> target;
        bool aliveInLateUpdate = false;
        // Dereferences the handle, so the target must be alive; the test ticks only once, and the
        // target goes at the end of that frame.
        void Update() override { Destroy(*target); }
        void LateUpdate() override { aliveInLateUpdate = target.IsAlive(); }
    };
    auto& destroyer = GameObject::Create("destroyer").AddComponent<Destroyer>();
    destroyer.target = parentHandle;
    runtime.Tick(0.016);

    // Still reachable for the rest of that frame, gone with its child once it ended.
    EXPECT_TRUE(destroyer.aliveInLateUpdate);
    EXPECT_FALSE(parentHandle.IsAlive());
    EXPECT_FALSE(recorder.IsAlive());
    EXPECT_EQ(log.back(), "child.OnDestroy");
    EXPECT_EQ(log[log.size() - 2], "child.OnDisable");
    // Only the destroyer's object remains; the child went with its parent, though only the parent
    // was destroyed by name.
    EXPECT_EQ(runtime.ObjectCount(), 1u);
}

TEST(Lifecycle, ADestroyedObjectIsStillThereUntilTheFrameEnds) {
    Log log;
    Runtime runtime;
    // A fixed step of 1 second against two frames of 0.01 keeps FixedUpdate out of the log
    // compared below.
    runtime.GetTime().SetFixedDeltaTime(1.0);
    GameObject& victim = GameObject::Create("victim");
    victim.AddComponent<Recorder>(log, "v");
    Handle<GameObject> handle(victim);
    // Gets Start out of the way, so that the log after the clear holds only the object's last
    // frame.
    runtime.Tick(0.01);
    log.clear();

    // Requested between frames, the destruction waits for the end of the next frame, so the object
    // still gets that frame's updates.
    Destroy(victim);
    EXPECT_TRUE(handle.IsAlive());
    EXPECT_TRUE(victim.IsDestroyRequested());
    runtime.Tick(0.01);
    // It took part in its last frame, then went.
    EXPECT_EQ(log, (Log{"v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(handle.IsAlive());
}

// Destroying a component detaches it at the end of the frame, while its object stays usable and no
// longer finds it.
TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
    Log log;
    Runtime runtime;
    GameObject& object = GameObject::Create("o");
    auto& recorder = object.AddComponent<Recorder>(log, "r");
    Handle<Recorder> handle(recorder);
    Destroy(recorder);
    runtime.Tick(0.016);
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(log.back(), "r.OnDestroy");
}

TEST(Lifecycle, ActivationDrivesEnableAndDisableThroughTheHierarchy) {
    Log log;
    Runtime runtime;
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c", &parent);
    // Done before the component is added, so that its Awake has to wait for the parent to become
    // active.
    parent.SetActive(false);
    child.AddComponent<Recorder>(log, "c");
    EXPECT_TRUE(log.empty()) << "no Awake while the parent is inactive";
    // The child's own flag stays set; only the state combined with its parents turns false.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
    runtime.Tick(0.016);
    log.clear();

    child.GetComponent<Recorder>()->SetEnabled(false);
    runtime.Tick(0.016);
    child.GetComponent<Recorder>()->SetEnabled(true);
    parent.SetActive(false);
    runtime.Tick(0.016);
    // No Update appears, because one tick falls while the component is disabled and the other
    // while its parent is inactive. Enabling it again gives OnEnable but no second Awake or Start.
    EXPECT_EQ(log, (Log{"c.OnDisable", "c.OnEnable", "c.OnDisable"}));
}

TEST(Lifecycle, AnExceptionInAnUpdateIsReportedAndTheFrameGoesOn) {
    Log log;
    enginetest::ConsoleCapture console;
    Runtime runtime;
    GameObject::Create("bad").AddComponent<Recorder>(log, "bad").throwInUpdate = true;
    GameObject::Create("good").AddComponent<Recorder>(log, "good");
    runtime.Tick(0.016);
    EXPECT_NE(std::find(log.begin(), log.end(), "good.Update"), log.end());
    // An ASSERT, because the checks below read messages[0] and need it to exist.
    ASSERT_EQ(console.Count(LogType::Exception), 1u);
    EXPECT_EQ(console.messages[0].text, "update failed");
    EXPECT_NE(console.messages[0].stackTrace.find("Recorder.Update"), std::string::npos);
}

TEST(Lifecycle, ObjectsBuiltTogetherAwakenAfterTheWholeTreeIsWired) {
    Runtime runtime;
    struct Needy : Component {
        Component* wired = nullptr;
        bool wiredAtAwake = false;
        void Awake() override { wiredAtAwake = wired != nullptr; }
    };
    Needy* needy = nullptr;
    {
        // Holds back Awake until the scope closes. Without it Awake would run inside AddComponent,
        // before the next line could set wired, and wiredAtAwake would stay false.
        Runtime::DeferredAwakeScope scope(runtime);
        needy = &GameObject::Create("a").AddComponent<Needy>();
        needy->wired = &GameObject::Create("b").AddComponent<Counter>();
    }
    EXPECT_TRUE(needy->wiredAtAwake);
}

// Notifications go out at once when the state changes, without a Tick, and skip components on
// inactive objects.
TEST(Lifecycle, ApplicationNotificationsReachActiveComponents) {
    Runtime runtime;
    struct Listener : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto& active = GameObject::Create().AddComponent<Listener>();
    GameObject& sleeping = GameObject::Create();
    auto& inactive = sleeping.AddComponent<Listener>();
    sleeping.SetActive(false);
    int quitting = 0;
    runtime.OnQuitting().Add([&] { ++quitting; });

    runtime.SetApplicationFocused(false);
    runtime.SetApplicationPaused(true);
    runtime.SetApplicationPaused(true); // no change, no notification
    runtime.SetApplicationPaused(false);
    runtime.Quit();
    EXPECT_EQ(active.seen, (std::vector<std::string>{"blur", "pause", "resume", "quit"}));
    EXPECT_TRUE(inactive.seen.empty());
    EXPECT_EQ(quitting, 1);
    EXPECT_TRUE(runtime.IsQuitRequested());
}

// OnDestroy adds a new child to an object that is already being destroyed. The removal has to pick
// up that late child too, so that a single frame leaves no objects behind.
TEST(Lifecycle, ChildrenAddedByDestroyCallbacksGoWithTheTree) {
    Runtime runtime;
    struct Spawner : Component {
        void OnDestroy() override {
            GameObject::Create("late child", &GetGameObject()).AddComponent<Counter>();
        }
    };
    GameObject& root = GameObject::Create("root");
    GameObject::Create("child", &root).AddComponent<Spawner>();
    Destroy(root);
    runtime.Tick(0.016);
    EXPECT_EQ(runtime.ObjectCount(), 0u);
    EXPECT_EQ(runtime.FindObjectOfType<Counter>(true), nullptr);
}

// Components that each override a single step share one set of counters, so a step missed or run
// twice shows up in the totals.
TEST(Lifecycle, EachFrameStepRunsForTheComponentsThatHaveIt) {
    Runtime runtime;
    struct Counts {
        int fixed = 0, update = 0, late = 0;
    };
    struct Fixed : Component {
        Counts* counts = nullptr;
        void FixedUpdate() override { ++counts->fixed; }
    };
    struct Updating : Component {
        Counts* counts = nullptr;
        void Update() override { ++counts->update; }
    };
    struct Late : Component {
        Counts* counts = nullptr;
        void LateUpdate() override { ++counts->late; }
    };
    Counts counts;
    GameObject& before = GameObject::Create("before");
    before.AddComponent<Updating>().counts = &counts;
    GameObject& object = GameObject::Create("o");
    object.AddComponent<Fixed>().counts = &counts;
    object.AddComponent<Updating>().counts = &counts;
    object.AddComponent<Late>().counts = &counts;
    runtime.GetTime().SetFixedDeltaTime(0.02);
    for (int i = 0; i < 3; ++i) {
        runtime.Tick(0.02);
    }
    object.SetActive(false);
    runtime.Tick(0.02);
    object.SetActive(true);
    runtime.Tick(0.02);
    // Object is active in four of the five frames, so its fixed and late counts are 4. Update
    // counts 9: 4 from object and 5 from before, which stays active throughout.
    EXPECT_EQ(counts.fixed, 4);
    EXPECT_EQ(counts.update, 9);
    EXPECT_EQ(counts.late, 4);
    // The components after a destroyed one keep their steps when the runtime closes the gap.
    runtime.Destroy(before);
    runtime.Tick(0.02);
    runtime.Tick(0.02);
    EXPECT_EQ(counts.fixed, 6);
    // Before still updates in the frame that removes it: 9 + 2 in the first frame and 1 in the
    // second make 12.
    EXPECT_EQ(counts.update, 12);
    EXPECT_EQ(counts.late, 6);
}

TEST(Lifecycle, ARestingUpdateIsSkippedUntilWokenAndRunsInTheStepItWasWokenBefore) {
    Runtime runtime;
    // Updates that rest after each run, on either side of the one that wakes them, across the runtime's
    // groups of eight components and into the last, shorter group.
    struct Sleeper : Component {
        std::vector<int>* ranAt = nullptr; // frame numbers
        int* frame = nullptr;
        void Update() override {
            ranAt->push_back(*frame);
            // Called on each run, so a sleeper needs a fresh wake for every further Update.
            RestUpdate();
        }
        void Wake() { WakeUpdate(); }
    };
    struct Waker : Component {
        std::vector<Sleeper*> wakes; // in this frame's Update, once
        void Update() override {
            for (Sleeper* s : wakes) {
                s->Wake();
            }
            // Without this the waker would wake the same sleepers again in each later frame, and
            // they would record extra runs.
            wakes.clear();
        }
    };
    constexpr int kSleepers = 27;
    // Adding the waker shifts the later sleepers by one: sleeper 14 stands at 15, the end of the
    // second group, and sleeper 15 at 16, the start of the third. The 28 components make three
    // full groups and one of four, so changing either constant moves the cases off these borders.
    constexpr int kWakerAt = 9; // the tenth component: sleeper i stands at i, or at i + 1 from the tenth on
    // Sized once and not resized, since the sleepers keep pointers to its elements.
    std::vector<std::vector<int>> ranAt(kSleepers);
    std::vector<Sleeper*> sleepers;
    Waker* waker = nullptr;
    int frame = 0;
    GameObject& object = GameObject::Create("o");
    for (int i = 0; i < kSleepers; ++i) {
        if (i == kWakerAt) {
            waker = &object.AddComponent<Waker>();
        }
        Sleeper& s = object.AddComponent<Sleeper>();
        s.ranAt = &ranAt[static_cast<std::size_t>(i)];
        s.frame = &frame;
        sleepers.push_back(&s);
    }
    auto tick = [&] {
        // Counted up before the tick, so the first frame is recorded as 1.
        ++frame;
        runtime.Tick(0.02);
    };
    tick();
    // The second frame must add no entry; the cases below are then woken in or before frame 3.
    tick();
    for (const std::vector<int>& runs : ranAt) {
        EXPECT_EQ(runs, std::vector<int>{1}) << "each ran once, then rested";
    }
    struct Case {
        int sleeper;
        bool byWaker; // else between frames
        // The frames in which the sleeper must have run in total. A wake from the waker in frame 3
        // gives 3 if the sleeper stands after it, and 4 if its place in that step had already
        // passed.
        std::vector<int> ranAt;
    } cases[] = {
        {0, true, {1, 4}},   // before the waker: in the next frame's step
        {8, true, {1, 4}},   // just before it
        {9, true, {1, 3}},   // just after it: in the same step
        {14, true, {1, 3}},  // the last of the second group of eight
        {15, true, {1, 3}},  // the first of the third
        {22, true, {1, 3}},  // the last of the third
        {23, true, {1, 3}},  // the first of the shorter last group
        {26, true, {1, 3}},  // the very last
        {7, false, {1, 3}},  // woken between frames
        {16, false, {1, 3}}, //
    };
    for (const Case& c : cases) {
        Sleeper* s = sleepers[static_cast<std::size_t>(c.sleeper)];
        if (c.byWaker) {
            waker->wakes.push_back(s);
        } else {
            s->Wake();
        }
    }
    tick();
    tick();
    // Frame 5 shows that the woken sleepers rest again after their extra run.
    tick();
    for (const Case& c : cases) {
        EXPECT_EQ(ranAt[static_cast<std::size_t>(c.sleeper)], c.ranAt) << "sleeper " << c.sleeper;
    }
    EXPECT_EQ(ranAt[1], std::vector<int>{1}) << "one never woken rests on";
}
