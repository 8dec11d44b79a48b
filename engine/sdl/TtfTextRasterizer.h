#pragma once

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/render/Fonts.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Text through SDL2_ttf with the DejaVu fonts: measurement for layout and coverage masks for drawing.
// Rendered runs are cached, since most labels show the same text frame after frame.
class TtfTextRasterizer final : public ITextRasterizer {
public:
    // Opens the regular and bold faces from the font folder (the system's DejaVu folder by default).
    explicit TtfTextRasterizer(std::string fontFolder = DefaultFontFolder());
    ~TtfTextRasterizer() override;
    TtfTextRasterizer(const TtfTextRasterizer&) = delete;
    TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

    static std::string DefaultFontFolder();
    // False when the font files could not be opened; then nothing is measured or drawn with them.
    bool Ok() const { return _ok; }
    const std::string& Error() const { return _error; }

    float MeasureWidth(std::string_view utf8, float size, bool bold) override;
    float LineHeight(float size, bool bold) override;
    const TextMask* Rasterize(std::string_view utf8, float size, bool bold, float outlineWidth) override;

private:
    TTF_Font* Font(float size, bool bold, int outline);

    std::string _regularPath;
    std::string _boldPath;
    bool _ok = false;
    std::string _error;
    std::map<std::tuple<int, bool, int>, TTF_Font*> _fonts;
    struct MaskKey {
        std::string text;
        int size;
        bool bold;
        int outline;
        bool operator==(const MaskKey&) const = default;
    };
    struct MaskKeyHash {
        std::size_t operator()(const MaskKey& k) const;
    };
    std::unordered_map<MaskKey, TextMask, MaskKeyHash> _masks;
};

} // namespace engine
