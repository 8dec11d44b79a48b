#include "framework/config/ConfigController.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

namespace {

using Assets::Scripts::ConfigController;

struct ConfigControllerTest : testing::Test {
    engine::Runtime runtime;
    ConfigController& config = engine::GameObject::Create("Config").AddComponent<ConfigController>();
    void SetUp() override {
        config.Init({{{"greeting", "hello"}}, {{"score_multiplier", 3}, {"new_gameplay_animations_ab", 1}}});
    }
};

TEST_F(ConfigControllerTest, DefaultsUntilAValueIsFetched) {
    EXPECT_EQ(config.GetIntConfig("score_multiplier"), 3);
    EXPECT_TRUE(config.HasIntConfig("score_multiplier"));
    EXPECT_EQ(config.GetIntConfig("unknown"), 0);
    EXPECT_FALSE(config.HasIntConfig("unknown"));
    EXPECT_EQ(config.GetStringConfig("greeting"), "hello");
    EXPECT_EQ(config.GetStringConfig("unknown"), "");

    config.SetIntConfig("score_multiplier", 5);
    config.SetStringConfig("greeting", "hi");
    EXPECT_EQ(config.GetIntConfig("score_multiplier"), 5);
    EXPECT_EQ(config.GetStringConfig("greeting"), "hi");
    EXPECT_EQ(config.GetStringConfigDefaultValue("greeting"), "hello");
}

TEST_F(ConfigControllerTest, AFetchedTextThatIsNoIntegerFallsBackToTheDefault) {
    for (const char* text : {"", "abc", "1.5", "7x", "99999999999"}) {
        config.SetStringConfig("score_multiplier", text);
        EXPECT_EQ(config.GetIntConfig("score_multiplier"), 3) << text;
    }
    config.SetStringConfig("score_multiplier", "-2");
    EXPECT_EQ(config.GetIntConfig("score_multiplier"), -2);
    // A fetched key wins even without a default of its own.
    config.SetIntConfig("unknown", 9);
    EXPECT_EQ(config.GetIntConfig("unknown"), 9);
}

} // namespace
