#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/Fonts.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Text through SDL2_ttf with the DejaVu fonts: measurement for layout and coverage masks for drawing.
// Measured widths and rendered runs are cached, since most labels show the same text frame after frame;
// a font is opened per pixel size, and only the sizes used most recently are kept open. The two faces'
// files are read into memory once: every size opens from there, and a glyph loaded later reads no file.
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

    static constexpr std::size_t kMaxOpenFonts = 32;
    std::size_t OpenFontCount() const { return _fonts.size(); }
    // How many times a font was opened (a size opened again after it was closed counts again).
    std::size_t FontsOpened() const { return _fontsOpened; }

private:
    TTF_Font* Font(float size, bool bold, int outline);

    // The regular and the bold face's file (empty when it could not be read).
    std::vector<unsigned char> _regularFace;
    std::vector<unsigned char> _boldFace;
    bool _ok = false;
    std::string _error;
    struct OpenFont {
        TTF_Font* font;
        std::uint64_t lastUse;
    };
    std::map<std::tuple<int, bool, int>, OpenFont> _fonts;
    std::uint64_t _fontUses = 0;
    std::size_t _fontsOpened = 0;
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
    std::unordered_map<MaskKey, float, MaskKeyHash> _widths;
    // Lookups go through one reused key, so that a cached width or mask is found without allocating.
    MaskKey _probe;
};

} // namespace engine
