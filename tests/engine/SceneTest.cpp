#include "ConsoleCapture.h"

#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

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
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed menu-root", "Menu->Game", "loaded Game"}));
    ASSERT_NE(runtime.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(runtime.FindObjectOfType<Marker>()->GetGameObject().Name(), "kept");
    EXPECT_EQ(runtime.FindObjectOfType<Marker>()->GetGameObject().GetScene().name, "DontDestroyOnLoad");
}

TEST(Scenes, AnUnknownSceneIsReportedAndNothingChanges) {
    Runtime runtime;
    enginetest::ConsoleCapture console;
    GameObject::Create("stays");
    runtime.Scenes().LoadScene("Nowhere");
    runtime.Tick(0.016);
    EXPECT_EQ(console.Count(LogType::Error), 1u);
    EXPECT_EQ(runtime.ObjectCount(), 1u);
}

TEST(Scenes, ComponentsOfABuiltSceneAwakenAfterTheBuilderHasWiredThem) {
    Runtime runtime;
    struct Registry : Component {};
    struct Client : Component {
        Registry* registry = nullptr;
        bool sawRegistry = false;
        void Awake() override { sawRegistry = registry != nullptr; }
    };
    Client* client = nullptr;
    runtime.Scenes().Register("Start", [&](Runtime&) {
        client = &GameObject::Create("client").AddComponent<Client>();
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
    GameObject& root = GameObject::Create("root");
    auto& rootA = root.AddComponent<A>();
    GameObject& middle = GameObject::Create("middle", &root);
    GameObject& leaf = GameObject::Create("leaf", &middle);
    auto& leafB = leaf.AddComponent<B>();

    EXPECT_EQ(leaf.GetComponentInParent<A>(), &rootA);
    EXPECT_EQ(root.GetComponentInChildren<B>(), &leafB);
    EXPECT_EQ(middle.GetComponent<B>(), nullptr);

    middle.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<B>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<B>(true), &leafB);
    EXPECT_EQ(runtime.FindObjectOfType<B>(), nullptr);
    EXPECT_EQ(runtime.FindObjectOfType<B>(true), &leafB);
    EXPECT_EQ(runtime.FindObjectsOfType<A>().size(), 1u);
}
