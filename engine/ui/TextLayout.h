#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/render/Fonts.h"

namespace engine {

// Where text sits in its box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A stretch of text in one style. Rich text marks up runs with <b>...</b>, <color=#RRGGBB[AA]>...</color>
// (or a colour name: white, black, red, green, blue, yellow) and <size=N>...</size>; they nest.
struct TextSpan {
    std::string text;
    std::optional<Color> color; // none: the label's colour
    float size = 0.0f;          // font size in the label's units
    bool bold = false;
};

// Splits text into spans; with rich text off, or where a tag cannot be read, the text is kept as written.
std::vector<TextSpan> ParseRichText(std::string_view text, bool richText, float size, bool bold);

// One positioned run, in the box's space: x from the box's left edge, top measured down from its top edge.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    float size = 0.0f;
    bool bold = false;
    float x = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct TextLayoutResult {
    std::vector<TextRun> runs;
    float width = 0.0f;  // widest line
    float height = 0.0f; // all lines
    float scale = 1.0f;  // the auto-size factor that was applied to every span's size
};

struct TextLayoutOptions {
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;         // break lines at spaces to fit the box's width
    float lineSpacing = 1.0f; // multiplier of the line height
    // Auto-size: shrink (never grow) all sizes until the text fits the box, down to minScale of the size.
    bool autoSize = false;
    float minScale = 0.1f;
    float pixelsPerUnit = 1.0f; // the metrics measure in pixels; spans are sized in layout units

    bool operator==(const TextLayoutOptions&) const = default;
};

// Lays the spans out in lines; explicit '\n' always breaks.
TextLayoutResult LayoutText(const std::vector<TextSpan>& spans, const TextLayoutOptions& options,
                            IFontMetrics& metrics);

// The last few layouts of one text element, so that text that has not changed is not parsed and measured
// again every frame. A layout is reused only for the same text, style, options and font metrics.
class TextLayoutCache {
public:
    explicit TextLayoutCache(std::size_t slots = 1) : _entries(slots > 0 ? slots : 1) {}

    // ParseRichText then LayoutText, or the stored result of the same call.
    const TextLayoutResult& Get(std::string_view text, bool richText, float size, bool bold,
                                const TextLayoutOptions& options, IFontMetrics& metrics);

private:
    struct Entry {
        std::string text;
        bool richText = false;
        float size = 0.0f;
        bool bold = false;
        TextLayoutOptions options;
        const IFontMetrics* metrics = nullptr;
        std::uint64_t metricsVersion = 0;
        std::uint64_t lastUse = 0;
        TextLayoutResult result;
    };
    std::vector<Entry> _entries;
    std::uint64_t _uses = 0;
};

} // namespace engine
