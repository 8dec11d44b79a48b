/*
 * Loads the configuration folder from the game's source tree and checks that five configuration
 * components take their parts from it. The configuration is loaded once, each component reads from
 * that same object through LoadFrom, and the test then looks at the log and at a few fields.
 */
#include "../support/TestPaths.h"
#include "framework/config/ProjectConfigController.h"
#include "framework/config/SDKConfigController.h"

#include <gtest/gtest.h>

#include "../framework/FrameworkTestSupport.h"
#include "engine/Runtime.h"
#include "platform/Configuration.h"
#include "player/ServerConfigController.h"
#include "services/CrossPromotionConfigController.h"
#include "services/InAppPurchaseConfigController.h"

using namespace Assets::Scripts;

namespace {

platform::Configuration ShippedConfiguration() {
    platform::ConfigurationSources sources;
    sources.folder = std::filesystem::path(GameSourceDir()) / "config";
    platform::Result<platform::Configuration> loaded = platform::Configuration::Load(sources);
    // A failed load is recorded with its error text, and the function then returns an empty
    // configuration instead of taking a value that is not there.
    EXPECT_TRUE(loaded) << loaded.Error();
    return loaded ? std::move(loaded).Value() : platform::Configuration{};
}

} // namespace

TEST(ConfigHolders, ReadTheShippedConfiguration) {
    engine::Runtime runtime;
    // Created before the components load, so errors they log while reading are captured for the
    // check below.
    frameworktest::ConsoleCapture console;
    const platform::Configuration configuration = ShippedConfiguration();
    engine::GameObject& object = engine::GameObject::Create("configs");
    auto& project = object.AddComponent<ProjectConfigController>();
    auto& sdk = object.AddComponent<SDKConfigController>();
    auto& server = object.AddComponent<ServerConfigController>();
    auto& purchase = object.AddComponent<InAppPurchaseConfigController>();
    auto& crossPromotion = object.AddComponent<CrossPromotionConfigController>();
    project.LoadFrom(configuration);
    sdk.LoadFrom(configuration);
    server.LoadFrom(configuration);
    purchase.LoadFrom(configuration);
    crossPromotion.LoadFrom(configuration);

    EXPECT_TRUE(console.Texts(engine::LogType::Error).empty());
    // These values come from the shipped files, so changing them there means changing them here
    // too.
    EXPECT_EQ(project.ProjectConfig.GameId, "calvix");
    EXPECT_EQ(project.ProjectConfig.AndroidPackageName, "com.vorngames.calvix");
    EXPECT_FALSE(sdk.OneSignalSDKConfig.OneSignalNotificationTitle.empty());
    EXPECT_TRUE(sdk.MaxSDKConfig.IsMaxEnabled);
    // The shipped configuration leaves the server and its secrets to the deployment.
    EXPECT_EQ(server.GameServerConfig.ProductionServerUrl, "");
    EXPECT_EQ(server.AIServerConfig.ProductionHashSaltId, "");
    EXPECT_TRUE(purchase.InAppPurchaseConfig.IsInAppPurchaseEnabled);
    EXPECT_FALSE(crossPromotion.CrossPromotionConfig.IsCrossPromotionEnabled);
}
