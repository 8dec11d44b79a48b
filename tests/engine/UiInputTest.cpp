/*
 * Feeds touches into a stage and checks what reaches the elements: hit tests through canvases,
 * groups and masks, drag events, button clicks and tints, and scrolling. Touches go into
 * stage.GetInput(), directly or from a parsed script, and runtime.Tick then passes a frame in
 * which they are acted on, so a press and its release go into separate frames. Results are read
 * from an event log, a click counter, a tint or the content's position. Points are screen pixels
 * from the bottom left, and an element centred on the screen sits around (100, 150).
 */
#include "StageFixture.h"

#include <functional>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {
// Writes down every pointer event it gets.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    struct Entry {
        std::string what;
        Vector2 position;
    };
    // Events stay in the order they arrived, so a test can compare the sequence too. Each entry
    // holds its own copy of the position, since the handlers get the event data by reference.
    std::vector<Entry> log;
    void OnPointerDown(PointerEventData& d) override { log.push_back({"down", d.position}); }
    void OnPointerUp(PointerEventData& d) override { log.push_back({"up", d.position}); }
    void OnBeginDrag(PointerEventData& d) override { log.push_back({"begin", d.position}); }
    void OnDrag(PointerEventData& d) override { log.push_back({"drag", d.position}); }
    void OnEndDrag(PointerEventData& d) override { log.push_back({"end", d.position}); }
};
} // namespace

TEST_F(StageTest, HitTestFindsTheTopmostElementThatTakesTouches) {
    GameObject& low = MakeCanvas(0);
    GameObject& high = MakeCanvas(10);
    // Centred on the screen, "board" covers x 0 to 200, "under" 50 to 150 and "over", shifted by
    // 20, 70 to 170. The points below are picked from these edges.
    Image& board = MakeImage("board", low, {0.5f, 0.5f}, {0, 0}, {200, 300}, {0, 0, 1});
    Image& under = MakeImage("under", high, {0.5f, 0.5f}, {0, 0}, {100, 100}, {1, 1, 1});
    Image& over = MakeImage("over", high, {0.5f, 0.5f}, {20, 0}, {100, 100}, {1, 1, 1});
    Image& hidden = MakeImage("hidden", high, {0.5f, 0.5f}, {0, 0}, {10, 10}, {1, 1, 1});
    hidden.GetGameObject().SetActive(false);
    Render();

    EventSystem& events = stage.Events();
    EXPECT_EQ(events.Raycast({110, 150}), &over); // the later sibling is on top
    EXPECT_EQ(events.Raycast({60, 150}), &under); // only "under" reaches here
    EXPECT_EQ(events.Raycast({5, 5}), &board);    // the lower canvas shows through outside
    over.RaycastTarget = false;
    EXPECT_EQ(events.Raycast({110, 150}), &under);

    // A group that blocks no touches lets them through to what lies below, whatever its children say.
    under.GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    EXPECT_EQ(events.Raycast({110, 150}), &board);
    // RaycastAll must agree: "over" (flag off) and "under" (let through by its group) are missing
    // from the list, not just placed lower.
    EXPECT_EQ(events.RaycastAll({110, 150}), std::vector<Graphic*>{&board});
}

TEST_F(StageTest, MaskedOutPartsTakeNoTouches) {
    GameObject& canvas = MakeCanvas();
    GameObject& window = MakeElement("window", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    window.AddComponent<RectMask2D>();
    // The image runs from x = -50 to 250 while its masking parent spans 50 to 150. Both points lie
    // on the image's full rectangle, so x = 20 misses because the mask cuts it off there.
    Image& wide = MakeImage("wide", window, {0.5f, 0.5f}, {0, 0}, {300, 40}, {1, 0, 0});
    Render();
    EXPECT_EQ(stage.Events().Raycast({100, 150}), &wide);
    EXPECT_EQ(stage.Events().Raycast({20, 150}), nullptr);
}

TEST_F(StageTest, ScriptedDragReachesTheElementWithBeganMovedEnded) {
    GameObject& canvas = MakeCanvas();
    Image& pad = MakeImage("pad", canvas, {0.5f, 0.5f}, {0, 0}, {200, 300}, {1, 1, 1});
    auto& recorder = pad.GetGameObject().AddComponent<Recorder>();
    // Each script line holds a time in seconds, an action and a position. At 60 frames a second
    // the four times fall around frames 3, 6, 9 and 12, well inside the 20 frames run below.
    auto script = InputScript::Parse("0.05 down 50 60\n0.10 move 52 61\n0.15 move 80 90\n0.20 up 90 100\n");
    ASSERT_TRUE(script);
    std::vector<TouchPhase> phases;
    for (int frame = 1; frame <= 20; ++frame) {
        // Feed comes before Tick so that the frame sees the touches due by its time. The phase is
        // read after the Tick, so a lifted touch must still be listed as Ended then.
        script->Feed(frame / 60.0, stage.GetInput());
        runtime.Tick(1.0 / 60.0);
        if (stage.GetInput().TouchCount() > 0) {
            const TouchPhase phase = stage.GetInput().GetTouch(0).phase;
            if (phase != TouchPhase::Stationary) {
                phases.push_back(phase);
            }
        }
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                               TouchPhase::Ended}));
    // The small first move stays under the drag threshold; the drag starts with the second.
    ASSERT_EQ(recorder.log.size(), 5u);
    EXPECT_EQ(recorder.log[0].what, "down");
    EXPECT_EQ(recorder.log[0].position, Vector2(50, 60));
    // The first move goes about 2 px from the press and logs nothing, the second about 42 px. That
    // one move yields both "begin" and "drag", and on release "up" comes before "end".
    EXPECT_EQ(recorder.log[1].what, "begin");
    EXPECT_EQ(recorder.log[2].what, "drag");
    EXPECT_EQ(recorder.log[2].position, Vector2(80, 90));
    EXPECT_EQ(recorder.log[3].what, "up");
    EXPECT_EQ(recorder.log[3].position, Vector2(90, 100));
    EXPECT_EQ(recorder.log[4].what, "end");
}

TEST_F(StageTest, ButtonClicksOnlyWhenReleasedOverItAndInteractable) {
    GameObject& canvas = MakeCanvas();
    Image& face = MakeImage("button", canvas, {0.5f, 0.5f}, {0, 0}, {80, 40}, {1, 1, 1});
    auto& button = face.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button.OnClick.Add([&] { ++clicks; });
    // A press and its release a frame apart, then one more frame without new input. The button
    // covers x 60 to 140 and y 130 to 170, which decides what counts as released over it.
    auto tap = [&](Vector2 down, Vector2 up) {
        stage.GetInput().PointerDown(0, down);
        runtime.Tick(1.0 / 60.0);
        stage.GetInput().PointerUp(0, up);
        runtime.Tick(1.0 / 60.0);
        runtime.Tick(1.0 / 60.0);
    };
    Render();
    tap({100, 150}, {102, 151});
    EXPECT_EQ(clicks, 1);
    tap({100, 150}, {10, 10}); // slid off before lifting
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    tap({100, 150}, {100, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.CurrentState(), SelectionState::Disabled);
    // The button's own flag is set again first, so that the group alone is what stops the next
    // tap.
    button.SetInteractable(true);
    face.GetGameObject().AddComponent<CanvasGroup>().SetInteractable(false);
    tap({100, 150}, {100, 150});
    EXPECT_EQ(clicks, 1);
}

// A button follows every change of the groups above it, whenever it comes: the groups' flags, a group
// enabled or disabled, a group added, the button moved from under one.
TEST_F(StageTest, AButtonFollowsEveryChangeOfTheGroupsAboveIt) {
    GameObject& canvas = MakeCanvas();
    GameObject& outer = MakeElement("outer", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {160, 100});
    GameObject& inner = MakeElement("inner", outer, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {120, 80});
    Image& face = MakeImage("button", inner, {0.5f, 0.5f}, {0, 0}, {80, 40}, {1, 1, 1});
    auto& button = face.GetGameObject().AddComponent<Button>();
    auto& group = outer.AddComponent<CanvasGroup>();
    Render();
    // One change and the state expected after it. The name goes into the trace, so a failure in
    // the loop tells which change it came from.
    struct Step {
        const char* what;
        std::function<void()> make;
        bool interactable;
    };
    // Null until the fourth step adds the group, and the fifth step uses it, so the steps have to
    // run in the listed order.
    CanvasGroup* innerGroup = nullptr;
    // The steps build on each other and nothing is reset between them. While the outer group's
    // flag is off, the button works again when that group is disabled, when the inner group
    // ignores it or when the button sits outside it; undoing each of these must bring back false.
    const std::vector<Step> steps = {
        {"the outer group not interactable", [&] { group.SetInteractable(false); }, false},
        {"the outer group disabled", [&] { group.SetEnabled(false); }, true},
        {"the outer group enabled again", [&] { group.SetEnabled(true); }, false},
        {"an inner group that ignores the ones above",
         [&] { (innerGroup = &inner.AddComponent<CanvasGroup>())->SetIgnoreParentGroups(true); }, true},
        {"the inner group heeding them again", [&] { innerGroup->SetIgnoreParentGroups(false); }, false},
        {"the button moved out of both", [&] { face.GetTransform().SetParent(&canvas.GetTransform()); },
         true},
        {"the button moved back", [&] { face.GetTransform().SetParent(&inner.GetTransform()); }, false},
        {"the outer group interactable again", [&] { group.SetInteractable(true); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.make();
        runtime.Tick(1.0 / 60.0);
        EXPECT_EQ(button.IsInteractable(), step.interactable);
        EXPECT_EQ(button.CurrentState() == SelectionState::Disabled, !step.interactable);
    }
}

TEST_F(StageTest, ButtonTintsItsGraphicWhilePressed) {
    GameObject& canvas = MakeCanvas();
    Image& face = MakeImage("button", canvas, {0.5f, 0.5f}, {0, 0}, {80, 40}, {1, 1, 1});
    auto& button = face.GetGameObject().AddComponent<Button>();
    button.Colors.PressedColor = {0.5f, 0.5f, 0.5f, 1};
    button.Colors.FadeDuration = 0.1f;
    Render();
    stage.GetInput().PointerDown(0, {100, 150});
    // Three ticks of 0.05 s make 0.15 s, longer than the 0.1 s fade, so the tint has settled on
    // the pressed colour. The four ticks after the release, 0.2 s, do the same for the way back.
    runtime.Tick(0.05);
    runtime.Tick(0.05);
    runtime.Tick(0.05);
    EXPECT_NEAR(face.Tint().r, 0.5f, 1e-4f);
    stage.GetInput().PointerUp(0, {100, 150});
    for (int i = 0; i < 4; ++i) {
        runtime.Tick(0.05);
    }
    EXPECT_NEAR(face.Tint().r, 1.0f, 1e-4f);
}

TEST_F(StageTest, DragInAScrollViewMovesItsContentAndCancelsTheClick) {
    GameObject& canvas = MakeCanvas();
    GameObject& view = MakeElement("view", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    view.AddComponent<engine::Image>().SetColor({0.2f, 0.2f, 0.2f});
    view.AddComponent<RectMask2D>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.Horizontal = false;
    // With inertia the content could glide on after the release, and the exact position checked
    // below would not hold.
    scroll.Inertia = false;
    scroll.Movement = ScrollRect::MovementType::Clamped;
    // Content 300 high in a view 100 high leaves 200 px to scroll. It hangs from the view's top
    // edge, so an anchored y of 0 is the top and 200 the bottom.
    GameObject& content = MakeElement("content", view, {0.5f, 1}, {0.5f, 1}, {0, 0}, {100, 300});
    scroll.SetContent(content.GetComponent<RectTransform>());
    Image& item = MakeImage("item", content, {0.5f, 1}, {0, -20}, {100, 40}, {1, 1, 1});
    int clicks = 0;
    item.GetGameObject().AddComponent<Button>().OnClick.Add([&] { ++clicks; });
    std::vector<float> values;
    scroll.OnValueChanged.Add([&](Vector2 v) { values.push_back(v.y); });
    Render();
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f); // at the top

    Input& input = stage.GetInput();
    input.PointerDown(0, {100, 180});
    runtime.Tick(1.0 / 60.0);
    input.PointerMove(0, {100, 230});
    runtime.Tick(1.0 / 60.0);
    input.PointerMove(0, {100, 280});
    runtime.Tick(1.0 / 60.0);
    input.PointerUp(0, {100, 280});
    runtime.Tick(1.0 / 60.0);
    runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(clicks, 0);
    // The finger went from y = 180 to 280 and the content followed the full 100 px, with nothing
    // taken off for the drag threshold. The normalized position is then 1 - 100 / 200 = 0.5.
    EXPECT_FLOAT_EQ(content.GetComponent<RectTransform>()->AnchoredPosition().y, 100);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_FALSE(values.empty());

    // Clamped: dragging on past the bottom stops at the end.
    input.PointerDown(0, {100, 100});
    runtime.Tick(1.0 / 60.0);
    // Another 190 px would take the content to 290, but the range ends at 200, which is the
    // normalized position 0.
    input.PointerMove(0, {100, 290});
    runtime.Tick(1.0 / 60.0);
    input.PointerUp(0, {100, 290});
    runtime.Tick(1.0 / 60.0);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.0f, 1e-4f);

    scroll.SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(content.GetComponent<RectTransform>()->AnchoredPosition().y, 0);
}

TEST_F(StageTest, FlungScrollViewGlidesThenSpringsBackInside) {
    GameObject& canvas = MakeCanvas();
    GameObject& view = MakeElement("view", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // The content has no graphic of its own here, so the view's image is what the press lands on.
    view.AddComponent<engine::Image>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.Horizontal = false;
    // The 900 px of scroll range leave room for the glide: 80 px of drag plus half a second at the
    // finger's 1200 px per second would reach 680, so the end does not interfere.
    GameObject& content = MakeElement("content", view, {0.5f, 1}, {0.5f, 1}, {0, 0}, {100, 1000});
    scroll.SetContent(content.GetComponent<RectTransform>());
    auto& rect = *content.GetComponent<RectTransform>();
    Render();
    Input& input = stage.GetInput();
    input.PointerDown(0, {100, 110});
    runtime.Tick(1.0 / 60.0);
    for (int i = 1; i <= 4; ++i) { // 20 px per frame upwards
        input.PointerMove(0, {100, 110.0f + 20 * i});
        runtime.Tick(1.0 / 60.0);
    }
    input.PointerUp(0, {100, 190});
    runtime.Tick(1.0 / 60.0);
    const float released = rect.AnchoredPosition().y;
    EXPECT_GT(scroll.Velocity().y, 100.0f);
    for (int i = 0; i < 30; ++i) {
        runtime.Tick(1.0 / 60.0);
    }
    EXPECT_GT(rect.AnchoredPosition().y, released + 20); // still moving after the finger left
    const float speed = scroll.Velocity().y;
    runtime.Tick(1.0 / 60.0);
    EXPECT_LT(scroll.Velocity().y, speed); // and slowing down

    // Pulled down past the top, the content springs back within about a second.
    scroll.StopMovement();
    scroll.SetVerticalNormalizedPosition(1.0f);
    input.PointerDown(0, {100, 150});
    runtime.Tick(1.0 / 60.0);
    input.PointerMove(0, {100, 100});
    runtime.Tick(1.0 / 60.0);
    EXPECT_LT(rect.AnchoredPosition().y, 0.0f);   // elastic: it follows past the edge
    EXPECT_GT(rect.AnchoredPosition().y, -50.0f); // but less than the finger
    input.PointerUp(0, {100, 100});
    for (int i = 0; i < 60; ++i) {
        runtime.Tick(1.0 / 60.0);
    }
    EXPECT_NEAR(rect.AnchoredPosition().y, 0.0f, 0.01f);
}
