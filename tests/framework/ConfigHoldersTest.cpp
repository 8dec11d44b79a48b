/*
 * Feeds one loaded configuration to two config components and checks that unusable sections
 * neither throw nor overwrite what the components already hold. The single project.json supplies a
 * ProjectConfig of the wrong type and no SDK sections, so both failure kinds go through LoadFrom.
 */
#include "framework/config/ProjectConfigController.h"
#include "framework/config/SDKConfigController.h"

#include <gtest/gtest.h>

#include <fstream>

#include "FrameworkTestSupport.h"
#include "engine/Runtime.h"
#include "platform/Configuration.h"

using namespace Assets::Scripts;

TEST(ConfigHolders, AMissingOrMistypedSectionIsReportedAndLeavesTheDefaults) {
    engine::Runtime runtime;
    frameworktest::ConsoleCapture console;
    frameworktest::TempFolder folder;
    // GameId is a number here while the field holds text, so this section is present but cannot be
    // read.
    std::ofstream(folder.Path() / "project.json") << R"({"ProjectConfig": {"GameId": 7}})";
    platform::ConfigurationSources sources;
    sources.folder = folder.Path();
    platform::Result<platform::Configuration> configuration = platform::Configuration::Load(sources);
    ASSERT_TRUE(configuration) << configuration.Error();

    engine::GameObject& object = engine::GameObject::Create("configs");
    auto& project = object.AddComponent<ProjectConfigController>();
    // A value set beforehand shows that a failed load leaves the field alone.
    project.ProjectConfig.GameId = "kept";
    project.LoadFrom(configuration.Value());
    auto& sdk = object.AddComponent<SDKConfigController>();
    sdk.LoadFrom(configuration.Value());

    EXPECT_EQ(project.ProjectConfig.GameId, "kept");
    EXPECT_FALSE(sdk.MaxSDKConfig.IsMaxEnabled);
    EXPECT_EQ(console.Texts(engine::LogType::Error).size(), 7u); // the project section and the six SDK ones
}
