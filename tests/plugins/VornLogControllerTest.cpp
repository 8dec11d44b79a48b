/*
 * Checks which messages the logger lets through, which console channel they reach and how the base
 * name is put in front of the text. A message must pass the global switch and the logger's minimum
 * level before it is written. Captured console messages are the sole evidence, so tests that write
 * in several rounds clear them in between.
 */
#include "../engine/ConsoleCapture.h"

#include "plugins/VornLog/VornLogController.h"

#include <gtest/gtest.h>

using VornLog::VornLogController;
using VornLog::VornLogLevels;

namespace {

// The switch is static and shared by all loggers, so each test turns it on and leaves it off
// again.
struct LoggerTest : ::testing::Test {
    enginetest::ConsoleCapture console;
    LoggerTest() { VornLogController::IsLoggingEnabled = true; }
    ~LoggerTest() override { VornLogController::IsLoggingEnabled = false; }
};

} // namespace

TEST_F(LoggerTest, EachLevelGoesToItsChannelWithTheBracketedBase) {
    VornLogController logger(VornLogLevels::Log, "UserController");
    struct Case {
        VornLogLevels level;
        engine::LogType channel;
    };
    // None and a value outside the named levels, here 55, both fall back to the plain Log channel.
    const Case cases[] = {
        {VornLogLevels::Log, engine::LogType::Log},
        {VornLogLevels::Warning, engine::LogType::Warning},
        {VornLogLevels::Error, engine::LogType::Error},
        {VornLogLevels::Exception, engine::LogType::Exception},
        {VornLogLevels::None, engine::LogType::Log},
        {static_cast<VornLogLevels>(55), engine::LogType::Log},
    };
    for (const auto& c : cases) {
        console.messages.clear();
        logger.Log(c.level, "hello");
        ASSERT_EQ(console.messages.size(), 1u) << static_cast<int>(c.level);
        EXPECT_EQ(console.messages[0].type, c.channel) << static_cast<int>(c.level);
        EXPECT_EQ(console.messages[0].text, "[UserController] -> hello");
    }
}

TEST_F(LoggerTest, TheSwitchSilencesEveryLevel) {
    VornLogController::IsLoggingEnabled = false;
    VornLogController logger(VornLogLevels::Log, "X");
    for (auto level : {VornLogLevels::Log, VornLogLevels::Warning, VornLogLevels::Error,
                       VornLogLevels::Exception, VornLogLevels::None}) {
        logger.Log(level, "text");
    }
    EXPECT_TRUE(console.messages.empty());
}

TEST_F(LoggerTest, TheMinimumLevelIsInclusive) {
    VornLogController warnings(VornLogLevels::Warning, "Config");
    warnings.Log(VornLogLevels::Log, "dropped");
    warnings.Log(VornLogLevels::Warning, "kept");
    // Without a level argument the logger's own level is used, here Warning, so the message passes
    // its own minimum.
    warnings.Log("own level");
    ASSERT_EQ(console.messages.size(), 2u);
    EXPECT_EQ(console.messages[0].text, "[Config] -> kept");
    EXPECT_EQ(console.messages[1].type, engine::LogType::Warning);

    console.messages.clear();
    // With None as the minimum even an Exception is dropped, while a message logged at None itself
    // still gets through.
    VornLogController none(VornLogLevels::None, "N");
    none.Log(VornLogLevels::Exception, "dropped");
    none.Log(VornLogLevels::None, "kept");
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_EQ(console.messages[0].type, engine::LogType::Log);
}

TEST_F(LoggerTest, AnEmptyBaseWritesNoPrefixButABlankOneIsBracketed) {
    VornLogController logger(VornLogLevels::Log, "");
    logger.Log("plain");
    // The third argument replaces the base for this call. A single blank counts as a base and gets
    // brackets, unlike the empty one.
    logger.Log(VornLogLevels::Log, "spaced", " ");
    logger.Log(VornLogLevels::Log, "", "Base");
    ASSERT_EQ(console.messages.size(), 3u);
    EXPECT_EQ(console.messages[0].text, "plain");
    EXPECT_EQ(console.messages[1].text, "[ ] -> spaced");
    EXPECT_EQ(console.messages[2].text, "[Base] -> ");
}
