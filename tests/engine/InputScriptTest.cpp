/*
 * Parses scripts of timed input steps and checks their replay, the message for each kind of
 * unreadable line, and the test of touch points against a screen size. In the replay each frame
 * first feeds the script the current time, which passes the due steps to Input and returns the
 * screenshots asked for. BeginFrame then makes those steps readable as touches and keys, so the
 * feed must come first.
 */
#include <gtest/gtest.h>

#include "engine/input/InputScript.h"

using namespace engine;

TEST(InputScript, ReplaysADragInTimeOrder) {
    auto script = InputScript::Parse("# a drag\n"
                                     "0.1 down 10 20\n"
                                     "0.2 move 20 30\n"
                                     "0.3 up 20 30\n"
                                     "0.3 screenshot out/a.png\n"
                                     "0.4 back\n");
    ASSERT_TRUE(script);
    Input input;
    std::vector<TouchPhase> phases;
    std::vector<Vector2> positions;
    std::vector<std::string> shots;
    bool back = false;
    // Frame 30 is 0.5 s, past the last step at 0.4 s, so the script can finish.
    for (int frame = 0; frame <= 30; ++frame) {
        for (auto& s : script->Feed(frame / 60.0, input)) {
            shots.push_back(s);
        }
        input.BeginFrame();
        back |= input.GetKeyDown(KeyCode::Escape);
        // Logs a touch only when its phase differs from the last one logged, so a run of resting
        // frames gives one entry, and the two vectors stay in step.
        if (input.TouchCount() > 0 && (phases.empty() || phases.back() != input.GetTouch(0).phase)) {
            phases.push_back(input.GetTouch(0).phase);
            positions.push_back(input.GetTouch(0).position);
        }
    }
    // The touch steps lie about six frames apart, so the finger rests between them and Stationary
    // shows up twice.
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
        {"soon down 1 2\n", "line 1: expected a time in seconds, not 'soon'"},
        {"-1 back\n", "line 1: the time must be a number of seconds, 0 or more"},
        {"inf back\n", "line 1: the time must be a finite number of seconds, not 'inf'"},
        {"0.5 up 1 2 3\n", "line 1: unexpected '3' after the 'up' step"},
        {"0.5 down nan 5\n", "line 1: 'down' needs finite numbers for x and y, not 'nan 5'"},
        {"0.5 move 1 1e999\n", "line 1: 'move' needs finite numbers for x and y, not '1 1e999'"},
        {"0.5 up 1 two\n", "line 1: 'up' needs x and y as numbers, not '1 two'"},
        {"0.2 back\n# later\n0.3 back\n0.1 back\n",
         "line 4: the step at 0.1 s comes before the step of line 3 at 0.3 s: steps must be in time order"},
        {"1 screenshot\n", "line 1: 'screenshot' needs an argument"},
        {"1 screenshot shot.jpg\n",
         "line 1: a screenshot is a PNG file: its name must end in .png, not 'shot.jpg'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, &error));
        // The whole message is compared, so a change of wording in the parser must be made here
        // too.
        EXPECT_EQ(error, c.error);
    }
}

// A finger touches the screen or nothing: a step outside it is refused by its line.
TEST(InputScript, TellsTheFirstTouchOutsideTheScreen) {
    auto script =
        InputScript::Parse("0 down 0 0\n0.1 move 100 200\n0.2 back\n0.3 up 100.5 20\n0.4 down -1 5\n");
    ASSERT_TRUE(script);
    // Points on the edge count as inside: (0, 0) and (100, 200) pass, and 100.5 is the first to
    // fail.
    EXPECT_EQ(script->CheckWithin({100, 200}).value_or(""),
              "line 4: the point (100.5, 20) is outside the 100x200 screen");
    // One pixel wider, 100.5 fits and the next bad point is told instead.
    EXPECT_EQ(script->CheckWithin({101, 200}).value_or(""),
              "line 5: the point (-1, 5) is outside the 101x200 screen");
    EXPECT_EQ(InputScript::Parse("0 down 0 0\n0.1 up 100 200\n")->CheckWithin({100, 200}), std::nullopt);
}
