#include "StageFixture.h"

#include "engine/ui/InputField.h"
#include "engine/world/Camera.h"

using namespace engine;

namespace {
void ExpectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}
} // namespace

TEST_F(StageTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
    GameObject& canvas = MakeCanvas();
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected; // in screen pixels
    } cases[] = {
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {10, 20, 30, 40}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}, {75, 125, 50, 50}},
        {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 10}, {175, 285, 20, 10}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 180, 260}}, // stretched with margins
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {0, 30}, {0, 160, 200, 30}}, // a band across the middle
    };
    for (const Case& c : cases) {
        GameObject& o = GameObject::Create("e", &canvas);
        auto& r = o.AddComponent<RectTransform>();
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetSizeDelta(c.sizeDelta);
        r.SetAnchoredPosition(c.position);
        stage.LayOut();
        SCOPED_TRACE(testing::Message() << c.expected.x << "," << c.expected.y);
        ExpectNear(r.WorldBounds(), c.expected);
    }
}

TEST_F(StageTest, TransformMovesAndParentResizesKeepTheAnchoredPositionRight) {
    GameObject& canvas = MakeCanvas();
    canvas.GetComponent<CanvasScaler>()->UiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    GameObject& o = MakeElement("coin", canvas, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {10, 10});
    auto& r = *o.GetComponent<RectTransform>();
    stage.LayOut();
    // Moving the transform (as a tween does) moves the anchored position with it.
    o.GetTransform().SetPosition(o.GetTransform().Position() + Vector3(-30, 0, 0));
    EXPECT_EQ(r.AnchoredPosition(), Vector2(-50, -20));
    // A bigger screen keeps the element at its distance from the top-right corner.
    stage.SetScreenSize(400, 600);
    stage.LayOut();
    ExpectNear(r.WorldBounds(), Rect(345, 575, 10, 10));
    // Scale and rotation are the transform's, and screen points convert through them.
    o.GetTransform().SetLocalScale({2, 2, 1});
    o.GetTransform().SetLocalEulerAngles({0, 0, 90});
    Vector2 local;
    ASSERT_TRUE(r.ScreenPointToLocal({350, 590}, local));
    EXPECT_NEAR(local.x, 5.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    EXPECT_TRUE(r.ContainsScreenPoint({350, 589}));
    EXPECT_FALSE(r.ContainsScreenPoint({362, 580}));
}

TEST_F(StageTest, StretchedRectangleReportsItsNewSizeWhenTheScreenChanges) {
    GameObject& canvas = MakeCanvas();
    canvas.GetComponent<CanvasScaler>()->UiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    GameObject& o = engine::GameObject::Create("panel", &canvas);
    auto& rect = o.AddComponent<RectTransform>();
    rect.Stretch();
    int changes = 0;
    rect.OnDimensionsChanged.Add([&] { ++changes; });
    runtime.Tick(1.0 / 60.0);
    runtime.Tick(1.0 / 60.0);
    const int settled = changes;
    stage.SetScreenSize(300, 500);
    runtime.Tick(1.0 / 60.0);
    runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(changes, settled + 1);
    EXPECT_EQ(rect.Size(), Vector2(300, 500));
}

TEST_F(StageTest, ScalerFitsTheReferenceResolutionAndSafeAreaInsetsTheScreen) {
    GameObject& canvas = MakeCanvas();
    auto& scaler = *canvas.GetComponent<CanvasScaler>();
    scaler.ReferenceResolution = {1080, 1920};
    struct Case {
        Vector2 screen;
        float match, factor;
    } cases[] = {{{540, 960}, 0, 0.5f},
                 {{1080, 2340}, 0, 1.0f},
                 {{1080, 2340}, 1, 2340.0f / 1920.0f},
                 {{1080, 3840}, 0.5f, std::sqrt(2.0f)}};
    for (const Case& c : cases) {
        scaler.MatchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.factor, 1e-4f);
    }

    scaler.ReferenceResolution = {kWidth, kHeight};
    Screen notched{kWidth, kHeight, Rect(0, 10, kWidth, kHeight - 40)};
    stage.SetScreen(notched);
    GameObject& area = GameObject::Create("safe", &canvas);
    area.AddComponent<RectTransform>();
    area.AddComponent<SafeArea>();
    stage.LayOut();
    ExpectNear(area.GetComponent<RectTransform>()->WorldBounds(), Rect(0, 10, kWidth, kHeight - 40));
}

TEST_F(StageTest, NestedCanvasWithItsOwnSortingDrawsAndHitsAboveItsSiblings) {
    GameObject& low = MakeCanvas(0);
    GameObject& popup = MakeCanvas(100);
    Image& cover = MakeImage("cover", popup, {0.5f, 0.5f}, {0, 0}, {200, 300}, {0, 0, 1});
    GameObject& raised = MakeElement("bar", low, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    auto& barCanvas = raised.AddComponent<Canvas>();
    Image& bar = raised.AddComponent<engine::Image>();
    bar.SetColor({1, 0, 0});
    EXPECT_EQ(Render().AtScreen(100, 150), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(stage.Events().Raycast({100, 150}), &cover);
    barCanvas.SetOverrideSorting(true);
    barCanvas.SetSortingOrder(1250);
    EXPECT_EQ(Render().AtScreen(100, 150), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(stage.Events().Raycast({100, 150}), &bar);
}

TEST_F(StageTest, WorldSpaceCanvasStandsInTheSceneThroughTheCamera) {
    GameObject& eye = GameObject::Create("camera");
    eye.GetTransform().SetLocalPosition({0, 0, -10});
    eye.AddComponent<Camera>().BackgroundColor = Color::Black(); // 30 px per unit on this screen
    GameObject& root = GameObject::Create("progress");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetRenderMode(Canvas::RenderMode::WorldSpace);
    auto& rect = *root.GetComponent<RectTransform>();
    rect.SetSizeDelta({200, 100});                        // canvas units
    root.GetTransform().SetLocalScale({0.01f, 0.01f, 1}); // 100 units per world unit
    root.GetTransform().SetLocalPosition({1, 1, 0});
    Image& fill = MakeImage("fill", root, {0.5f, 0.5f}, {0, 0}, {100, 100}, {1, 0, 0});
    Bitmap image = Render();
    EXPECT_EQ(image.AtScreen(130, 180), (Color32{255, 0, 0, 255})); // world (1, 1)
    EXPECT_EQ(image.AtScreen(130 + 16, 180), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(stage.Events().Raycast({135, 185}), &fill);
    EXPECT_EQ(stage.Events().Raycast({150, 180}), nullptr);
}

TEST_F(StageTest, AutoSizedLabelShrinksToItsRectangle) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = MakeElement("name", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 20});
    auto& label = o.AddComponent<Label>();
    label.SetText("A rather long player name");
    label.FontSize = 30;
    label.Wrap = false;
    EXPECT_GT(label.Layout().width, 60);
    label.AutoSize = true;
    label.AutoSizeMin = 4;
    const TextLayoutResult fitted = label.Layout();
    EXPECT_LE(fitted.width, 60.01f);
    EXPECT_LT(fitted.scale, 0.5f);
    EXPECT_GT(label.PreferredSize().x, 60); // the preferred size is the unshrunk one
}

TEST_F(StageTest, LabelCharactersCanBeMovedOneByOne) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = MakeElement("curved", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 60});
    auto& label = o.AddComponent<Label>();
    label.SetText("W W");
    label.FontSize = 30;
    label.Wrap = false;
    const auto characters = label.Characters();
    ASSERT_EQ(characters.size(), 3u);
    EXPECT_LT(characters[0].maxX, characters[2].minX);
    EXPECT_FALSE(characters[1].visible);
    EXPECT_EQ(characters[0].baseline, characters[2].baseline);
    auto inkAbove = [&](float y) {
        Bitmap image = Render();
        int n = 0;
        for (int x = 0; x < kWidth; ++x) {
            for (int row = 0; row < kHeight - static_cast<int>(y); ++row) {
                n += image.At(x, row).r > 128;
            }
        }
        return n;
    };
    const float top = 150 + 30; // the label box's top edge
    EXPECT_EQ(inkAbove(top), 0);
    label.SetCharacterOffsets({{0, 0}, {0, 0}, {0, 40}}); // lift the last letter out of the box
    EXPECT_GT(inkAbove(top), 20);
}

TEST_F(StageTest, InputFieldTakesTypedTextUntilReturn) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = MakeElement("nickname", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 30});
    o.AddComponent<engine::Image>();
    auto& field = o.AddComponent<InputField>();
    auto& shown = MakeElement("text", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 30}).AddComponent<Label>();
    field.SetTextComponent(&shown);
    field.CharacterLimit = 4;
    std::string ended;
    field.OnEndEdit.Add([&](const std::string& t) { ended = t; });
    Render();
    Input& input = stage.GetInput();
    input.PointerDown(0, {100, 150});
    input.PointerUp(0, {100, 150});
    runtime.Tick(1.0 / 60.0);
    runtime.Tick(1.0 / 60.0);
    ASSERT_TRUE(field.IsFocused());
    input.TextTyped("abcdé");
    runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(field.Text(), "abcd");
    input.KeyDown(KeyCode::Backspace);
    runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(shown.Text(), "abc");
    input.KeyDown(KeyCode::Return);
    runtime.Tick(1.0 / 60.0);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, "abc");
    ASSERT_NE(field.Keyboard(), nullptr);
    EXPECT_EQ(field.Keyboard()->GetStatus(), TouchScreenKeyboard::Status::Done);

    // A test (or the on-screen keyboard) can finish the edit from the keyboard.
    field.ActivateInputField();
    field.Keyboard()->SetText("xy");
    field.Keyboard()->Cancel();
    runtime.Tick(1.0 / 60.0);
    EXPECT_TRUE(field.Keyboard()->WasCanceled());
    EXPECT_EQ(field.Text(), "xy");
}
