/*
 * Checks which masks the cache keeps when a byte or count limit is reached, and that drawing stays
 * the same after many other sizes have been drawn. The first test works on the cache directly with
 * masks of known size and content; the second goes through the renderer and compares pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/MaskCache.h"
#include "engine/render/SoftwareRenderer.h"

using namespace engine;

namespace {

// Makes a mask one row high, so its width is also its size in bytes.
TextMask MaskOf(int bytes, std::uint8_t value) {
    TextMask mask;
    mask.width = bytes;
    mask.height = 1;
    mask.coverage.assign(static_cast<std::size_t>(bytes), value);
    return mask;
}

} // namespace

TEST(MaskCache, AMaskThatDoesNotFitLetsGoOfTheMasksUsedLongestAgo) {
    struct Case {
        const char* name;
        std::size_t maxBytes, maxMasks;
        int newBytes;
        std::vector<std::uint64_t> kept; // after keys 1, 2, 3 (100 bytes each), a use of 1, and key 4
    };
    const Case cases[] = {
        {"room for all", 1000, 10, 100, {1, 2, 3, 4}}, {"bytes for one more", 300, 10, 100, {1, 3, 4}},
        {"bytes for two more", 300, 10, 200, {1, 4}},  {"masks for three", 1000, 3, 100, {1, 3, 4}},
        {"larger than the budget", 300, 10, 400, {4}},
    };
    for (const Case& c : cases) {
        MaskCache cache(c.maxBytes, c.maxMasks);
        for (std::uint64_t key : {1, 2, 3}) {
            cache.Keep(key, MaskOf(100, static_cast<std::uint8_t>(key)));
        }
        // Find counts as a use, which makes key 2 the oldest. With 300 bytes full, a new mask of
        // 100 pushes out 2, and one of 200 pushes out 2 and 3.
        ASSERT_NE(cache.Find(1), nullptr) << c.name;
        const TextMask& kept = cache.Keep(4, MaskOf(c.newBytes, 4));
        EXPECT_EQ(kept.coverage.size(), static_cast<std::size_t>(c.newBytes)) << c.name;
        std::size_t bytes = 0;
        for (std::uint64_t key : {1, 2, 3, 4}) {
            const TextMask* found = cache.Find(key);
            const bool expected = std::find(c.kept.begin(), c.kept.end(), key) != c.kept.end();
            EXPECT_EQ(found != nullptr, expected) << c.name << ", key " << key;
            if (found != nullptr) {
                // Each mask was filled with its own key, so this detects a mask returned for the
                // wrong key.
                EXPECT_EQ(found->coverage.front(), key) << c.name << ", key " << key;
                bytes += found->coverage.size();
            }
        }
        EXPECT_EQ(cache.Count(), c.kept.size()) << c.name;
        EXPECT_EQ(cache.Bytes(), bytes) << c.name;
    }
}

// An icon drawn at hundreds of sizes, as a long session's scaling popups draw it, draws as it did at first
// when it comes back to a size whose mask has long been let go.
TEST(MaskCache, AnIconDrawnAgainAfterManyOtherSizesDrawsTheSamePixels) {
    // Shared by all the draws, so whatever it keeps from one render is there for the next.
    SoftwareRenderer renderer;
    Bitmap image(160, 40);
    auto draw = [&](float width, float height) {
        DrawList list;
        list.FillIcon(IconShape::Gear, {4.3f, 3.6f, width, height}, Color(1.0f, 0.8f, 0.2f, 0.9f));
        renderer.Render(list, image, Color::Black());
        // Copies the pixels, because the next draw overwrites the same bitmap.
        return std::vector<Color32>(image.Data(), image.Data() + 160 * 40);
    };
    const std::vector<Color32> first = draw(30.4f, 30.2f);
    for (int i = 0; i < 1500; ++i) {
        // Gives 1500 different sizes, widths 1 to 150 for each height from 1 to 10; i = 151 draws
        // 2 by 2. None equals the size compared.
        draw(static_cast<float>(1 + i % 150), static_cast<float>(1 + i / 150));
    }
    EXPECT_EQ(draw(30.4f, 30.2f), first);
}
