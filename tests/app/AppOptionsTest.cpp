/*
 * Checks the command-line parser without starting the game: arguments go in as a list of strings,
 * and either a filled options object or an empty result with an error text comes back. One test
 * covers accepted input and the defaults, the other covers refusals.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"

using calvix::AppOptions;
using calvix::ParseAppOptions;

TEST(AppOptions, ReadsEveryOptionAndFillsTheModeDefaults) {
    std::string error;
    auto o =
        ParseAppOptions({"--headless", "--frames", "30", "--seconds", "2.5", "--step", "0.02", "--screenshot",
                         "a.png", "--input-script", "s.txt", "--data-dir", "d", "--config", "c.json"},
                        &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 30);
    EXPECT_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->step, 0.02);
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->inputScript, "s.txt");
    EXPECT_EQ(o->dataFolder, "d");
    EXPECT_EQ(o->configFile, "c.json");
    EXPECT_EQ(o->width, AppOptions::kHeadlessWidth);
    EXPECT_EQ(o->height, AppOptions::kHeadlessHeight);

    auto window = ParseAppOptions({}, &error);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->headless);
    // Cross-multiplying tests the ratio in whole numbers with no rounding: 450x800 passes because
    // 450 * 16 and 800 * 9 are both 7200.
    EXPECT_EQ(window->width * 16, window->height * 9); // portrait 9:16
    EXPECT_FALSE(window->dataFolder.empty());

    auto sized = ParseAppOptions({"--size", "360x640"}, &error);
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->width, 360);
    EXPECT_EQ(sized->height, 640);
}

TEST(AppOptions, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--seconds", "-1"},
        {"--step", "0"},
        {"--size", "100"},
        {"--size", "5x5"},
        {"--wobble"},
        {"--input-script", "s.txt"}, // a script needs the headless mode
    };
    // The error string is new for each row, so a message left by an earlier row cannot satisfy the
    // check.
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(ParseAppOptions(args, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}
