#include <gtest/gtest.h>

#include "engine/input/InputScript.h"

using namespace engine;

TEST(InputScript, ReplaysADragInTimeOrder) {
    auto script = InputScript::Parse("# a drag\n"
                                     "0.2 move 20 30\n"
                                     "0.1 down 10 20\n"
                                     "0.3 up 20 30\n"
                                     "0.3 screenshot out/a.png\n"
                                     "0.4 back\n");
    ASSERT_TRUE(script);
    Input input;
    std::vector<TouchPhase> phases;
    std::vector<Vector2> positions;
    std::vector<std::string> shots;
    bool back = false;
    for (int frame = 0; frame <= 30; ++frame) {
        for (auto& s : script->Feed(frame / 60.0, input)) {
            shots.push_back(s);
        }
        input.BeginFrame();
        back |= input.GetKeyDown(KeyCode::Escape);
        if (input.TouchCount() > 0 && (phases.empty() || phases.back() != input.GetTouch(0).phase)) {
            phases.push_back(input.GetTouch(0).phase);
            positions.push_back(input.GetTouch(0).position);
        }
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                                               TouchPhase::Stationary, TouchPhase::Ended}));
    EXPECT_EQ(positions.front(), Vector2(10, 20));
    EXPECT_EQ(positions[2], Vector2(20, 30));
    EXPECT_EQ(positions.back(), Vector2(20, 30));
    EXPECT_EQ(shots, std::vector<std::string>{"out/a.png"});
    EXPECT_TRUE(back);
    EXPECT_TRUE(script->Finished());
}

TEST(InputScript, ReportsTheLineThatCannotBeRead) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"0.1 down 10\n", "line 1: 'down' needs x and y"},
        {"\n0.1 jump\n", "line 2: unknown step 'jump'"},
        {"soon down 1 2\n", "line 1: expected a time in seconds"},
        {"-1 back\n", "line 1: the time must be a number of seconds, 0 or more"},
        {"inf back\n", "line 1: expected a time in seconds"},
        {"0.5 up 1 2 3\n", "line 1: unexpected '3' after the 'up' step"},
        {"1 screenshot\n", "line 1: 'screenshot' needs an argument"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, &error));
        EXPECT_EQ(error, c.error);
    }
}
