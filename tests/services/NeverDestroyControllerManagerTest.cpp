/*
 * Runs a loader scene, a starter scene and a restart through a real engine runtime, and checks
 * that the controllers on the never-destroyed object outlive the registry that holds them. Each
 * starter load builds a manager object and then a registry. The test takes the controller pointers
 * from the first registry and compares them with those in the second, so equality means the same
 * objects were bound again.
 */
#include "services/NeverDestroyControllerManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/ConsoleCapture.h"
#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"
#include "services/PurchaseController.h"

using namespace Assets::Scripts;

namespace {

// The start-up in miniature: the loader scene hands over to the starter scene a frame later, and the
// starter scene builds the never-destroyed manager before the registry.
class RestartTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        runtime.Scenes().Register(ControllerManager::kLoaderSceneName, [](engine::Runtime&) {
            struct Loader : engine::Component {
                void Update() override {
                    // Update can run again before the requested scene takes over, so the flag
                    // keeps this loader to a single request.
                    if (!done) {
                        done = true;
                        GetRuntime().Scenes().LoadScene("StarterScene");
                    }
                }
                bool done = false;
            };
            engine::GameObject::Create("GameLoader").AddComponent<Loader>();
        });
        runtime.Scenes().Register("StarterScene", [this](engine::Runtime&) {
            // Built on each starter load, so a restart makes a second manager while the first
            // still lives.
            engine::GameObject::Create("NeverDestroyControllerManager")
                .AddComponent<NeverDestroyControllerManager>();
            engine::GameObject& registryObject = engine::GameObject::Create("ControllerManager");
            registryObject.AddComponent<ControllerManager>();
            ++starterLoads;
        });
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Tick(kFrame);
        }
    }

    testing_support::ConsoleCapture console;
    engine::Runtime runtime;
    int starterLoads = 0;
};

} // namespace

TEST_F(RestartTest, TheNeverDestroyedControllersBindIntoEachNewRegistry) {
    runtime.Scenes().LoadScene(ControllerManager::kLoaderSceneName);
    Frames(4);
    ControllerManager* first = ControllerManager::Instance();
    ASSERT_NE(first, nullptr);
    // A handle can still be asked about the registry after the restart has destroyed it; the raw
    // pointer cannot.
    const engine::Handle<ControllerManager> firstHandle(first);
    AnalyticsController* analytics = first->AnalyticsController.Get();
    AdvertisementController* ads = first->AdvertisementController.Get();
    PurchaseController* purchases = first->PurchaseController.Get();
    ASSERT_NE(analytics, nullptr);
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(purchases, nullptr);
    EXPECT_EQ(&analytics->GetGameObject(), &NeverDestroyControllerManager::Instance()->GetGameObject());

    first->RestartGame();
    Frames(5);
    ControllerManager* second = ControllerManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(firstHandle.IsAlive());
    // One load belongs to the first start and one to the restart.
    EXPECT_EQ(starterLoads, 2);
    EXPECT_EQ(second->AnalyticsController.Get(), analytics);
    EXPECT_EQ(second->AdvertisementController.Get(), ads);
    EXPECT_EQ(second->PurchaseController.Get(), purchases);
    // The duplicate manager must be gone by now, and its controllers with it.
    EXPECT_EQ(runtime.FindObjectsOfType<NeverDestroyControllerManager>().size(), 1u);
    EXPECT_EQ(runtime.FindObjectsOfType<AnalyticsController>().size(), 1u);
    EXPECT_EQ(console.Texts(engine::LogType::Warning),
              std::vector<std::string>{"NeverDestroyControllerManager already exist!"});
}
