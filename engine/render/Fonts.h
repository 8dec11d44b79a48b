#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Text measurement, which layout needs; sizes are pixels.
class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;
    virtual float MeasureWidth(std::string_view utf8, float size, bool bold) = 0;
    // The height of one line box (ascent plus descent).
    virtual float LineHeight(float size, bool bold) = 0;
};

// An 8-bit coverage mask of a rendered run of text, rows from the top.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

// What the software renderer needs to draw text.
class ITextRasterizer : public IFontMetrics {
public:
    // The mask of a run; with an outline width the mask is the run grown by that many pixels on every side.
    // The reference stays valid until the next call. Null when nothing can be drawn.
    virtual const TextMask* Rasterize(std::string_view utf8, float size, bool bold, float outlineWidth) = 0;
};

// Fixed-advance metrics (0.55 of the size per character, lines of 1.2 sizes), used where no font is loaded.
class FixedFontMetrics final : public IFontMetrics {
public:
    float MeasureWidth(std::string_view utf8, float size, bool bold) override;
    float LineHeight(float size, bool bold) override;
};

// The metrics that layout uses: the installed font system, else fixed metrics.
IFontMetrics& CurrentFontMetrics();
// Installs the font system (the front end does this once at start); null goes back to fixed metrics.
void SetFontMetrics(IFontMetrics* metrics);
// Changes whenever SetFontMetrics is called, so that cached measurements can tell they are stale.
std::uint64_t FontMetricsVersion();

} // namespace engine
