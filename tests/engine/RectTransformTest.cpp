/*
 * Checks where UI rectangles end up on the screen, and that layout, drawing, hit testing, labels
 * and text input keep up when the tree, the components or the screen change. The tests share the
 * StageTest fixture: they build a canvas with elements below it, run a layout pass, a render or a
 * runtime tick, and then compare bounds, pixels, raycast hits or text. The screen is 200 by 300
 * pixels at first, with y growing upwards. One test makes hundreds of random changes and compares
 * the engine's answers with slow helpers that walk the tree afresh. Two others run tables of steps
 * in which each step starts from the state the one before it left.
 */
#include "StageFixture.h"

#include <functional>
#include <random>
#include <vector>

#include "engine/Console.h"
#include "engine/ui/InputField.h"
#include "engine/world/Camera.h"

using namespace engine;

namespace {
// Compares to a thousandth of a unit, which leaves room for float rounding in the chain of
// anchors, scale and transforms.
void ExpectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}
} // namespace

TEST_F(StageTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
    GameObject& canvas = MakeCanvas();
    // The position runs from the anchor point to the pivot, and the size is the anchor span plus
    // sizeDelta. In the third case the pivot stands at (200 - 5, 300 - 5) = (195, 295) and is the
    // top-right corner, so a 20 by 10 box starts at (175, 285). In the fourth the anchors span the
    // whole canvas, so the width is 200 - 20 = 180 and the box starts at 100 - 90 = 10.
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
        // The bounds are read after a layout pass, since the canvas itself must have been placed
        // and scaled first.
        stage.LayOut();
        SCOPED_TRACE(testing::Message() << c.expected.x << "," << c.expected.y);
        ExpectNear(r.WorldBounds(), c.expected);
    }
}

TEST_F(StageTest, TransformMovesAndParentResizesKeepTheAnchoredPositionRight) {
    GameObject& canvas = MakeCanvas();
    // With a constant pixel size the larger screen below changes only where the element stands. A
    // scaling mode could also change its 10 by 10 size.
    canvas.GetComponent<CanvasScaler>()->UiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    GameObject& o = MakeElement("coin", canvas, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {10, 10});
    auto& r = *o.GetComponent<RectTransform>();
    stage.LayOut();
    // Moving the transform (as a tween does) moves the anchored position with it.
    o.GetTransform().SetPosition(o.GetTransform().Position() + Vector3(-30, 0, 0));
    // Only x moved, by -30 from -20, and the scale is 1 here, so world and anchored distances are
    // the same.
    EXPECT_EQ(r.AnchoredPosition(), Vector2(-50, -20));
    // A bigger screen keeps the element at its distance from the top-right corner.
    stage.SetScreenSize(400, 600);
    stage.LayOut();
    // The pivot is now at (400 - 50, 600 - 20) = (350, 580), and half of the size of 10 lies on
    // each side of it.
    ExpectNear(r.WorldBounds(), Rect(345, 575, 10, 10));
    // Scale and rotation are the transform's, and screen points convert through them.
    o.GetTransform().SetLocalScale({2, 2, 1});
    o.GetTransform().SetLocalEulerAngles({0, 0, 90});
    Vector2 local;
    // The point is 10 above the pivot at (350, 580). Turning back by 90 degrees makes that (10,
    // 0), and halving it for the scale gives (5, 0), the middle of the element's right edge.
    ASSERT_TRUE(r.ScreenPointToLocal({350, 590}, local));
    EXPECT_NEAR(local.x, 5.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    // In local space this point is (4.5, 0), inside the half size of 5. The next one is 12 to the
    // right of the pivot, which becomes (0, -6) and falls outside.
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
    // The first layouts may report changes of their own, so the count is taken once they are over
    // and only the difference is checked.
    const int settled = changes;
    stage.SetScreenSize(300, 500);
    runtime.Tick(1.0 / 60.0);
    runtime.Tick(1.0 / 60.0);
    // Two frames ran after the resize, so this also checks that the second one does not report the
    // same size again.
    EXPECT_EQ(changes, settled + 1);
    EXPECT_EQ(rect.Size(), Vector2(300, 500));
}

namespace {
// An element's links and parent size worked out from the tree itself on every call, with nothing kept.
Canvas* NearestCanvasFrom(const GameObject* o) {
    // The search starts at the object itself. Callers that want only the canvases above pass the
    // parent, and a null start gives null.
    for (; o; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            return c;
        }
    }
    return nullptr;
}

Canvas* OutermostCanvasFrom(const GameObject* o) {
    Canvas* outermost = nullptr;
    // The walk does not stop at the first canvas found: each one higher up replaces it, so the
    // topmost is left at the end.
    for (; o; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            outermost = c;
        }
    }
    return outermost;
}

// Declared ahead because the two size functions call each other, one step up the tree at a time.
// The recursion ends at a root canvas or at an element whose parent has no rectangle.
Vector2 SizeFromTree(const RectTransform& r);

Vector2 ParentSizeFromTree(const RectTransform& r) {
    const GameObject& o = r.GetGameObject();
    // This test comes before the look at the parent, because a root canvas can hang below an
    // element that has a rectangle but no canvas. It still measures itself against its own canvas
    // size.
    if (const Canvas* own = o.GetComponent<Canvas>(); own && !NearestCanvasFrom(o.Parent())) {
        return own->CanvasSize();
    }
    // Only the direct parent counts. If it has no rectangle the size is zero, even when an object
    // higher up has one.
    const RectTransform* parent = o.Parent() ? o.Parent()->GetComponent<RectTransform>() : nullptr;
    return parent ? SizeFromTree(*parent) : Vector2{};
}

Vector2 SizeFromTree(const RectTransform& r) {
    // With a parent of 200 by 100, anchors from 0.25 to 0.75 on both axes and a size delta of (10,
    // 10), this gives 100 + 10 by 50 + 10.
    return Vector2::Scale(ParentSizeFromTree(r), r.AnchorMax() - r.AnchorMin()) + r.SizeDelta();
}

// Where the element's pivot stands in its parent's local space.
Vector2 PlaceFromTree(const RectTransform& r) {
    const GameObject& o = r.GetGameObject();
    const RectTransform* parent = o.Parent() ? o.Parent()->GetComponent<RectTransform>() : nullptr;
    // A root canvas, or an element with no rectangle above it, has nothing to be anchored to, so
    // its anchored position is its local position.
    if ((o.GetComponent<Canvas>() && !NearestCanvasFrom(o.Parent())) || !parent) {
        return r.AnchoredPosition();
    }
    const Vector2 size = SizeFromTree(*parent);
    // The parent's lower left corner as seen from its pivot: a 200 by 100 parent with its pivot in
    // the middle has it at (-100, -50).
    const Vector2 min{-parent->Pivot().x * size.x, -parent->Pivot().y * size.y};
    // The element's pivot picks a point between its two anchors. Anchors at 0.2 and 0.6 with a
    // pivot of 0.5 give 0.4, which is 80 along a parent 200 wide.
    const Vector2 anchor = r.AnchorMin() + Vector2::Scale(r.AnchorMax() - r.AnchorMin(), r.Pivot());
    return min + Vector2::Scale(size, anchor) + r.AnchoredPosition();
}
} // namespace

// Every change to the tree's shape, to the objects' components, to an element's pivot or place, to a
// canvas's scale or mode or to the screen reaches the elements below at once: their parent rectangle,
// their canvas, and the sizes and places that follow from them.
TEST_F(StageTest, ElementsFollowEveryChangeOfTheTreeAndItsComponents) {
    Console::SetEchoEnabled(false);
    // The seed is fixed, so a failing step number comes up again when the test is rerun with the
    // same build.
    std::mt19937 rng(11);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto fraction = [&] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); };
    std::vector<Handle<GameObject>> objects;
    auto make = [&] {
        // About one object in five starts at the top level, as does the first, which has no
        // possible parent. The rest hang below a random earlier one, which gives trees of uneven
        // depth.
        GameObject* parent = !objects.empty() && pick(5) != 0 ? objects[pick(objects.size())].Get() : nullptr;
        GameObject& o = GameObject::Create("o" + std::to_string(objects.size()), parent);
        // Some objects get neither a canvas nor a rectangle, so the links are also tried across
        // gaps in the chain.
        if (pick(4) == 0) {
            o.AddComponent<Canvas>();
        } else if (pick(5) != 0) {
            auto& r = o.AddComponent<RectTransform>();
            const float a = fraction(), b = fraction();
            // The two fractions are sorted so that the left anchor never lies to the right of the
            // right one.
            r.SetAnchors({std::min(a, b), 0.25f}, {std::max(a, b), 0.75f});
            r.SetSizeDelta({10.0f + pick(40), 5.0f + pick(40)});
        }
        objects.emplace_back(&o);
    };
    for (int i = 0; i < 14; ++i) {
        make();
    }
    for (int step = 0; step < 300; ++step) {
        // Handles of destroyed objects give null and are dropped before any is dereferenced.
        // Topping the list up to eight also keeps pick from being called with zero.
        std::erase_if(objects, [](const Handle<GameObject>& h) { return !h.Get(); });
        while (objects.size() < 8) {
            make();
        }
        GameObject& o = *objects[pick(objects.size())].Get();
        GameObject& other = *objects[pick(objects.size())].Get();
        bool endFrame = false;
        // Reparenting has two of the fourteen numbers and so comes up twice as often as each other
        // change. A case that does not fit the chosen object changes nothing, but the checks below
        // still run.
        switch (pick(14)) {
        case 0:
        case 1:
            // Hanging an object below one of its own descendants would close a loop, so in that
            // case it goes to the top level instead. The last argument is random, so both ways of
            // setting the parent are used.
            o.GetTransform().SetParent(
                other.GetTransform().IsChildOf(o.GetTransform()) ? nullptr : &other.GetTransform(),
                pick(2) == 0);
            break;
        case 2:
            if (!o.GetComponent<RectTransform>()) {
                o.AddComponent<RectTransform>().SetSizeDelta({7, 9});
            }
            break;
        case 3:
            if (!o.GetComponent<Canvas>()) {
                o.AddComponent<Canvas>();
            }
            break;
        case 4:
            if (Canvas* c = o.GetComponent<Canvas>()) {
                Destroy(*c);
                // A destroyed component is still there until the frame ends, so the tick below
                // takes it away before the links are compared.
                endFrame = true;
            }
            break;
        case 5:
            // An object that has a canvas keeps its rectangle, because the canvas is placed
            // through it.
            if (RectTransform* r = o.GetComponent<RectTransform>(); r && !o.GetComponent<Canvas>()) {
                Destroy(*r);
                endFrame = true;
            }
            break;
        case 6:
            Destroy(o);
            endFrame = pick(2) == 0; // still in the tree until the frame ends
            break;
        case 7:
            // The helpers look at neither the active nor the enabled state, so this change and the
            // canvas toggle below must leave each canvas link as it was.
            o.SetActive(!o.ActiveSelf());
            break;
        case 8:
            if (Canvas* c = o.GetComponent<Canvas>()) {
                c->SetEnabled(!c->Enabled());
            }
            break;
        case 9:
            stage.SetScreenSize(100 + pick(400), 100 + pick(400));
            break;
        case 10:
            if (Canvas* c = o.GetComponent<Canvas>()) {
                c->SetScaleFactor(0.5f + fraction());
            }
            break;
        case 11:
            if (Canvas* c = o.GetComponent<Canvas>()) {
                c->SetRenderMode(c->GetRenderMode() == Canvas::RenderMode::WorldSpace
                                     ? Canvas::RenderMode::ScreenSpaceOverlay
                                     : Canvas::RenderMode::WorldSpace);
            }
            break;
        case 12:
            if (RectTransform* r = o.GetComponent<RectTransform>()) {
                r->SetPivot({fraction(), fraction()});
            }
            break;
        case 13:
            if (RectTransform* r = o.GetComponent<RectTransform>()) {
                r->SetAnchoredPosition({fraction() * 50.0f, fraction() * 50.0f});
            }
            break;
        }
        if (endFrame) {
            runtime.Tick(1.0 / 60.0);
        }
        for (const Handle<GameObject>& h : objects) {
            // The tick may have destroyed this object, or an ancestor of it, after the list was
            // cleaned at the top of the step, so the handle can be null here.
            const GameObject* each = h.Get();
            SCOPED_TRACE("step " + std::to_string(step) + " " + (each ? each->Name() : ""));
            if (Canvas* c = each ? each->GetComponent<Canvas>() : nullptr) {
                // Being a root depends only on what is above, so the search starts at the parent.
                // The root canvas may be this one itself, so the second search starts at the
                // object.
                EXPECT_EQ(c->IsRootCanvas(), NearestCanvasFrom(each->Parent()) == nullptr);
                EXPECT_EQ(&c->RootCanvas(), OutermostCanvasFrom(each));
            }
            const RectTransform* r = each ? each->GetComponent<RectTransform>() : nullptr;
            if (!r) {
                continue;
            }
            EXPECT_EQ(r->ParentRect(),
                      each->Parent() ? each->Parent()->GetComponent<RectTransform>() : nullptr);
            EXPECT_EQ(r->GetCanvas(), NearestCanvasFrom(each));
            EXPECT_EQ(r->ParentSize(), ParentSizeFromTree(*r));
            EXPECT_EQ(r->Size(), SizeFromTree(*r));
            const Vector2 place = PlaceFromTree(*r);
            // The stored local position must already be right with no layout pass in between,
            // which is why it is read straight after the change.
            const Vector3 local = r->GetTransform().LocalPosition();
            EXPECT_NEAR(local.x, place.x, 1e-3f);
            EXPECT_NEAR(local.y, place.y, 1e-3f);
        }
    }
}

namespace {
// Kept outside the test because Spawner is a local class, and its methods can't use the test's
// local variables.
int g_spawnsLeft = 0;
} // namespace

// A child that a destroy callback makes too late to go with its tree is left at the top level, and its
// rectangle stops measuring itself against the parent that is gone.
TEST_F(StageTest, AnElementLeftBehindByADestroyedTreeStandsOnItsOwn) {
    struct Spawner : Component {
        void OnDestroy() override {
            // The count is tested before it goes down: starting from 8, eight calls make a child
            // each and the ninth finds 0 and stops.
            if (g_spawnsLeft-- <= 0) {
                return;
            }
            GameObject& child = GameObject::Create("late", &GetGameObject());
            child.AddComponent<Spawner>();
            child.AddComponent<RectTransform>().SetSizeDelta({10, 20}); // measured against its parent here
        }
    };
    g_spawnsLeft = 8; // one more at each pass over the dying tree, so the last one is left behind
    GameObject& canvas = MakeCanvas();
    // Only this first element is given a Spawner here. Each later one is made by the OnDestroy of
    // the one before it.
    MakeElement("first", canvas, {0, 0}, {0, 0}, {0, 0}, {50, 50}).AddComponent<Spawner>();
    Destroy(canvas);
    runtime.Tick(1.0 / 60.0);
    const std::vector<RectTransform*> left = runtime.FindObjectsOfType<RectTransform>(true);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->GetGameObject().Parent(), nullptr);
    EXPECT_EQ(left[0]->ParentRect(), nullptr);
    EXPECT_EQ(left[0]->GetCanvas(), nullptr);
    // With no parent the parent size is zero, so the anchors add nothing and the size is the size
    // delta alone.
    EXPECT_EQ(left[0]->Size(), Vector2(10, 20));
}

TEST_F(StageTest, ScalerFitsTheReferenceResolutionAndSafeAreaInsetsTheScreen) {
    GameObject& canvas = MakeCanvas();
    auto& scaler = *canvas.GetComponent<CanvasScaler>();
    scaler.ReferenceResolution = {1080, 1920};
    // A match of 0 takes the width ratio and 1 the height ratio. In between they are mixed as
    // powers: in the last case the ratios are 1 and 2, and half of each gives the square root of
    // 2, not 1.5.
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

    // A reference equal to the screen makes the scale 1, so the safe area can be compared in plain
    // pixels.
    scaler.ReferenceResolution = {kWidth, kHeight};
    // The safe part starts 10 above the bottom and is 260 high, which leaves 300 - 270 = 30 at the
    // top.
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
    // While its canvas does not override the sorting, the bar belongs to the low canvas with order
    // 0, so the popup with order 100 covers it both in the picture and for hits.
    EXPECT_EQ(Render().AtScreen(100, 150), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(stage.Events().Raycast({100, 150}), &cover);
    barCanvas.SetOverrideSorting(true);
    // 1250 is compared with the popup's 100, no longer within the low canvas, so the bar comes out
    // above although its parent stays below.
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
    // A hundred units at a scale of 0.01 are one world unit, or 30 pixels. The centre is at (100 +
    // 30, 150 + 30), so the image covers x from 115 to 145 and y from 165 to 195.
    Image& fill = MakeImage("fill", root, {0.5f, 0.5f}, {0, 0}, {100, 100}, {1, 0, 0});
    Bitmap image = Render();
    EXPECT_EQ(image.AtScreen(130, 180), (Color32{255, 0, 0, 255})); // world (1, 1)
    EXPECT_EQ(image.AtScreen(130 + 16, 180), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(stage.Events().Raycast({135, 185}), &fill);
    // This point is inside the canvas, which reaches to x = 160, but past the image's edge at 145.
    // The bare canvas takes no hits.
    EXPECT_EQ(stage.Events().Raycast({150, 180}), nullptr);
}

TEST_F(StageTest, AutoSizedLabelShrinksToItsRectangle) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = MakeElement("name", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 20});
    auto& label = o.AddComponent<Label>();
    label.SetText("A rather long player name");
    label.SetFontSize(30);
    label.SetWrap(false);
    // Shows that the text is too wide at its full size; without this the check after shrinking
    // would prove nothing. Wrapping is off, so breaking the line can't make it fit.
    EXPECT_GT(label.Layout().width, 60);
    label.SetAutoSize(true);
    label.SetAutoSizeMin(4);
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
    label.SetFontSize(30);
    label.SetWrap(false);
    const auto characters = label.Characters();
    // The space counts as a character of its own, though not a visible one, so the offsets below
    // need an entry for it too.
    ASSERT_EQ(characters.size(), 3u);
    EXPECT_LT(characters[0].maxX, characters[2].minX);
    EXPECT_FALSE(characters[1].visible);
    EXPECT_EQ(characters[0].baseline, characters[2].baseline);
    auto inkAbove = [&](float y) {
        Bitmap image = Render();
        int n = 0;
        for (int x = 0; x < kWidth; ++x) {
            // Bitmap rows count from the top while y grows upwards. For y = 180 the rows 0 to 119
            // are the ones above it.
            for (int row = 0; row < kHeight - static_cast<int>(y); ++row) {
                n += image.At(x, row).r > 128;
            }
        }
        return n;
    };
    const float top = 150 + 30; // the label box's top edge
    // No ink may be there beforehand, so that whatever is counted after the lift comes from the
    // moved letter.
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
    // The text typed below has five characters, so the limit drops the last one. That one takes
    // two bytes in UTF-8.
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
    // The label is read here in place of the field, which checks that the edited text also reaches
    // the component that shows it.
    EXPECT_EQ(shown.Text(), "abc");
    input.KeyDown(KeyCode::Return);
    runtime.Tick(1.0 / 60.0);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, "abc");
    ASSERT_NE(field.Keyboard(), nullptr);
    // The keyboard object can still be asked for its status after the field has lost the focus.
    EXPECT_EQ(field.Keyboard()->GetStatus(), TouchScreenKeyboard::Status::Done);

    // A test (or the on-screen keyboard) can finish the edit from the keyboard.
    field.ActivateInputField();
    field.Keyboard()->SetText("xy");
    field.Keyboard()->Cancel();
    runtime.Tick(1.0 / 60.0);
    EXPECT_TRUE(field.Keyboard()->WasCanceled());
    // Cancelling ends the edit but does not bring back the earlier text: what the keyboard held
    // stays in the field.
    EXPECT_EQ(field.Text(), "xy");
}

TEST_F(StageTest, CanvasesAndSafeAreasArePlacedAgainAfterTheTreeOrWhatIsActiveChanges) {
    GameObject& first = MakeCanvas();
    stage.LayOut();
    auto placed = [&](GameObject& canvas) {
        // A root canvas on the screen has its pivot at the middle, (100, 150) here. A canvas that
        // no layout pass has placed is not there yet, which is how the checks tell the two apart.
        return canvas.GetComponent<RectTransform>()->AnchoredPosition() == Vector2(kWidth / 2, kHeight / 2);
    };
    auto scale = [](GameObject& canvas) { return canvas.GetTransform().LocalScale().x; };
    ASSERT_TRUE(placed(first));

    GameObject& later = MakeCanvas();
    GameObject& nested = MakeCanvas();
    nested.GetTransform().SetParent(&first.GetTransform(), false);
    GameObject& hidden = MakeCanvas();
    hidden.SetActive(false);
    GameObject& areaObject = MakeElement("safe", first, {0, 0}, {0, 0}, {5, 5}, {10, 10});
    areaObject.SetActive(false);
    areaObject.AddComponent<SafeArea>();
    stage.SetScreen({kWidth, kHeight, Rect(0, 10, kWidth, kHeight - 40)});
    auto areaPlaced = [&] {
        const RectTransform& rect = *areaObject.GetComponent<RectTransform>();
        // The safe area starts 10 pixels up on a screen 300 high, so its lower anchor is 10 / 300
        // and no size delta is left over.
        return rect.AnchorMin() == Vector2(0, 10.0f / kHeight) && rect.SizeDelta() == Vector2{};
    };
    stage.LayOut();
    EXPECT_TRUE(placed(later)) << "a canvas made after the last pass";
    EXPECT_FALSE(placed(nested)) << "a canvas under another one is no root";
    EXPECT_FALSE(placed(hidden)) << "an inactive canvas";
    EXPECT_FALSE(areaPlaced()) << "an inactive safe area";

    // The order matters: the scales expected in later steps build on the reference resolution,
    // screen size and match set earlier.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<bool()> done;
    } steps[] = {
        {"a nested canvas moved to the top", [&] { nested.GetTransform().SetParent(nullptr, false); },
         [&] { return placed(nested); }},
        {"a canvas's object activated", [&] { hidden.SetActive(true); }, [&] { return placed(hidden); }},
        {"a safe area's object activated", [&] { areaObject.SetActive(true); }, areaPlaced},
        {"the scaler's reference resolution",
         [&] {
             // Halving the reference width makes the width ratio 200 / 100 = 2. On the doubled
             // screen of the next step it is 400 / 100 = 4, while the other canvas gets 400 / 200
             // = 2. Matching the height after that gives 600 / 300 = 2.
             first.GetComponent<CanvasScaler>()->ReferenceResolution = {kWidth / 2, kHeight};
         },
         [&] { return scale(first) == 2.0f; }},
        {"the screen", [&] { stage.SetScreenSize(kWidth * 2, kHeight * 2); },
         [&] { return scale(first) == 4.0f && scale(later) == 2.0f; }},
        {"the scaler's match", [&] { first.GetComponent<CanvasScaler>()->MatchWidthOrHeight = 1.0f; },
         [&] { return scale(first) == 2.0f && scale(later) == 2.0f; }},
        {"the scaler's mode",
         [&] {
             auto& scaler = *first.GetComponent<CanvasScaler>();
             // From here the screen and the reference no longer count, and the constant factor is
             // the scale as it stands.
             scaler.UiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
             scaler.ConstantScaleFactor = 3.0f;
         },
         [&] { return scale(first) == 3.0f; }},
        {"the constant factor", [&] { first.GetComponent<CanvasScaler>()->ConstantScaleFactor = 1.5f; },
         [&] { return scale(first) == 1.5f; }},
    };
    for (const Step& step : steps) {
        step.change();
        // One pass has to be enough to pick up the change, including plain fields such as the
        // reference resolution that are assigned without a setter.
        stage.LayOut();
        EXPECT_TRUE(step.done()) << step.what;
    }
}

TEST_F(StageTest, SortedCanvasesFollowTheTreeWhatIsActiveAndTheirSorting) {
    Canvas& back = *MakeCanvas(0).GetComponent<Canvas>();
    Canvas& front = *MakeCanvas(10).GetComponent<Canvas>();
    GameObject& inner = MakeCanvas(5);
    inner.GetTransform().SetParent(&back.GetTransform(), false);
    Canvas& nested = *inner.GetComponent<Canvas>();
    using Units = std::vector<Canvas*>;
    // The nested canvas is missing because it is drawn as part of the one above it until it sorts
    // on its own.
    ASSERT_EQ(stage.Events().SortedCanvases(), (Units{&back, &front}));

    // The lists run from the lowest order to the highest, so 5 stands between 0 and 10. By the
    // time the first canvas is deactivated the nested one has been moved out from under it, so it
    // stays in the list.
    struct Step {
        const char* what;
        std::function<void()> change;
        Units expected;
    } steps[] = {
        {"a nested canvas that sorts on its own",
         [&] { nested.SetOverrideSorting(true); },
         {&back, &nested, &front}},
        {"and no longer", [&] { nested.SetOverrideSorting(false); }, {&back, &front}},
        {"a nested canvas moved to the top",
         [&] { inner.GetTransform().SetParent(nullptr, false); },
         {&back, &nested, &front}},
        {"a canvas disabled", [&] { front.SetEnabled(false); }, {&back, &nested}},
        {"and enabled", [&] { front.SetEnabled(true); }, {&back, &nested, &front}},
        {"a canvas's object deactivated", [&] { back.GetGameObject().SetActive(false); }, {&nested, &front}},
        {"a sorting order", [&] { nested.SetSortingOrder(20); }, {&front, &nested}},
        {"a canvas destroyed",
         [&] {
             runtime.Destroy(front.GetGameObject());
             // The destroy is carried out when the frame ends, so the canvas leaves the list only
             // after this tick.
             runtime.Tick(1.0 / 60.0);
         },
         {&nested}},
    };
    for (const Step& step : steps) {
        step.change();
        // No layout pass runs between the change and this call, so the list must be up to date as
        // soon as it is asked for.
        EXPECT_EQ(stage.Events().SortedCanvases(), step.expected) << step.what;
    }
}
