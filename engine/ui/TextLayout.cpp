/*
 * Turns marked-up text into positioned runs in three stages. ParseRichText cuts the text into
 * styled spans, SplitPieces cuts those into words, spaces and line breaks, and LayoutAtScale fills
 * lines with them, then aligns the lines in the box. LayoutText repeats the last stage at
 * different scales when auto-size is on, and TextLayoutCache keeps finished results. Sizes and
 * positions are in layout units; only the calls to the font metrics use pixels.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

// Accepts '#' with 6 or 8 hex digits, or one of the listed names in exact lower case, optionally
// in matching quotes. No value means the tag is unreadable, and ParseRichText then keeps it as
// text.
std::optional<Color> ParseColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    if (!v.empty() && v.front() == '#') {
        std::string hex(v.substr(1));
        // Checked up front because strtoul would quietly stop at a bad digit and return a partial
        // value.
        if ((hex.size() != 6 && hex.size() != 8) ||
            !std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); })) {
            return std::nullopt;
        }
        auto byte = [&](int i) {
            return static_cast<std::uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
        };
        return Color::FromBytes(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 255);
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named names[] = {{"white", {1, 1, 1}}, {"black", {0, 0, 0}},
                                      {"red", {1, 0, 0}},   {"green", {0, 1, 0}},
                                      {"blue", {0, 0, 1}},  {"yellow", {1, 0.92f, 0.016f}}};
    for (const Named& n : names) {
        if (n.name == v) {
            return n.color;
        }
    }
    return std::nullopt;
}

// One level of open tags. Each level holds the complete style in force, so closing a tag just
// drops the level; tag records which kind of closing tag may do that.
struct Style {
    std::optional<Color> color;
    float size;
    bool bold;
    enum class Tag { Bold, Color, Size } tag;
};

} // namespace

std::vector<TextSpan> ParseRichText(std::string_view text, bool richText, float size, bool bold) {
    std::vector<TextSpan> spans;
    // The bottom level is the label's own style and is never popped, whatever its tag says.
    std::vector<Style> stack{{std::nullopt, size, bold, Style::Tag::Bold}};
    std::string current;
    // Emits the collected text in the current style, so it has to run before the stack changes.
    // Empty text yields no span, and a tag pair around nothing leaves no trace.
    auto flush = [&] {
        if (!current.empty()) {
            const Style& s = stack.back();
            spans.push_back({std::move(current), s.color, s.size, s.bold});
            current.clear();
        }
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                std::optional<Style> push;
                bool pop = false;
                Style top = stack.back();
                if (tag == "b") {
                    top.bold = true, top.tag = Style::Tag::Bold, push = top;
                } else if (tag.starts_with("color=")) {
                    if (auto c = ParseColor(tag.substr(6))) {
                        top.color = c, top.tag = Style::Tag::Color, push = top;
                    }
                } else if (tag.starts_with("size=")) {
                    // An absolute size, or a share of the current one: size=30, size="30", size="%42",
                    // size=42%.
                    std::string number(tag.substr(5));
                    if (number.size() >= 2 && number.front() == '"' && number.back() == '"') {
                        number = number.substr(1, number.size() - 2);
                    }
                    const bool share = !number.empty() && (number.front() == '%' || number.back() == '%');
                    if (share) {
                        number.erase(number.front() == '%' ? 0 : number.size() - 1, 1);
                    }
                    char* end = nullptr;
                    const float v = std::strtof(number.c_str(), &end);
                    // The whole string must be a positive number, so "30px" or "0" leaves the tag
                    // as text. A share applies to the enclosing size: 42% inside size 50 gives 21,
                    // and nested shares multiply.
                    if (!number.empty() && end && *end == '\0' && v > 0.0f) {
                        top.size = share ? top.size * v / 100.0f : v, top.tag = Style::Tag::Size, push = top;
                    }
                } else if (tag == "/b" || tag == "/color" || tag == "/size") {
                    const Style::Tag kind = tag == "/b"       ? Style::Tag::Bold
                                            : tag == "/color" ? Style::Tag::Color
                                                              : Style::Tag::Size;
                    // Only the innermost open tag can be closed. In "<b><size=30>x</b>" the
                    // closing tag does not match the size level and stays in the text.
                    pop = stack.size() > 1 && stack.back().tag == kind;
                }
                if (push || pop) {
                    flush();
                    if (push) {
                        stack.push_back(*push);
                    } else {
                        stack.pop_back();
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unrecognised tag gives up just its '<' here and scanning resumes at the next
        // character, so "<<b>x" still yields a literal '<' followed by a bold x.
        current += text[i++];
    }
    flush();
    return spans;
}

namespace {

struct Piece { // a word or a run of spaces within one span
    std::size_t span;
    std::string text;
    bool space;
    bool newline;
};

// Each piece keeps the index of its span for its style. "ab  c\n" becomes "ab", two spaces, "c"
// and a newline piece; a tab counts as part of a word.
std::vector<Piece> SplitPieces(const std::vector<TextSpan>& spans) {
    std::vector<Piece> pieces;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const std::string& t = spans[s].text;
        std::size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                pieces.push_back({s, "", false, true});
                ++i;
                continue;
            }
            const bool space = t[i] == ' ';
            std::size_t j = i;
            while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) {
                ++j;
            }
            pieces.push_back({s, t.substr(i, j - i), space, false});
            i = j;
        }
    }
    return pieces;
}

TextLayoutResult LayoutAtScale(const std::vector<TextSpan>& spans, const std::vector<Piece>& pieces,
                               const TextLayoutOptions& o, IFontMetrics& metrics, float scale) {
    const float ppu = o.pixelsPerUnit > 0.0f ? o.pixelsPerUnit : 1.0f;
    // Measures at the real pixel size and converts back, so that box limits and run positions stay
    // in layout units.
    auto width = [&](const std::string& text, const TextSpan& s) {
        return metrics.MeasureWidth(text, s.size * scale * ppu, s.bold) / ppu;
    };
    auto lineHeight = [&](const TextSpan& s) {
        return metrics.LineHeight(s.size * scale * ppu, s.bold) / ppu;
    };

    struct Line {
        std::vector<TextRun> runs;
        float width = 0.0f;
        float height = 0.0f;
    };
    std::vector<Line> lines(1);
    const float defaultHeight = spans.empty() ? 0.0f : lineHeight(spans.front());

    auto place = [&](const Piece& p) {
        const TextSpan& s = spans[p.span];
        Line& line = lines.back();
        const float w = width(p.text, s);
        // Runs of the same span on a line merge into one, so a line of one style is one draw.
        if (!line.runs.empty() && line.runs.back().size == s.size * scale &&
            line.runs.back().bold == s.bold && line.runs.back().color == s.color) {
            line.runs.back().text += p.text;
            // The joined text is measured as a whole, since its width can differ from the sum of
            // its parts, for instance through kerning.
            line.runs.back().width = width(line.runs.back().text, s);
        } else {
            line.runs.push_back(
                {p.text, s.color, s.size * scale, s.bold, line.width, 0.0f, w, lineHeight(s)});
        }
        line.width = line.runs.back().x + line.runs.back().width;
        line.height = std::max(line.height, lineHeight(s));
    };

    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (p.newline) {
            // A blank line takes the height of the span its '\n' belongs to.
            if (lines.back().height == 0.0f) {
                lines.back().height = lineHeight(spans[p.span]);
            }
            lines.emplace_back();
            continue;
        }
        // A word breaks only a line that already holds something, so one wider than the box sits
        // on its own line and overflows. In a box of 100, a line at 60 plus a word of 50 breaks;
        // the 0.01 absorbs rounding.
        if (o.wrap && !p.space && !lines.back().runs.empty() &&
            lines.back().width + width(p.text, spans[p.span]) > o.boxWidth + 0.01f) {
            // Break before the word; the spaces that ended the line are dropped.
            Line& full = lines.back();
            // Trailing spaces may be spread over several runs of different styles, so runs of
            // nothing but spaces are removed until one with text is found and trimmed.
            while (!full.runs.empty()) {
                TextRun& last = full.runs.back();
                const std::size_t keep = last.text.find_last_not_of(' ');
                if (keep == std::string::npos) {
                    full.runs.pop_back();
                    continue;
                }
                last.text.erase(keep + 1);
                break;
            }
            full.width = 0.0f;
            for (TextRun& r : full.runs) { // re-measure trimmed runs
                // Run sizes are already scaled and width() scales again, hence the division. The
                // new widths matter for centred and right-aligned lines.
                TextSpan probe{r.text, r.color, r.size / scale, r.bold};
                r.width = width(r.text, probe);
                full.width = r.x + r.width;
            }
            lines.emplace_back();
        }
        if (p.space && lines.back().runs.empty() && lines.size() > 1 && o.wrap) {
            continue; // no leading spaces on wrapped lines
        }
        place(p);
    }

    TextLayoutResult result;
    result.scale = scale;
    float total = 0.0f;
    for (Line& line : lines) {
        // Reached for empty text and for the line after a final '\n', which have no piece to take
        // a height from.
        if (line.height == 0.0f) {
            line.height = defaultHeight;
        }
        // The last line counts without spacing: two lines of 20 at a spacing of 1.5 make 30 + 20 =
        // 50.
        total += line.height * (&line == &lines.back() ? 1.0f : o.lineSpacing);
        result.width = std::max(result.width, line.width);
    }
    result.height = total;

    // Depends on the order of TextAnchor, three columns per row: MiddleRight is 5, giving column 2
    // and row 1.
    const int column = static_cast<int>(o.alignment) % 3; // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(o.alignment) / 3;    // 0 upper, 1 middle, 2 lower
    // Goes negative when the text is taller than the box: 120 in a box of 100 starts at -10 in the
    // middle row and overflows equally on both sides.
    float top = row == 0 ? 0.0f : row == 1 ? (o.boxHeight - total) * 0.5f : o.boxHeight - total;
    for (Line& line : lines) {
        const float shift = column == 0   ? 0.0f
                            : column == 1 ? (o.boxWidth - line.width) * 0.5f
                                          : o.boxWidth - line.width;
        for (TextRun& r : line.runs) {
            r.x += shift;
            r.top = top + (line.height - r.height); // runs of a line share its bottom
            result.runs.push_back(std::move(r));
        }
        top += line.height * o.lineSpacing;
    }
    return result;
}

} // namespace

TextLayoutResult LayoutText(const std::vector<TextSpan>& spans, const TextLayoutOptions& options,
                            IFontMetrics& metrics) {
    // The split does not depend on the scale, so every attempt below shares it.
    const std::vector<Piece> pieces = SplitPieces(spans);
    TextLayoutResult result = LayoutAtScale(spans, pieces, options, metrics, 1.0f);
    if (!options.autoSize) {
        return result;
    }
    auto fits = [&](const TextLayoutResult& r) {
        return r.width <= options.boxWidth + 0.01f && r.height <= options.boxHeight + 0.01f;
    };
    if (fits(result)) {
        return result;
    }
    // Largest scale that fits, by bisection; the smallest allowed scale when nothing fits.
    float lo = std::clamp(options.minScale, 0.01f, 1.0f), hi = 1.0f;
    TextLayoutResult best = LayoutAtScale(spans, pieces, options, metrics, lo);
    // Here lo is known to fit and hi is known not to, starting with scale 1 tested above, and best
    // is always the layout at lo. Twelve halvings narrow a range of 0.9 to about 0.0002. If even
    // the smallest scale does not fit, the loop never starts and that layout is returned.
    for (int step = 0; step < 12 && fits(best); ++step) {
        const float mid = (lo + hi) * 0.5f;
        TextLayoutResult attempt = LayoutAtScale(spans, pieces, options, metrics, mid);
        if (fits(attempt)) {
            lo = mid, best = std::move(attempt);
        } else {
            hi = mid;
        }
    }
    return best;
}

// The returned reference points into the cache and keeps its content only until a later call
// reuses that slot, so callers that need it longer must copy it.
const TextLayoutResult& TextLayoutCache::Get(std::string_view text, bool richText, float size, bool bold,
                                             const TextLayoutOptions& options, IFontMetrics& metrics) {
    // Read before measuring, so if the version moves on during the layout, the stored entry no
    // longer matches next time.
    const std::uint64_t version = FontMetricsVersion();
    Entry* oldest = &_entries.front();
    for (Entry& e : _entries) {
        if (e.metrics == &metrics && e.metricsVersion == version && e.text == text &&
            e.richText == richText && e.size == size && e.bold == bold && e.options == options) {
            e.lastUse = ++_uses;
            return e.result;
        }
        // Finds the least recently used slot for a miss. Unfilled slots still have a last use of
        // 0, so they are taken first.
        if (e.lastUse < oldest->lastUse) {
            oldest = &e;
        }
    }
    Entry& e = *oldest;
    e.text.assign(text);
    e.richText = richText;
    e.size = size;
    e.bold = bold;
    e.options = options;
    e.metrics = &metrics;
    e.metricsVersion = version;
    e.lastUse = ++_uses;
    e.result = LayoutText(ParseRichText(text, richText, size, bold), options, metrics);
    return e.result;
}

} // namespace engine
