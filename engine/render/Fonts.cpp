/*
 * Measures text through the installed metrics or a fixed-advance fallback, and raises a version
 * number at each installation so that caches can compare it.
 */
#include "engine/render/Fonts.h"

namespace engine {

namespace {
FixedFontMetrics gFixedMetrics;
IFontMetrics* gMetrics = nullptr;
std::uint64_t gMetricsVersion = 1;

// Counts code points, not bytes, so that accented letters measure as one character.
int CodePoints(std::string_view utf8) {
    int n = 0;
    for (unsigned char ch : utf8) {
        // UTF-8 continuation bytes are 10xxxxxx, so é (C3 A9) counts once, at C3.
        if ((ch & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}
} // namespace

float FixedFontMetrics::MeasureWidth(std::string_view utf8, float size, bool bold) {
    return static_cast<float>(CodePoints(utf8)) * size * (bold ? 0.6f : 0.55f);
}

float FixedFontMetrics::LineHeight(float size, bool) {
    return size * 1.2f;
}

IFontMetrics& CurrentFontMetrics() {
    return gMetrics ? *gMetrics : gFixedMetrics;
}

void SetFontMetrics(IFontMetrics* metrics) {
    // Only the pointer is kept and nothing here deletes it: the object must outlive its
    // installation.
    gMetrics = metrics;
    ++gMetricsVersion;
}

std::uint64_t FontMetricsVersion() {
    return gMetricsVersion;
}

} // namespace engine
