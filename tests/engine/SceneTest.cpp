/*
 * Loads scenes through registered builder functions and looks components up by type, checking what
 * exists after each step. LoadScene only asks for a scene; the next Tick removes the old objects,
 * runs the builder and raises the events. Lookups start from an object, its parents, its children
 * or the whole runtime, and must follow activation, reparenting and destruction. Each test builds
 * its Runtime before creating objects, since GameObject::Create is given none.
 */
#include "ConsoleCapture.h"

#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes its object's name to the log when destroyed, or stays silent if no log was set. One
// marked object outlives the scene change below, so that test declares its log before the runtime,
// to be destroyed after it.
struct Marker : Component {
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override {
        if (log != nullptr) {
            log->push_back("destroyed " + GetGameObject().Name());
        }
    }
};

} // namespace

TEST(Scenes, LoadingReplacesTheSceneAtTheNextFrameAndKeepsNeverDestroyedObjects) {
    std::vector<std::string> log;
    Runtime runtime;
    runtime.Scenes().Register("Menu", [&](Runtime&) {
        GameObject::Create("menu-root").AddComponent<Marker>().log = &log;
        GameObject& kept = GameObject::Create("kept");
        kept.AddComponent<Marker>().log = &log;
        // Exempts this object from the clearing that the next load does; without it "destroyed
        // kept" would appear in the log.
        DontDestroyOnLoad(kept);
    });
    runtime.Scenes().Register("Game", [&](Runtime&) { GameObject::Create("game-root"); });
    runtime.Scenes().ActiveSceneChanged.Add(
        [&](Scene from, Scene to) { log.push_back(from.name + "->" + to.name); });
    runtime.Scenes().SceneLoaded.Add(
        [&](Scene scene, LoadSceneMode) { log.push_back("loaded " + scene.name); });

    runtime.Scenes().LoadScene("Menu");
    EXPECT_EQ(runtime.Scenes().GetActiveScene().name, "") << "the load waits for the next frame";
    runtime.Tick(0.016);
    EXPECT_EQ(runtime.Scenes().GetActiveScene().name, "Menu");
    EXPECT_EQ(log, (std::vector<std::string>{"->Menu", "loaded Menu"}));

    log.clear();
    runtime.Scenes().LoadScene("Game");
    runtime.Tick(0.016);
    // The order is fixed: the old scene's objects go first, then the active scene changes, then
    // the load is announced.
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed menu-root", "Menu->Game", "loaded Game"}));
    ASSERT_NE(runtime.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(runtime.FindObjectOfType<Marker>()->GetGameObject().Name(), "kept");
    // A kept object no longer belongs to the scene that built it but reports a scene of its own.
    EXPECT_EQ(runtime.FindObjectOfType<Marker>()->GetGameObject().GetScene().name, "DontDestroyOnLoad");
}

TEST(Scenes, AnUnknownSceneIsReportedAndNothingChanges) {
    Runtime runtime;
    enginetest::ConsoleCapture console;
    GameObject::Create("stays");
    runtime.Scenes().LoadScene("Nowhere");
    runtime.Tick(0.016);
    EXPECT_EQ(console.Count(LogType::Error), 1u);
    // The existing object survives, so a failed load does not clear the current scene first.
    EXPECT_EQ(runtime.ObjectCount(), 1u);
}

TEST(Scenes, ComponentsOfABuiltSceneAwakenAfterTheBuilderHasWiredThem) {
    Runtime runtime;
    struct Registry : Component {};
    struct Client : Component {
        Registry* registry = nullptr;
        bool sawRegistry = false;
        // Records what was wired at the moment of waking, since checking the pointer afterwards
        // would not reveal the order.
        void Awake() override { sawRegistry = registry != nullptr; }
    };
    Client* client = nullptr;
    runtime.Scenes().Register("Start", [&](Runtime&) {
        client = &GameObject::Create("client").AddComponent<Client>();
        // The registry is assigned after AddComponent has returned the client. If Awake ran inside
        // AddComponent, it would still see null.
        client->registry = &GameObject::Create("registry").AddComponent<Registry>();
    });
    runtime.Scenes().LoadScene("Start");
    runtime.Tick(0.016);
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->sawRegistry);
}

TEST(Scenes, ComponentsAreFoundOnTheObjectItsParentsAndChildren) {
    Runtime runtime;
    struct A : Component {};
    struct B : Component {};
    // The tree is root with an A, then middle with neither, then leaf with a B, so each upward or
    // downward search has to pass through an object without a match.
    GameObject& root = GameObject::Create("root");
    auto& rootA = root.AddComponent<A>();
    GameObject& middle = GameObject::Create("middle", &root);
    GameObject& leaf = GameObject::Create("leaf", &middle);
    auto& leafB = leaf.AddComponent<B>();

    EXPECT_EQ(leaf.GetComponentInParent<A>(), &rootA);
    EXPECT_EQ(root.GetComponentInChildren<B>(), &leafB);
    EXPECT_EQ(middle.GetComponent<B>(), nullptr);

    // The leaf itself is not switched off; an inactive parent is enough to hide its component
    // unless inactive ones are asked for.
    middle.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<B>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<B>(true), &leafB);
    EXPECT_EQ(runtime.FindObjectOfType<B>(), nullptr);
    EXPECT_EQ(runtime.FindObjectOfType<B>(true), &leafB);
    EXPECT_EQ(runtime.FindObjectsOfType<A>().size(), 1u);
}

namespace {

struct Shape : Component {};
struct Circle : Shape {};
// Not a Component, so it tests searching by an unrelated base class. The virtual destructor makes
// it polymorphic, which the dynamic_cast in NamesOf needs.
struct Tagged {
    virtual ~Tagged() = default;
};
// The tag comes first, so the component part does not start where the object does.
struct TaggedCircle : Tagged, Circle {};
// With a virtual base, the way from Component back to this type is known only at run time, and a
// static_cast down is not allowed.
struct Shared : virtual Component {};

template <class T> std::vector<std::string> NamesOf(const Runtime& runtime, bool includeInactive = false) {
    std::vector<std::string> names;
    for (T* found : runtime.FindObjectsOfType<T>(includeInactive)) {
        // T may be Tagged, which has no Component base, so only a dynamic_cast can cross over to
        // the component part of the same object.
        names.push_back(dynamic_cast<Component*>(found)->GetGameObject().Name());
    }
    return names;
}

using Names = std::vector<std::string>;

} // namespace

// Searches by type are answered from what was found before; every change in the scene must show in the
// next answer, in the order the components were added.
TEST(Scenes, SearchesByTypeFollowComponentsAsTheyComeAndGo) {
    Runtime runtime;
    GameObject& a = GameObject::Create("a");
    a.AddComponent<Shape>();
    GameObject& b = GameObject::Create("b");
    Circle& bCircle = b.AddComponent<Circle>();
    EXPECT_EQ(NamesOf<Shape>(runtime), (Names{"a", "b"}));
    EXPECT_EQ(NamesOf<Circle>(runtime), (Names{"b"}));
    // An empty answer must not stick either: the same search has to find "c" once it is added.
    EXPECT_EQ(NamesOf<Tagged>(runtime), Names{});

    GameObject& holder = GameObject::Create("holder");
    GameObject& c = GameObject::Create("c", &holder);
    TaggedCircle& cCircle = c.AddComponent<TaggedCircle>();
    GameObject& d = GameObject::Create("d");
    d.AddComponent<Shared>();
    EXPECT_EQ(NamesOf<Shape>(runtime), (Names{"a", "b", "c"}));
    EXPECT_EQ(NamesOf<Tagged>(runtime), (Names{"c"}));
    EXPECT_EQ(NamesOf<Shared>(runtime), (Names{"d"}));
    // Both "b" and "c" have a circle by now; the one added first is returned.
    EXPECT_EQ(runtime.FindObjectOfType<Circle>(), &bCircle);
    EXPECT_EQ(c.GetComponent<Circle>(), &cCircle);
    // The cast moves the pointer to the Tagged part, so a lookup that returned the component's
    // address unadjusted would fail here.
    EXPECT_EQ(c.GetComponent<Tagged>(), static_cast<Tagged*>(&cCircle));
    EXPECT_EQ(b.GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(d.GetComponent<Shape>(), nullptr);
    EXPECT_NE(d.GetComponent<Shared>(), nullptr);

    // Deactivated: found only when asked for inactive ones; moved under an active parent: found again.
    holder.SetActive(false);
    EXPECT_EQ(NamesOf<Circle>(runtime), (Names{"b"}));
    EXPECT_EQ(NamesOf<Circle>(runtime, true), (Names{"b", "c"}));
    // The holder is still inactive. The component is found again purely because its object now
    // hangs under the active "a".
    c.GetTransform().SetParent(&a.GetTransform());
    EXPECT_EQ(NamesOf<Circle>(runtime), (Names{"b", "c"}));

    // Destroyed: still there until the end of the frame, then gone; later additions go last.
    Destroy(bCircle);
    // This takes the child "c" along, moved here a few lines above. With the circle on "b"
    // destroyed too, no shape is left after the frame.
    Destroy(a);
    EXPECT_EQ(NamesOf<Shape>(runtime), (Names{"a", "b", "c"}));
    runtime.Tick(0.1);
    EXPECT_EQ(NamesOf<Shape>(runtime), Names{});
    EXPECT_EQ(runtime.FindObjectOfType<Tagged>(true), nullptr);
    // Only the circle of "b" was destroyed, not the object, so it can take a new one. That one
    // counts as newly added and comes before "e".
    b.AddComponent<Circle>();
    GameObject::Create("e").AddComponent<Shape>();
    EXPECT_EQ(NamesOf<Shape>(runtime), (Names{"b", "e"}));
    EXPECT_EQ(NamesOf<Shared>(runtime), (Names{"d"}));
}
