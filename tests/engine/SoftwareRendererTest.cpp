#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/PixelRuns.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/TtfTextRasterizer.h"

using namespace engine;

namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};

Bitmap Draw(const DrawList& list, int w = 100, int h = 100, ITextRasterizer* text = nullptr) {
    Bitmap image(w, h);
    SoftwareRenderer renderer(text);
    renderer.Render(list, image, Color::Black());
    return image;
}

// Counts pixels that differ from black inside (or outside) a screen rectangle.
int Painted(const Bitmap& image, const Rect& r, bool inside) {
    int n = 0;
    for (int row = 0; row < image.Height(); ++row) {
        for (int x = 0; x < image.Width(); ++x) {
            Vector2 centre(x + 0.5f, image.Height() - row - 0.5f);
            if (r.Contains(centre) == inside && !(image.At(x, row) == kBlack)) {
                ++n;
            }
        }
    }
    return n;
}

} // namespace

TEST(SoftwareRenderer, RectCoversExactlyItsPixelsWithYGrowingUp) {
    DrawList list;
    list.FillRect({10, 20, 30, 40}, Color(1, 0, 0));
    Bitmap image = Draw(list);
    EXPECT_EQ(image.AtScreen(10.5f, 20.5f), kRed);
    EXPECT_EQ(image.AtScreen(39.5f, 59.5f), kRed);
    EXPECT_EQ(image.AtScreen(9.5f, 20.5f), kBlack);
    EXPECT_EQ(image.AtScreen(10.5f, 60.5f), kBlack);
    // Screen y = 20 is the 21st row from the bottom of the image.
    EXPECT_EQ(image.At(10, 100 - 21), kRed);
    EXPECT_EQ(Painted(image, {10, 20, 30, 40}, false), 0);
}

// A square rectangle between pixels covers each pixel by the share of it that lies inside: its edge pixels
// by the share across or down, its corner pixels by both. White over black reads back as that alpha.
TEST(SoftwareRenderer, RectangleBetweenPixelsCoversEachPixelByItsShare) {
    for (const Rect& rect :
         {Rect{10.3f, 20.6f, 30.2f, 12.7f}, Rect{5.5f, 3, 1.4f, 40}, Rect{2.9f, 7.25f, 50, 0.6f},
          Rect{40.75f, 60.1f, 0.3f, 0.4f}, Rect{-3.2f, 90.4f, 20, 20}}) {
        for (const float alpha : {1.0f, 0.6f}) {
            DrawList list;
            list.FillRect(rect, Color(1, 1, 1, alpha));
            const Bitmap image = Draw(list);
            auto share = [](float centre, float low, float high) {
                return std::clamp(std::min(centre + 0.5f, high) - std::max(centre - 0.5f, low), 0.0f, 1.0f);
            };
            for (int row = 0; row < 100; ++row) {
                for (int x = 0; x < 100; ++x) {
                    const float across = alpha * 255.0f * share(x + 0.5f, rect.xMin(), rect.xMax());
                    const float down = share(100 - row - 0.5f, rect.yMin(), rect.yMax());
                    ASSERT_EQ(image.At(x, row).r, static_cast<int>(across * down + 0.5f))
                        << "rect at " << rect.x << ", " << rect.y << " alpha " << alpha << " at " << x
                        << ", row " << row;
                }
            }
        }
    }
}

TEST(SoftwareRenderer, HalfAlphaBlendsOverWhatIsBelow) {
    DrawList list;
    list.FillRect({0, 0, 100, 100}, Color(0, 0, 1));
    list.FillRect({0, 0, 50, 100}, Color(1, 0, 0, 0.5f));
    Bitmap image = Draw(list);
    Color32 mixed = image.AtScreen(10, 10);
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 127, 1);
    EXPECT_EQ(image.AtScreen(60, 10), (Color32{0, 0, 255, 255}));
}

TEST(SoftwareRenderer, ClipsNestAndPopBackToTheOuterClip) {
    DrawList list;
    list.PushClip({0, 0, 50, 50});
    list.PushClip({25, 25, 50, 50}); // only 25..50 remains
    list.FillRect({0, 0, 100, 100}, Color(1, 0, 0));
    list.PopClip();
    list.FillRect({0, 0, 10, 10}, Color(1, 0, 0));
    list.PopClip();
    list.FillRect({90, 90, 10, 10}, Color(1, 0, 0));
    Bitmap image = Draw(list);
    EXPECT_EQ(image.AtScreen(30, 30), kRed);
    EXPECT_EQ(image.AtScreen(60, 30), kBlack);
    EXPECT_EQ(image.AtScreen(5, 5), kRed);
    EXPECT_EQ(image.AtScreen(95, 95), kRed);
    EXPECT_EQ(Painted(image, Rect::MinMax(25, 25, 50, 50), false), 100 + 100);
}

TEST(SoftwareRenderer, RoundedCornersAndEllipsesLeaveTheirCornersEmpty) {
    DrawList rounded;
    rounded.FillRect({0, 0, 100, 100}, Color(1, 0, 0), 30);
    Bitmap a = Draw(rounded);
    EXPECT_EQ(a.AtScreen(1, 1), kBlack);
    EXPECT_EQ(a.AtScreen(50, 1), kRed);
    EXPECT_EQ(a.AtScreen(98, 98), kBlack);

    DrawList ellipse;
    ellipse.FillEllipse({0, 0, 100, 50}, Color(1, 0, 0));
    Bitmap b = Draw(ellipse);
    EXPECT_EQ(b.AtScreen(50, 25), kRed);
    EXPECT_EQ(b.AtScreen(2, 25), kRed);
    EXPECT_EQ(b.AtScreen(5, 5), kBlack);
    EXPECT_EQ(b.AtScreen(50, 60), kBlack);
}

TEST(SoftwareRenderer, RadialFillSweepsClockwiseFromTheTop) {
    DrawList list;
    list.FillEllipse({0, 0, 100, 100}, Color(1, 0, 0), 0.25f);
    Bitmap image = Draw(list);
    EXPECT_EQ(image.AtScreen(70, 70), kRed);   // upper right quarter
    EXPECT_EQ(image.AtScreen(70, 30), kBlack); // lower right
    EXPECT_EQ(image.AtScreen(30, 70), kBlack); // upper left
}

TEST(SoftwareRenderer, EveryIconDrawsInsideItsRectangleOnly) {
    const Rect box{20, 30, 50, 40};
    for (int i = 0; i <= static_cast<int>(IconShape::Lock); ++i) {
        DrawList list;
        list.FillIcon(static_cast<IconShape>(i), box, Color(1, 1, 1));
        Bitmap image = Draw(list);
        const Rect grown{box.x - 1, box.y - 1, box.width + 2, box.height + 2};
        EXPECT_GT(Painted(image, box, true), 200) << "icon " << i;
        EXPECT_EQ(Painted(image, grown, false), 0) << "icon " << i;
    }
}

TEST(SoftwareRenderer, LineIsAQuadAlongItsSegment) {
    DrawList list;
    list.Line({10, 10}, {90, 90}, 4, Color(1, 0, 0));
    Bitmap image = Draw(list);
    EXPECT_EQ(image.AtScreen(50, 50), kRed);
    EXPECT_EQ(image.AtScreen(30, 70), kBlack);
}

TEST(SoftwareRenderer, TextRunDrawsGlyphsInsideItsBoxWithAnOutlineAround) {
    TtfTextRasterizer fonts;
    ASSERT_TRUE(fonts.Ok()) << fonts.Error();
    const float size = 24;
    const Vector2 box(fonts.MeasureWidth("HI", size, true), fonts.LineHeight(size, true));
    DrawList list;
    list.Text({20, 80}, box, "HI", size, true, Color(1, 1, 1));
    Bitmap plain = Draw(list, 100, 100, &fonts);
    const Rect textBox{20, 80 - box.y, box.x, box.y};
    EXPECT_GT(Painted(plain, textBox, true), 60);
    EXPECT_EQ(Painted(plain, textBox, false), 0);

    DrawList outlined;
    outlined.Text({20, 80}, box, "HI", size, true, Color(1, 1, 1), 2, Color(1, 0, 0));
    Bitmap withOutline = Draw(outlined, 100, 100, &fonts);
    int red = 0;
    for (int row = 0; row < 100; ++row) {
        for (int x = 0; x < 100; ++x) {
            red += withOutline.At(x, row) == kRed;
        }
    }
    EXPECT_GT(red, 30);
}

// A label that scales passes through a font size a frame: the fonts stay few, and every size measures
// and draws as a rasterizer that never saw the others does, whether its font is still open or not.
TEST(TtfTextRasterizer, TextScaledThroughManySizesKeepsFewFontsOpenAndMeasuresTheSame) {
    TtfTextRasterizer fonts;
    ASSERT_TRUE(fonts.Ok()) << fonts.Error();
    const std::string text = "Gold 1,250";
    for (int size = 4; size <= 120; ++size) {
        (void)fonts.MeasureWidth(text, static_cast<float>(size), size % 2 == 0);
    }
    EXPECT_LE(fonts.OpenFontCount(), TtfTextRasterizer::kMaxOpenFonts);
    for (int size : {4, 5, 30, 77, 120}) {
        SCOPED_TRACE(size);
        const bool bold = size % 2 == 0;
        TtfTextRasterizer alone;
        EXPECT_EQ(fonts.MeasureWidth(text, static_cast<float>(size), bold),
                  alone.MeasureWidth(text, static_cast<float>(size), bold));
        const TextMask* mask = fonts.Rasterize(text, static_cast<float>(size), bold, 0);
        const TextMask* expected = alone.Rasterize(text, static_cast<float>(size), bold, 0);
        ASSERT_TRUE(mask && expected);
        EXPECT_EQ(mask->width, expected->width);
        EXPECT_EQ(mask->coverage, expected->coverage);
    }
}

TEST(PngFile, SavedImageReadsBackTheSame) {
    Bitmap image(7, 5, {10, 20, 30, 255});
    image.At(3, 1) = {200, 100, 50, 128};
    const std::string path = (std::filesystem::temp_directory_path() / "png_roundtrip_test.png").string();
    std::string error;
    ASSERT_TRUE(SavePng(image, path, &error)) << error;
    auto back = LoadPng(path, &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->Width(), 7);
    ASSERT_EQ(back->Height(), 5);
    EXPECT_EQ(back->At(0, 0), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(back->At(3, 1), (Color32{200, 100, 50, 128}));
    std::remove(path.c_str());
}

TEST(PngFile, UnwritablePathIsReported) {
    Bitmap image(2, 2);
    std::string error;
    EXPECT_FALSE(SavePng(image, "/nonexistent-folder/x.png", &error));
    EXPECT_FALSE(error.empty());
}

namespace {

// Source-over at 0-255 alpha, rounded to nearest: what every blended pixel must come to.
Color32 Over(Color32 d, Color32 s, int alpha) {
    auto mix = [&](int src, int dst) {
        return static_cast<std::uint8_t>(std::lround((src * alpha + dst * (255 - alpha)) / 255.0));
    };
    return {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), mix(255, d.a)};
}

// A background of one-pixel columns in distinct colours, so that a wrong blend shows in every channel.
void Stripes(DrawList& list, int width, int height) {
    for (int x = 0; x < width; ++x) {
        list.FillRect({static_cast<float>(x), 0, 1, static_cast<float>(height)},
                      Color::FromBytes(static_cast<std::uint8_t>(x * 37),
                                       static_cast<std::uint8_t>(255 - x * 11),
                                       static_cast<std::uint8_t>(x * 5 + 60)));
    }
}

// One mask of the given coverage values for any text it is asked for.
class FixedMask final : public ITextRasterizer {
public:
    explicit FixedMask(TextMask mask) : _mask(std::move(mask)) {}
    float MeasureWidth(std::string_view, float, bool) override { return static_cast<float>(_mask.width); }
    float LineHeight(float, bool) override { return static_cast<float>(_mask.height); }
    const TextMask* Rasterize(std::string_view, float, bool, float) override { return &_mask; }

private:
    TextMask _mask;
};

} // namespace

// Rows of a rectangle and masks of text and icons are blended in runs; every pixel must still come out
// as source-over of its own background, whatever the run's length or where it starts.
TEST(SoftwareRenderer, BlendedRunsMatchSourceOverPixelByPixel) {
    constexpr int w = 61, h = 8;
    DrawList base;
    Stripes(base, w, h);
    const Bitmap background = Draw(base, w, h);
    const Color colour = Color::FromBytes(200, 40, 90, 153);
    const Color32 src = Color32::From(colour);

    struct Case {
        const char* name;
        float x0, x1; // whole-pixel columns the run covers
    };
    for (const Case& c : {Case{"aligned", 0, 60}, Case{"odd start", 3, 58}, Case{"shorter than four", 5, 8},
                          Case{"one pixel", 9, 10}}) {
        DrawList list = base;
        list.FillRect({c.x0, 0, c.x1 - c.x0, static_cast<float>(h)}, colour);
        const Bitmap image = Draw(list, w, h);
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= c.x0 && x < c.x1;
            const Color32 want = inside ? Over(background.At(x, 3), src, src.a) : background.At(x, 3);
            EXPECT_EQ(image.At(x, 3), want) << c.name << " at x " << x;
        }
    }

    // A mask with every coverage value, drawn from an odd column at a colour's alpha; an alpha above 1
    // (a colour brightened past opaque) makes the covered pixels opaque sooner.
    TextMask ramp;
    ramp.width = 51;
    ramp.height = 1;
    for (int x = 0; x < ramp.width; ++x) {
        ramp.coverage.push_back(static_cast<std::uint8_t>(x == 7 ? 0 : x * 5));
    }
    FixedMask text(ramp);
    for (const int colourAlpha : {128, 255, 320}) {
        DrawList list = base;
        list.Text({5, 4}, {51, 1}, "ramp", 10, false,
                  Color(250 / 255.0f, 250 / 255.0f, 20 / 255.0f, colourAlpha / 255.0f));
        const Bitmap image = Draw(list, w, h, &text);
        const int row = h - 4;
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= 5 && x < 5 + ramp.width;
            const int alpha = inside ? std::min(255, (ramp.coverage[x - 5] * colourAlpha + 127) / 255) : 0;
            EXPECT_EQ(image.At(x, row), Over(background.At(x, row), {250, 250, 20, 255}, alpha))
                << "mask at x " << x << ", alpha " << colourAlpha;
        }
    }
}

// Circles and ellipses, whole, clipped or far larger than the picture, over a striped background: every
// pixel is its background blended at the alpha its own depth inside the shape gives.
TEST(SoftwareRenderer, EllipsesBlendEachPixelAtTheAlphaOfItsDepth) {
    std::mt19937 rng(1230);
    auto u = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    constexpr int w = 90, h = 70;
    DrawList base;
    Stripes(base, w, h);
    const Bitmap background = Draw(base, w, h);
    for (int trial = 0; trial < 300; ++trial) {
        const float radius = trial % 10 == 0 ? u(60, 400) : u(0.3f, 40);
        // Mostly circles; some nearly, as a scaled circle's two radii can come out.
        const float radiusY =
            trial % 4 == 0 ? u(0.3f, 40) : (trial % 4 == 1 ? radius * u(0.999f, 1.001f) : radius);
        const Vector2 centre{u(-20, 110), u(-20, 90)};
        const Rect rect{centre.x - radius, centre.y - radiusY, 2 * radius, 2 * radiusY};
        const float alpha = trial % 7 == 0 ? u(1.0f, 1.3f) : u(0.05f, 1.0f);
        const Color colour(u(0, 1), u(0, 1), u(0, 1), alpha);
        const bool clipped = trial % 3 == 0;
        const Rect clip{u(-5, 40), u(-5, 30), u(20, 80), u(20, 60)};
        DrawList list = base;
        if (clipped) {
            list.PushClip(clip);
        }
        list.FillEllipse(rect, colour);
        if (clipped) {
            list.PopClip();
        }
        const Bitmap image = Draw(list, w, h);
        const Color32 src = Color32::From(colour);
        const Vector2 middle = rect.center(), radii = rect.size() * 0.5f;
        for (int row = 0; row < h; ++row) {
            const pixels::EllipseRow ellipseRow{middle.x, middle.y,       radii.x,
                                                radii.y,  h - row - 0.5f, colour.a * 255.0f};
            for (int x = 0; x < w; ++x) {
                Color32 want = background.At(x, row);
                const bool shown =
                    !clipped ||
                    (x >= std::lround(clip.xMin()) && x < std::lround(clip.xMax()) &&
                     h - row - 1 >= std::lround(clip.yMin()) && h - row - 1 < std::lround(clip.yMax()));
                if (shown) {
                    pixels::Blend(want, src, pixels::EllipseAlpha(ellipseRow, x));
                }
                ASSERT_EQ(image.At(x, row), want) << "trial " << trial << " at " << x << ", row " << row;
            }
        }
    }
}

// An opaque rectangle over the whole image hides what was drawn before it; nothing else does.
TEST(SoftwareRenderer, OnlyAnOpaqueRectangleOverTheWholeImageHidesWhatIsBelow) {
    struct Case {
        const char* name;
        std::function<void(DrawList&)> cover;
        bool hides;
        Vector2 probe; // where the red below shows when it is not hidden
    };
    const Color green = Color(0, 1, 0);
    const std::vector<Case> cases = {
        {"opaque, whole image",
         [&](DrawList& l) {
             l.FillRect({0, 0, 40, 30}, green);
         },
         true,
         {}},
        {"larger than the image",
         [&](DrawList& l) {
             l.FillRect({-5, -5, 60, 50}, green);
         },
         true,
         {}},
        {"translucent",
         [&](DrawList& l) {
             l.FillRect({0, 0, 40, 30}, Color(0, 1, 0, 0.5f));
         },
         false,
         {5.5f, 5.5f}},
        {"rounded corners",
         [&](DrawList& l) {
             l.FillRect({0, 0, 40, 30}, green, 6);
         },
         false,
         {0.5f, 0.5f}},
        {"radial fill",
         [&](DrawList& l) {
             l.FillRect({0, 0, 40, 30}, green, 0, 0.5f);
         },
         false,
         {5.5f, 5.5f}},
        {"one pixel short",
         [&](DrawList& l) {
             l.FillRect({0, 0, 40, 29}, green);
         },
         false,
         {5.5f, 29.5f}},
        {"inside a clip",
         [&](DrawList& l) {
             l.PushClip({0, 0, 20, 30});
             l.FillRect({0, 0, 40, 30}, green);
             l.PopClip();
         },
         false,
         {35.5f, 5.5f}},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.FillRect({0, 0, 40, 30}, Color(1, 0, 0));
        list.PushClip({0, 0, 10, 10}); // a clip opened and closed before the cover
        list.PopClip();
        c.cover(list);
        list.FillRect({30, 20, 5, 5}, Color(0, 0, 1)); // drawn after the cover: always there
        Bitmap image(40, 30);
        SoftwareRenderer renderer;
        renderer.Render(list, image, Color(1, 1, 1));
        EXPECT_EQ(image.AtScreen(32, 22), (Color32{0, 0, 255, 255})) << c.name;
        if (c.hides) {
            EXPECT_EQ(image.AtScreen(0.5f, 0.5f), (Color32{0, 255, 0, 255})) << c.name;
            EXPECT_EQ(image.AtScreen(39.5f, 29.5f), (Color32{0, 255, 0, 255})) << c.name;
        } else {
            EXPECT_GT(image.AtScreen(c.probe.x, c.probe.y).r, 0) << c.name << ": the red below must show";
        }
    }
}

// Pixels along a rounded corner are covered by their distance to the arc, whatever the rectangle's place
// between pixels, its radius or a cut by the image's edge: none is taken as whole or empty by mistake.
TEST(SoftwareRenderer, RoundedCornersCoverEachPixelByItsDistanceToTheArc) {
    struct Case {
        Rect rect;
        float radius;
    };
    for (const Case& c : {Case{{10.3f, 7.6f, 50.2f, 30.5f}, 9.7f}, Case{{3, 4, 40, 40}, 20},
                          Case{{0.5f, 0.5f, 61, 23}, 11.5f}, Case{{5.25f, 2.75f, 70, 50}, 0.3f},
                          Case{{-4.4f, 3, 40, 20}, 6}, Case{{20.5f, 30, 30.4f, 29.6f}, 14},
                          // corners that meet: circles and the round ends of pills, between pixels
                          Case{{7.3f, 5.6f, 33.3f, 33.3f}, 16.65f}, Case{{40.6f, 2.2f, 21.5f, 50}, 10.75f},
                          Case{{30.1f, 40.45f, 45, 17.1f}, 8.55f}, Case{{60.5f, 10.5f, 9, 9}, 4.5f}}) {
        DrawList list;
        list.FillRect(c.rect, Color(1, 1, 1), c.radius);
        const Bitmap image = Draw(list, 80, 60);
        const Vector2 centre = c.rect.center(), half = c.rect.size() * 0.5f;
        int checked = 0, off = 0;
        for (int row = 0; row < 60; ++row) {
            for (int x = 0; x < 80; ++x) {
                const Vector2 p(x + 0.5f, 60 - row - 0.5f);
                const float qx = std::abs(p.x - centre.x) - (half.x - c.radius);
                const float qy = std::abs(p.y - centre.y) - (half.y - c.radius);
                if (qy <= 0.0f || qx <= -0.5f) {
                    continue; // straight edges and the inside go by area
                }
                const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - c.radius;
                const int want = static_cast<int>(255.0f * std::clamp(0.5f - d, 0.0f, 1.0f) + 0.5f);
                ++checked;
                off += std::abs(image.At(x, row).r - want) > 1;
            }
        }
        EXPECT_GT(checked, 0);
        EXPECT_EQ(off, 0) << "rect at " << c.rect.x << ", " << c.rect.y << " radius " << c.radius;
    }
}

// Below an opaque rectangle, earlier rectangles leave out the pixels it sets whole. That must never show:
// the picture is what drawing everything below, then the rectangle over it, gives. The rectangle is white,
// so drawn alone over black its pixels read back as its alpha at each pixel.
TEST(SoftwareRenderer, WhatAnOpaqueRectangleHidesIsLeftOutOnlyWhereItIsWhole) {
    std::mt19937 rng(1228);
    auto u = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    constexpr int w = 240, h = 200;
    for (int trial = 0; trial < 200; ++trial) {
        // The hiding rectangle: between pixels or on them, rounded or square, translucent, swept or clipped.
        const bool clipped = trial % 5 == 1;
        const Rect clip{u(0, 60), u(0, 40), u(110, 180), u(110, 160)};
        const Rect rect = trial % 4 == 0 ? Rect{std::floor(u(-5, 60)), std::floor(u(-5, 50)),
                                                std::floor(u(90, 200)), std::floor(u(90, 160))}
                                         : Rect{u(-5, 60), u(-5, 50), u(3, 200), u(3, 160)};
        const float radius = trial % 3 == 0 ? 0.0f : u(0, 0.6f) * std::min(rect.width, rect.height);
        const float alpha = trial % 7 == 3 ? 0.998f : 1.0f;
        const float sweep = trial % 11 == 5 ? 0.7f : 1.0f;
        DrawList below;
        for (int k = 0; k < 4; ++k) {
            const float rw = u(1, 250), rh = u(1, 200);
            below.FillRect({u(-10, 230), u(-10, 190), rw, rh},
                           Color(u(0, 1), u(0, 1), u(0, 1), u(0.3f, 1.0f)), u(0, 1) < 0.5f ? u(0, 40) : 0.0f);
        }
        // And one that fills the hiding rectangle less its corners' radius, give or take a pixel or half of
        // one at each edge: inside what it sets whole, or over the edge of that by a little.
        auto nudge = [&] { return 0.5f * static_cast<float>(static_cast<int>(rng() % 5) - 2); };
        const float left = rect.x + radius + nudge(), bottom = rect.y + radius + nudge();
        const Rect hugging{left, bottom, std::max(1.0f, rect.xMax() - radius + nudge() - left),
                           std::max(1.0f, rect.yMax() - radius + nudge() - bottom)};
        below.FillRect(hugging, Color(u(0, 1), u(0, 1), u(0, 1), u(0.3f, 1.0f)));
        // An icon and a text run over the same place: their masks, as placed on whole pixels, fit inside or
        // not.
        below.FillIcon(IconShape::Star, hugging, Color(u(0, 1), u(0, 1), u(0, 1), 1.0f));
        TextMask glyphs;
        glyphs.width = static_cast<int>(std::lround(hugging.width));
        glyphs.height = static_cast<int>(std::lround(hugging.height));
        for (int k = 0; k < glyphs.width * glyphs.height; ++k) {
            glyphs.coverage.push_back(static_cast<std::uint8_t>(rng() % 3 == 0 ? 0 : rng() & 0xFF));
        }
        FixedMask text(glyphs);
        below.Text({hugging.xMin(), hugging.yMax()}, hugging.size(), "t", 1, false,
                   Color(u(0, 1), u(0, 1), u(0, 1), u(0.3f, 1.0f)));
        auto cover = [&](DrawList& list) {
            if (clipped) {
                list.PushClip(clip);
            }
            list.FillRect(rect, Color(1, 1, 1, alpha), radius, sweep);
            if (clipped) {
                list.PopClip();
            }
        };
        DrawList scene = below;
        cover(scene);
        DrawList alone;
        cover(alone);
        const Bitmap picture = Draw(scene, w, h, &text), under = Draw(below, w, h, &text),
                     coverage = Draw(alone, w, h);
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) {
                Color32 want = under.At(x, row);
                pixels::Blend(want, {255, 255, 255, 255}, coverage.At(x, row).r);
                ASSERT_EQ(picture.At(x, row), want) << "trial " << trial << " at " << x << ", row " << row;
            }
        }
    }
}

// Drawing one area of the picture gives there exactly the pixels of the whole picture, however the area
// cuts through rows, corners, arcs, masks and clips, and leaves every pixel outside it as it was.
TEST(SoftwareRenderer, AnAreaIsDrawnAsInTheWholePictureAndTheRestIsLeftAsItWas) {
    TtfTextRasterizer fonts;
    std::mt19937 rng(4040);
    auto u = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    auto n = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    constexpr int w = 160, h = 140;
    constexpr Color32 kUntouched{1, 2, 3, 4};
    for (int trial = 0; trial < 150; ++trial) {
        DrawList list;
        for (int k = 0; k < 12; ++k) {
            const Rect r{u(-20, w), u(-20, h), u(1, 120), u(1, 100)};
            const Color c(u(0, 1), u(0, 1), u(0, 1), n(0, 2) == 0 ? 1.0f : u(0.1f, 1));
            switch (n(0, 6)) {
            case 0:
                list.FillRect(r, c, n(0, 1) ? 0.0f : u(0, 50), n(0, 4) ? 1.0f : u(0, 1));
                break;
            case 1:
                list.FillEllipse(r, c, n(0, 4) ? 1.0f : u(0, 1));
                break;
            case 2:
                list.FillIcon(static_cast<IconShape>(n(0, 15)), {r.x, r.y, u(4, 50), u(4, 50)}, c);
                break;
            case 3:
                list.Line({r.x, r.y}, {r.xMax(), r.yMax()}, u(1, 12), c);
                break;
            case 4:
                list.Text({r.x, r.yMax()}, {60, 20}, "Score 2048", u(10, 30), n(0, 1) == 1, c,
                          n(0, 1) ? 0.0f : u(1, 3), Color(0, 0, 0, 0.8f));
                break;
            case 5:
                list.PushClip(r);
                break;
            default:
                list.PopClip();
                break;
            }
        }
        const Color clear(u(0, 1), u(0, 1), u(0, 1));
        Bitmap whole(w, h);
        SoftwareRenderer(&fonts).Render(list, whole, clear);
        const int x0 = n(-10, w), row0 = n(-10, h);
        const PixelArea area{x0, row0, x0 + n(0, 90), row0 + n(0, 90)};
        Bitmap part(w, h, kUntouched);
        SoftwareRenderer(&fonts).Render(list, part, clear, area);
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= area.x0 && x < area.x1 && row >= area.row0 && row < area.row1;
                ASSERT_EQ(part.At(x, row), inside ? whole.At(x, row) : kUntouched)
                    << "trial " << trial << " at " << x << ", row " << row;
            }
        }
    }
}

// A renderer that draws the same rounded rectangles again keeps what it worked out for their corners. Each
// drawing must still give what a renderer drawing it for the first time gives, however the clips around
// them and an opaque rectangle over them change from one drawing to the next.
TEST(SoftwareRenderer, RoundedRectanglesDrawnAgainGiveWhatAFirstDrawingGives) {
    std::mt19937 rng(1229);
    auto u = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    constexpr int w = 160, h = 120;
    SoftwareRenderer kept;
    for (int trial = 0; trial < 60; ++trial) {
        struct Shape {
            Rect rect;
            float radius;
            Color colour;
        };
        std::vector<Shape> shapes;
        for (int k = 0; k < 5; ++k) {
            const Rect rect{u(-20, 150), u(-20, 110), u(2, 90), u(2, 90)};
            const float share = k == 0 ? 0.5f : u(0.05f, 0.5f); // the first one's corners meet
            shapes.push_back({rect, share * std::min(rect.width, rect.height),
                              Color(u(0, 1), u(0, 1), u(0, 1), k == 1 ? u(0.2f, 0.9f) : 1.0f)});
        }
        for (int drawing = 0; drawing < 3; ++drawing) {
            DrawList list;
            const bool clipped = (trial + drawing) % 3 != 0;
            if (clipped) {
                list.PushClip({u(-10, 80), u(-10, 60), u(30, 160), u(30, 120)});
            }
            for (const Shape& s : shapes) {
                list.FillRect(s.rect, s.colour, s.radius);
            }
            if (clipped) {
                list.PopClip();
            }
            if (drawing == 1) {
                list.FillRect({u(0, 60), u(0, 40), u(100, 150), u(100, 120)}, Color(0.2f, 0.3f, 0.4f),
                              u(0, 20));
            }
            Bitmap picture(w, h);
            kept.Render(list, picture, Color::Black());
            const Bitmap first = Draw(list, w, h);
            for (int row = 0; row < h; ++row) {
                for (int x = 0; x < w; ++x) {
                    ASSERT_EQ(picture.At(x, row), first.At(x, row))
                        << "trial " << trial << ", drawing " << drawing << " at " << x << ", row " << row;
                }
            }
        }
    }
}

// A translucent layer over much of the picture (a dimmed page under a popup) is folded into the opaque
// rectangles below it where nothing lies between the two. The picture must still be each command blended in
// turn over what the ones before it left, pixel by pixel, whatever lies between, clips the layer or hides it,
// and in any area drawn alone. Each command's alpha at a pixel is read from the command drawn alone in white
// over black.
TEST(SoftwareRenderer, LayersOverOpaqueRectanglesGiveEachCommandBlendedInTurn) {
    TtfTextRasterizer fonts;
    std::mt19937 rng(2040);
    auto u = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    auto n = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    constexpr int w = 320, h = 280;
    SoftwareRenderer renderer(&fonts); // one renderer throughout, as a window has
    for (int trial = 0; trial < 80; ++trial) {
        struct Step {
            DrawList alone; // the command in white, inside the clips open around it
            Color32 colour;
        };
        std::vector<Step> steps;
        DrawList list;
        std::vector<Rect> clips;
        auto big = [&] {
            return trial % 4 == 0 ? Rect{std::floor(u(-20, 150)), std::floor(u(-20, 130)),
                                         std::floor(u(110, 320)), std::floor(u(110, 280))}
                                  : Rect{u(-20, 150), u(-20, 130), u(100, 320), u(100, 280)};
        };
        auto add = [&](const Color& colour, const std::function<void(DrawList&, const Color&)>& draw) {
            draw(list, colour);
            Step step{{}, Color32::From(colour)};
            for (const Rect& clip : clips) {
                step.alone.PushClip(clip);
            }
            draw(step.alone, Color(1, 1, 1, colour.a));
            steps.push_back(std::move(step));
        };
        const int commands = n(4, 14);
        for (int k = 0; k < commands; ++k) {
            const Color opaque(u(0, 1), u(0, 1), u(0, 1)),
                translucent(u(0, 1), u(0, 1), u(0, 1), u(0.05f, 0.95f));
            switch (n(0, 11)) {
            case 0:
            case 1:
            case 2: { // a page, a panel
                const Rect r = k == 0 && trial % 3 == 0 ? Rect{0, 0, w, h} : big();
                const float radius = n(0, 1) ? 0.0f : u(0, 60);
                add(opaque, [=](DrawList& l, const Color& c) { l.FillRect(r, c, radius); });
                break;
            }
            case 3:
            case 4: { // a shadow, a dimming layer
                const Rect r = n(0, 2) == 0 ? Rect{0, 0, w, h} : big();
                const float radius = n(0, 1) ? 0.0f : u(0, 60);
                add(translucent, [=](DrawList& l, const Color& c) { l.FillRect(r, c, radius); });
                break;
            }
            case 5:
            case 6:
            case 7: { // something small between
                const Rect r{u(-10, w), u(-10, h), u(2, 60), u(2, 60)};
                const Color c = n(0, 1) ? opaque : translucent;
                const float radius = n(0, 1) ? 0.0f : 8.0f;
                switch (n(0, 3)) {
                case 0:
                    add(c, [=](DrawList& l, const Color& c) { l.FillRect(r, c, radius); });
                    break;
                case 1:
                    add(c, [=](DrawList& l, const Color& c) { l.FillEllipse(r, c); });
                    break;
                case 2: {
                    const auto icon = static_cast<IconShape>(n(0, 15));
                    add(c, [=](DrawList& l, const Color& c) { l.FillIcon(icon, r, c); });
                    break;
                }
                default:
                    add(c, [=](DrawList& l, const Color& c) {
                        l.Text({r.x, r.yMax()}, {60, 20}, "Buy 500", 24, false, c);
                    });
                    break;
                }
                break;
            }
            case 8: { // a rectangle swept part of the way round
                const Rect r = big();
                const float sweep = u(0.1f, 0.9f);
                add(n(0, 1) ? opaque : translucent,
                    [=](DrawList& l, const Color& c) { l.FillRect(r, c, 0, sweep); });
                break;
            }
            case 9:
            case 10:
                if (clips.size() < 2) {
                    clips.push_back({u(-10, 200), u(-10, 180), u(100, 330), u(100, 290)});
                    list.PushClip(clips.back());
                }
                break;
            default:
                if (!clips.empty()) {
                    clips.pop_back();
                    list.PopClip();
                }
                break;
            }
        }
        // What each command blended in turn gives.
        const Color clear(u(0, 1), u(0, 1), u(0, 1));
        Bitmap want(w, h, Color32::From(clear));
        for (const Step& step : steps) {
            const Bitmap alpha = Draw(step.alone, w, h, &fonts);
            for (int row = 0; row < h; ++row) {
                for (int x = 0; x < w; ++x) {
                    pixels::Blend(want.At(x, row), step.colour, alpha.At(x, row).r);
                }
            }
        }
        Bitmap whole(w, h);
        renderer.Render(list, whole, clear);
        const int x0 = n(-10, w), row0 = n(-10, h);
        const PixelArea area{x0, row0, x0 + n(0, 200), row0 + n(0, 200)};
        Bitmap part(w, h);
        renderer.Render(list, part, clear, area);
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(whole.At(x, row), want.At(x, row))
                    << "trial " << trial << " at " << x << ", row " << row;
                if (x >= area.x0 && x < area.x1 && row >= area.row0 && row < area.row1) {
                    ASSERT_EQ(part.At(x, row), want.At(x, row))
                        << "trial " << trial << ", area, at " << x << ", row " << row;
                }
            }
        }
    }
}

// The layer leaves out both what is folded into the backdrop and what a later panel hides; where the two
// meet a pixel past the panel's edge, that pixel is still dimmed once.
TEST(SoftwareRenderer, ALayerDimsOnceBesideTheEdgeOfAPanelDrawnOverIt) {
    const Color backdrop(0.2f, 0.4f, 0.6f), dim(0, 0, 0, 0.5f);
    DrawList list;
    list.FillRect({0, 0, 160, 160}, backdrop);
    list.FillRect({108, 60, 10, 10}, Color(1, 1, 1)); // a button: its tiles keep being drawn and dimmed
    list.FillRect({0, 0, 160, 160}, dim);
    list.FillRect({0, 20, 103, 120}, Color(1, 0, 0)); // a panel ending a pixel short of the button's tiles
    const Bitmap image = Draw(list, 160, 160);
    Color32 dimmed = Color32::From(backdrop);
    pixels::Blend(dimmed, Color32::From(dim), 128);
    for (int row : {5, 50, 80, 150}) {
        for (int x : {102, 103, 104, 140}) {
            const bool panel = x < 103 && row >= 20 && row < 140;
            EXPECT_EQ(image.At(x, row), panel ? kRed : dimmed) << x << ", row " << row;
        }
    }
}
