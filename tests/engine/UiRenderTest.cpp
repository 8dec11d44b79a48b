/*
 * Draws canvases into a bitmap and checks single pixels, counts of bright pixels or the rectangles
 * that layout leaves behind. The tests build elements under a canvas, call Render and sample the
 * result; after changing a component they render again, since a returned bitmap is a picture of
 * one moment. The screen is 200 x 300 with y counted upwards, and samples ending in .5 are pixel
 * centres, so an edge can be checked from both sides. Where nothing is drawn the picture is black.
 */
#include "StageFixture.h"

#include "engine/ui/Layout.h"
#include "engine/ui/UiParticleSystem.h"

using namespace engine;

namespace {
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

// Counts the pixels whose centre lies inside the rectangle, or outside it when the flag is false.
// Bitmap rows run from the top while the rectangle's y runs upwards, hence the flip: in an image
// 300 px high, row 0 is y = 299.5 and row 299 is y = 0.5. All three channels must be above 128, so
// white text counts and pure red or green does not.
int CountBright(const engine::Bitmap& image, const Rect& screenRect, bool inside) {
    int n = 0;
    for (int row = 0; row < image.Height(); ++row) {
        for (int x = 0; x < image.Width(); ++x) {
            const Vector2 p(x + 0.5f, image.Height() - row - 0.5f);
            const Color32 c = image.At(x, row);
            if (screenRect.Contains(p) == inside && c.r > 128 && c.g > 128 && c.b > 128) {
                ++n;
            }
        }
    }
    return n;
}
} // namespace

TEST_F(StageTest, ImageFillsItsAnchoredRectangle) {
    GameObject& canvas = MakeCanvas();
    // Top-right corner, 10 px in from both edges, 50 x 40.
    GameObject& o = MakeElement("badge", canvas, {1, 1}, {1, 1}, {-10, -10}, {50, 40});
    o.AddComponent<engine::Image>().SetColor({1, 0, 0});
    engine::Bitmap image = Render("ui-image.png");
    // The rectangle spans x 140 to 190 and y 250 to 290. The first two samples sit half a pixel
    // inside opposite corners, the other four half a pixel outside one side each.
    EXPECT_EQ(image.AtScreen(140.5f, 250.5f), kRed);
    EXPECT_EQ(image.AtScreen(189.5f, 289.5f), kRed);
    EXPECT_EQ(image.AtScreen(139.5f, 260), kBlack);
    EXPECT_EQ(image.AtScreen(160, 290.5f), kBlack);
    EXPECT_EQ(image.AtScreen(190.5f, 260), kBlack);
    EXPECT_EQ(image.AtScreen(160, 249.5f), kBlack);
}

TEST_F(StageTest, StretchedImageFollowsTheScreenSize) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = engine::GameObject::Create("bar", &canvas);
    auto& rect = o.AddComponent<RectTransform>();
    // Anchors on both bottom corners make the width the parent's plus the size delta: 200 - 20 =
    // 180, so the bar runs from x = 10 to 190.
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({-20, 30}); // 10 px margins, 30 high, on the bottom edge
    o.AddComponent<engine::Image>().SetColor({0, 1, 0});
    Render();
    stage.SetScreenSize(kWidth, kHeight); // same size: nothing moves
    engine::Bitmap image = Render();
    EXPECT_EQ(image.AtScreen(10.5f, 0.5f), kGreen);
    EXPECT_EQ(image.AtScreen(189.5f, 29.5f), kGreen);
    EXPECT_EQ(image.AtScreen(9.5f, 10), kBlack);
    EXPECT_EQ(image.AtScreen(100, 30.5f), kBlack);
}

TEST_F(StageTest, LabelTextIsDrawnInsideItsRectangle) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = MakeElement("title", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {180, 60});
    auto& label = o.AddComponent<Label>();
    label.SetText("Score <b>128</b>");
    label.SetFontSize(28);
    label.SetColor(Color::White());
    engine::Bitmap image = Render("ui-label.png");
    const Rect box{10, 170, 180, 60};
    EXPECT_GT(CountBright(image, box, true), 150);
    EXPECT_EQ(CountBright(image, box, false), 0);
    // Centred: ink on both halves of the box.
    EXPECT_GT(CountBright(image, {10, 170, 90, 60}, true), 50);
    EXPECT_GT(CountBright(image, {100, 170, 90, 60}, true), 50);

    label.SetText("");
    EXPECT_EQ(CountBright(Render(), box, true), 0);
}

// A label keeps its layout between frames; whatever it is laid out from changes it.
TEST_F(StageTest, LabelLayoutFollowsItsTextSizeAndRectangle) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = MakeElement("score", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 60});
    auto& label = o.AddComponent<Label>();
    label.SetFontSize(20);
    label.SetText("12");
    Render();
    // The widths are read without a Render between the changes, so the label has to bring its
    // layout up to date when asked. Twice the digits give about 2 times this width, and twice the
    // font size on top about 4 times; the bounds of 1.5 and 3 leave some slack.
    const float two = label.Layout().width;
    label.SetText("1234");
    EXPECT_GT(label.Layout().width, two * 1.5f);
    label.SetFontSize(40);
    EXPECT_GT(label.Layout().width, two * 3.0f);
    label.SetText("12 34 56 78");
    const std::size_t oneLine = label.Layout().runs.size();
    o.GetComponent<RectTransform>()->SetSizeDelta({90, 200});
    EXPECT_GT(label.Layout().runs.size(), oneLine) << "a narrower box wraps the text";
    EXPECT_GT(label.PreferredSize().y, 60.0f);
}

TEST_F(StageTest, CanvasGroupAtAlphaZeroDrawsNothingAndHalfAlphaBlends) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeElement("panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& group = panel.AddComponent<CanvasGroup>();
    MakeImage("child", panel, {0.5f, 0.5f}, {0, 0}, {60, 60}, {1, 1, 1});
    group.SetAlpha(0.0f);
    engine::Bitmap hidden = Render("ui-group-hidden.png");
    EXPECT_EQ(CountBright(hidden, {0, 0, kWidth, kHeight}, true), 0);
    EXPECT_EQ(hidden.AtScreen(100, 150), kBlack);

    // The alpha is set on the parent, while the child keeps its opaque white. Over black that
    // gives 0.5 * 255 = 127.5, hence 128 give or take 1.
    group.SetAlpha(0.5f);
    engine::Bitmap half = Render();
    EXPECT_NEAR(half.AtScreen(100, 150).r, 128, 1);
}

TEST_F(StageTest, MaskClipsItsChildToItsRectangle) {
    GameObject& canvas = MakeCanvas();
    GameObject& window = MakeElement("window", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    window.AddComponent<RectMask2D>();
    MakeImage("wide", window, {0.5f, 0.5f}, {0, 0}, {300, 40}, {1, 0, 0});
    engine::Bitmap image = Render("ui-mask.png");
    EXPECT_EQ(image.AtScreen(50.5f, 150), kRed); // the mask's left edge is at x = 50
    EXPECT_EQ(image.AtScreen(149.5f, 150), kRed);
    EXPECT_EQ(image.AtScreen(49.5f, 150), kBlack);
    EXPECT_EQ(image.AtScreen(150.5f, 150), kBlack);
    EXPECT_EQ(image.AtScreen(5, 150), kBlack);
}

TEST_F(StageTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    GameObject& back = MakeCanvas(5);
    GameObject& front = MakeCanvas(1); // made later but sorted behind
    MakeImage("low", front, {0.5f, 0.5f}, {0, 0}, {80, 80}, {0, 1, 0});
    MakeImage("a", back, {0.5f, 0.5f}, {-20, 0}, {40, 40}, {0, 1, 0});
    Image& b = MakeImage("b", back, {0.5f, 0.5f}, {0, 0}, {40, 40}, {1, 0, 0});
    engine::Bitmap image = Render();
    // The green image on the canvas with order 1 also covers this point, so red shows that the
    // canvas with order 5 is drawn above it.
    EXPECT_EQ(image.AtScreen(100, 150), kRed);
    EXPECT_EQ(image.AtScreen(75, 150), kGreen);
    b.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(Render().AtScreen(85, 150), kGreen); // "a" now covers "b" where they overlap
}

TEST_F(StageTest, FilledImagesShowTheirShare) {
    GameObject& canvas = MakeCanvas();
    Image& bar = MakeImage("bar", canvas, {0.5f, 0.5f}, {0, 0}, {100, 20}, {1, 0, 0});
    bar.SetImageType(engine::Image::Type::Filled);
    bar.SetMethod(engine::Image::FillMethod::Horizontal);
    // A quarter of 100 px fills x 50 to 75, which 74 and 76 test from both sides. With origin 1
    // the fill starts at the right and covers 125 to 150.
    bar.SetFillAmount(0.25f);
    engine::Bitmap image = Render();
    EXPECT_EQ(image.AtScreen(51, 150), kRed);
    EXPECT_EQ(image.AtScreen(74, 150), kRed);
    EXPECT_EQ(image.AtScreen(76, 150), kBlack);
    bar.SetFillOrigin(1);
    engine::Bitmap fromRight = Render();
    EXPECT_EQ(fromRight.AtScreen(149, 150), kRed);
    EXPECT_EQ(fromRight.AtScreen(60, 150), kBlack);
}

TEST_F(StageTest, VerticalLayoutStacksChildrenAndTheFitterWrapsThem) {
    GameObject& canvas = MakeCanvas();
    GameObject& list = MakeElement("list", canvas, {0.5f, 1}, {0.5f, 1}, {0, -10}, {120, 10});
    auto& layout = list.AddComponent<VerticalLayoutGroup>();
    layout.Spacing = 5;
    layout.LayoutPadding = {4, 4, 6, 6};
    layout.ChildControlWidth = true;
    layout.ChildControlHeight = false;
    layout.ChildForceExpandHeight = false;
    auto& fitter = list.AddComponent<ContentSizeFitter>();
    // The list starts 10 high and the fitter makes it 67: padding 6 and 6, children 20 and 30,
    // spacing 5. With the pivot on the top edge, y = 290 stays put and the list grows downwards.
    fitter.VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Image& first = MakeImage("first", list, {0, 0}, {}, {10, 20}, {1, 0, 0});
    Image& second = MakeImage("second", list, {0, 0}, {}, {10, 30}, {0, 1, 0});
    Render();
    EXPECT_FLOAT_EQ(list.GetComponent<RectTransform>()->Size().y, 6 + 20 + 5 + 30 + 6);
    const Rect a = first.GetRectTransform().WorldBounds();
    const Rect b = second.GetRectTransform().WorldBounds();
    EXPECT_FLOAT_EQ(a.width, 112); // controlled and expanded to the padded width
    EXPECT_FLOAT_EQ(a.yMax(), 290 - 6);
    EXPECT_FLOAT_EQ(b.yMax(), a.yMin() - 5);
    EXPECT_FLOAT_EQ(a.xMin(), 40 + 4);
}

TEST_F(StageTest, GridLayoutFillsRowsFromTheTopLeft) {
    GameObject& canvas = MakeCanvas();
    GameObject& grid = MakeElement("grid", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    layout.CellSize = {30, 20};
    layout.Spacing = {5, 5};
    layout.GridConstraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // The width of 100 would hold three cells (3 * 30 + 2 * 5 = 100), so it is the fixed count
    // that sends the third one to the second row. Its bottom is at 200 - 20 - 5 - 20 = 155.
    layout.ConstraintCount = 2;
    std::vector<Image*> cells;
    for (int i = 0; i < 3; ++i) {
        cells.push_back(&MakeImage("cell", grid, {0, 0}, {}, {1, 1}, {1, 1, 1}));
    }
    Render();
    const Rect c0 = cells[0]->GetRectTransform().WorldBounds();
    const Rect c1 = cells[1]->GetRectTransform().WorldBounds();
    const Rect c2 = cells[2]->GetRectTransform().WorldBounds();
    EXPECT_EQ(c0, Rect(50, 180, 30, 20));
    EXPECT_EQ(c1, Rect(85, 180, 30, 20));
    EXPECT_EQ(c2, Rect(50, 155, 30, 20));
}

TEST_F(StageTest, InterfaceParticlesDrawOverThePanelBelowThemFlyAndFadeOut) {
    GameObject& canvas = MakeCanvas();
    MakeImage("panel", canvas, {0.5f, 0.5f}, {0, 0}, {180, 280}, {0, 1, 0});
    GameObject& burst = MakeElement("burst", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto& particles = burst.AddComponent<UiParticleSystem>();
    particles.Burst = 8;
    particles.StartLifetime = 0.5f;
    particles.StartSpeed = 100.0f;
    particles.SetStartSize(12.0f);
    particles.StartColors = {{1, 0, 0}};
    // Off without being set here, so particles do not take touches from the elements below them.
    EXPECT_FALSE(particles.RaycastTarget);
    particles.Play();
    EXPECT_EQ(particles.ParticleCount(), 8);
    EXPECT_EQ(Render().AtScreen(100, 150), kRed) << "drawn on the canvas, over the panel";
    // At 100 px per second the particles are 20 px out after 0.2 s, and at a size of 12 they no
    // longer reach the centre. The next 0.4 s takes them past their lifetime of 0.5 s.
    particles.Simulate(0.2f);
    EXPECT_NE(Render().AtScreen(100, 150), kRed) << "they have flown away from where they started";
    particles.Simulate(0.4f);
    EXPECT_EQ(particles.ParticleCount(), 0);
    particles.Simulate(0.5f);
    EXPECT_FALSE(particles.IsPlaying()) << "a cycle without looping ends once its particles are gone";

    GameObject& child = MakeElement("sparks", burst, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto& sparks = child.AddComponent<UiParticleSystem>();
    particles.Looping = true;
    particles.Play();
    EXPECT_TRUE(sparks.IsPlaying()) << "children play along";
    // Takes the children along and drops the particles in flight, so both counts are 0 at once.
    particles.Stop(true, true);
    EXPECT_EQ(particles.ParticleCount() + sparks.ParticleCount(), 0);
}
