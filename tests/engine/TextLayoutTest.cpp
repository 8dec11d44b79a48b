/*
 * Checks rich text parsing, line layout and the layout cache with sums that can be done by hand.
 * ParseRichText turns a string, a base size and a bold flag into styled spans; LayoutText places
 * them as runs in a box, measuring through an IFontMetrics. The grid metrics make a width the byte
 * count times the size. TextLayoutCache does both steps in one call, and counting metrics show
 * when it measures.
 */
#include <gtest/gtest.h>

#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {
// Every character 10 wide at size 10 (bold too), lines 10 high: easy numbers.
class GridMetrics : public IFontMetrics {
public:
    float MeasureWidth(std::string_view t, float size, bool) override { return t.size() * size; }
    float LineHeight(float size, bool) override { return size; }
};
} // namespace

TEST(RichText, ASizeIsAbsoluteOrAShareOfTheCurrentSize) {
    struct Case {
        const char* text;
        float size;
    };
    // Quotes are optional and the percent sign may stand on either side of the number: with a
    // current size of 100, %42 gives 42 and 96% gives 96.
    for (const Case& c : {Case{"1<size=20>K", 20}, Case{"1<size=\"20\">K", 20}, Case{"1<size=\"%42\">K", 42},
                          Case{"1<size=96%>K", 96}}) {
        auto spans = ParseRichText(c.text, true, 100, false);
        ASSERT_EQ(spans.size(), 2u) << c.text;
        EXPECT_EQ(spans[0].size, 100) << c.text;
        EXPECT_EQ(spans[1].text, "K");
        EXPECT_FLOAT_EQ(spans[1].size, c.size) << c.text;
    }
    // The failed tag stays in the text, so nothing splits the string.
    EXPECT_EQ(ParseRichText("1<size=\"%\">K", true, 100, false).size(), 1u) << "a share without a number";
}

TEST(RichText, TagsNestAndUnknownOrBrokenTagsStayAsText) {
    auto spans = ParseRichText("a<b>b<color=#FF000080>c</color></b><size=20>d</size><i>e</i><color=#zz>f",
                               true, 10, false);
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].text, "a");
    EXPECT_FALSE(spans[0].bold);
    EXPECT_EQ(spans[1].text, "b");
    EXPECT_TRUE(spans[1].bold);
    EXPECT_EQ(spans[2].text, "c");
    EXPECT_TRUE(spans[2].bold);
    EXPECT_EQ(*spans[2].color, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(spans[3].text, "d");
    EXPECT_EQ(spans[3].size, 20);
    EXPECT_FALSE(spans[3].bold);
    // Neither the unsupported tag nor the colour that is not hex changes the style, so they stay
    // in one span with the text around them.
    EXPECT_EQ(spans[4].text, "<i>e</i><color=#zz>f");

    auto plain = ParseRichText("<b>x</b>", false, 10, false);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "<b>x</b>");
}

TEST(TextLayout, AlignsLinesInTheBox) {
    GridMetrics m;
    const auto spans = ParseRichText("ab\nabcd", false, 10, false);
    struct Case {
        TextAnchor anchor;
        float firstX, firstTop, secondX;
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0, 0},
        {TextAnchor::MiddleCenter, 30, 30, 20},
        {TextAnchor::LowerRight, 60, 60, 40},
    };
    // The lines are 20 and 40 wide and the block is 20 high. Centred in 80 they start at (80 - 20)
    // / 2 = 30 and (80 - 40) / 2 = 20; at the right they start at 60 and 40.
    for (const Case& c : cases) {
        TextLayoutOptions o;
        o.boxWidth = 80, o.boxHeight = 80, o.alignment = c.anchor;
        auto r = LayoutText(spans, o, m);
        ASSERT_EQ(r.runs.size(), 2u);
        EXPECT_FLOAT_EQ(r.runs[0].x, c.firstX);
        EXPECT_FLOAT_EQ(r.runs[0].top, c.firstTop);
        EXPECT_FLOAT_EQ(r.runs[1].x, c.secondX);
        EXPECT_FLOAT_EQ(r.runs[1].top, c.firstTop + 10);
        EXPECT_FLOAT_EQ(r.width, 40);
        EXPECT_FLOAT_EQ(r.height, 20);
    }
}

TEST(TextLayout, WrapsAtSpacesAndDropsTheBreakingSpace) {
    GridMetrics m;
    TextLayoutOptions o;
    // The words with a space between need 70 and 90, both over 55, while the longest word alone
    // needs 50.
    o.boxWidth = 55, o.boxHeight = 100;
    auto r = LayoutText(ParseRichText("one two three", false, 10, false), o, m);
    ASSERT_EQ(r.runs.size(), 3u);
    EXPECT_EQ(r.runs[0].text, "one");
    EXPECT_EQ(r.runs[1].text, "two");
    EXPECT_EQ(r.runs[2].text, "three");
    EXPECT_FLOAT_EQ(r.runs[2].top, 20);

    o.wrap = false;
    auto single = LayoutText(ParseRichText("one two three", false, 10, false), o, m);
    ASSERT_EQ(single.runs.size(), 1u);
    EXPECT_FLOAT_EQ(single.width, 130);
}

TEST(TextLayout, StyledRunsFollowEachOtherOnALine) {
    GridMetrics m;
    TextLayoutOptions o;
    o.boxWidth = 200, o.boxHeight = 100;
    auto r = LayoutText(ParseRichText("ab<size=20>cd</size>", true, 10, false), o, m);
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_FLOAT_EQ(r.runs[1].x, 20);
    EXPECT_FLOAT_EQ(r.runs[0].top, 10); // the small run sits on the line's bottom
    EXPECT_FLOAT_EQ(r.runs[1].top, 0);
}

TEST(TextLayout, AutoSizeShrinksToFitAndNeverGrows) {
    GridMetrics m;
    TextLayoutOptions o;
    o.boxWidth = 50, o.boxHeight = 50, o.wrap = false, o.autoSize = true;
    auto shrunk = LayoutText(ParseRichText("abcdefghij", false, 10, false), o, m); // 100 wide at full size
    EXPECT_LE(shrunk.width, 50.01f);
    // The exact answer is 50 / 100 = 0.5. A little less is accepted, but more would overflow the
    // box.
    EXPECT_GT(shrunk.scale, 0.45f);
    EXPECT_LE(shrunk.scale, 0.5f);
    auto fits = LayoutText(ParseRichText("abc", false, 10, false), o, m);
    EXPECT_FLOAT_EQ(fits.scale, 1.0f);
}

namespace {
// Grid metrics that count what they are asked to measure.
class CountingMetrics : public GridMetrics {
public:
    float MeasureWidth(std::string_view t, float size, bool bold) override {
        ++measured;
        return GridMetrics::MeasureWidth(t, size, bold) * widthFactor;
    }
    int measured = 0;
    // Changing this alters what the same object measures without telling the cache.
    float widthFactor = 1.0f;
};
} // namespace

// A cached layout is the layout of the same call, is reused while nothing changes, and is laid out again
// when the text, its style, the options or the installed font metrics change.
TEST(TextLayoutCache, ReusesALayoutOnlyForTheSameTextStyleOptionsAndMetrics) {
    CountingMetrics m;
    TextLayoutCache cache(2);
    TextLayoutOptions o;
    o.boxWidth = 100, o.boxHeight = 40;
    auto width = [&](std::string_view text, float size, bool bold, const TextLayoutOptions& options) {
        return cache.Get(text, true, size, bold, options, m).width;
    };
    EXPECT_FLOAT_EQ(width("one two", 10, false, o),
                    LayoutText(ParseRichText("one two", true, 10, false), o, m).width);
    // The direct LayoutText call measured too, so the count is cleared before the repeat.
    m.measured = 0;
    EXPECT_FLOAT_EQ(width("one two", 10, false, o), 70);
    EXPECT_EQ(m.measured, 0) << "an unchanged label is not measured again";

    EXPECT_FLOAT_EQ(width("one", 10, false, o), 30);
    EXPECT_FLOAT_EQ(width("one", 20, false, o), 60);
    TextLayoutOptions narrow = o;
    // One word of 30 fits in 35, both together need 70.
    narrow.boxWidth = 35;
    EXPECT_EQ(cache.Get("one two", true, 10, false, narrow, m).runs.size(), 2u) << "wrapped in two lines";

    // Metrics are taken to measure as they did until font metrics are installed anew.
    EXPECT_FLOAT_EQ(width("one", 20, false, o), 60);
    m.widthFactor = 2.0f;
    EXPECT_FLOAT_EQ(width("one", 20, false, o), 60);
    // Installing metrics, even null, makes kept layouts stale, so the doubled factor shows at
    // last: 3 * 20 * 2 = 120.
    SetFontMetrics(nullptr);
    EXPECT_FLOAT_EQ(width("one", 20, false, o), 120);
}
