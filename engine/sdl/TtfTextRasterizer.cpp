/*
 * Turns UTF-8 text into widths and coverage masks with SDL_ttf. The constructor loads both font
 * files into memory, and Font opens a face from there for each pixel size, weight and outline.
 * MeasureWidth and Rasterize fill _probe, look in their cache, and go to Font only on a miss. The
 * three caches are bounded: fonts drop the one unused longest, while widths and masks are emptied
 * whole when full.
 */
#include "engine/sdl/TtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <fstream>
#include <utility>

namespace engine {

namespace {
constexpr std::size_t kMaxCachedMasks = 1024;
constexpr std::size_t kMaxCachedWidths = 4096;

// Sizes are rounded to whole pixels and kept at 1 or more: 15.6 gives 16 and 0.2 gives 1. Sizes
// that round alike share a font and cache entries.
int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

// The whole file, read in one go; nothing when it cannot be read.
std::vector<unsigned char> ReadFace(const std::string& path) {
    // Opening at the end makes tellg give the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamsize size = in ? static_cast<std::streamsize>(in.tellg()) : 0;
    std::vector<unsigned char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (bytes.empty() || !in.seekg(0).read(reinterpret_cast<char*>(bytes.data()), size)) {
        bytes.clear();
    }
    return bytes;
}
} // namespace

std::size_t TtfTextRasterizer::MaskKeyHash::operator()(const MaskKey& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    // Equal keys must hash alike, so just the fields that operator== compares go in. Shifting the
    // outline keeps it clear of the low bits that bold uses.
    h ^= static_cast<std::size_t>(k.size) * 0x9E3779B97F4A7C15ull + (k.bold ? 0x51ull : 0) + (k.outline << 8);
    return h;
}

std::string TtfTextRasterizer::DefaultFontFolder() {
    return "/usr/share/fonts/truetype/dejavu";
}

// Does not throw on a missing font: _ok stays false and _error tells why.
TtfTextRasterizer::TtfTextRasterizer(std::string fontFolder) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        _error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return;
    }
    for (auto [face, name] :
         {std::pair{&_regularFace, "/DejaVuSans.ttf"}, {&_boldFace, "/DejaVuSans-Bold.ttf"}}) {
        const std::string path = fontFolder + name;
        *face = ReadFace(path);
        if (face->empty()) {
            _error = "font file missing: " + path + " (install fonts-dejavu-core)";
            return;
        }
    }
    // Opening one size of each face proves that the files hold usable fonts, not merely that they
    // could be read.
    _ok = Font(16, false, 0) != nullptr && Font(16, true, 0) != nullptr;
}

// The fonts read from the face buffers, so they are closed here, before those members are
// destroyed.
TtfTextRasterizer::~TtfTextRasterizer() {
    for (auto& [key, open] : _fonts) {
        TTF_CloseFont(open.font);
    }
}

// The returned font belongs to _fonts and may be closed by a later call that needs room, so
// callers use it at once and do not keep it. Null means it could not be opened.
TTF_Font* TtfTextRasterizer::Font(float size, bool bold, int outline) {
    const auto key = std::make_tuple(PixelSize(size), bold, outline);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) {
        // A growing counter serves as the clock: the smallest lastUse marks the font unused
        // longest.
        it->second.lastUse = ++_fontUses;
        return it->second.font;
    }
    // A scaling text passes through many sizes; only the ones in use lately stay open.
    if (_fonts.size() >= kMaxOpenFonts) {
        auto oldest = _fonts.begin();
        for (auto open = _fonts.begin(); open != _fonts.end(); ++open) {
            if (open->second.lastUse < oldest->second.lastUse) {
                oldest = open;
            }
        }
        TTF_CloseFont(oldest->second.font);
        _fonts.erase(oldest);
    }
    ++_fontsOpened;
    const std::vector<unsigned char>& face = bold ? _boldFace : _regularFace;
    // SDL reads the face buffer in place, so it must not change while a font is open. The 1 hands
    // the stream to the font, which closes it.
    TTF_Font* font =
        TTF_OpenFontRW(SDL_RWFromConstMem(face.data(), static_cast<int>(face.size())), 1, std::get<0>(key));
    if (!font) {
        _error = std::string("could not open font: ") + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // The outline is a lasting setting of the font, which is why it is part of the key.
    if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    _fonts.emplace(key, OpenFont{font, ++_fontUses});
    return font;
}

float TtfTextRasterizer::MeasureWidth(std::string_view utf8, float size, bool bold) {
    if (!_ok || utf8.empty()) {
        return 0.0f;
    }
    // Labels are laid out every frame with the same texts: each is shaped once.
    _probe.text.assign(utf8);
    _probe.size = PixelSize(size);
    _probe.bold = bold;
    _probe.outline = 0;
    if (auto it = _widths.find(_probe); it != _widths.end()) {
        return it->second;
    }
    // The key is copied only on a miss, when the cache needs one of its own.
    MaskKey key = _probe;
    TTF_Font* font = Font(size, bold, 0);
    if (!font) {
        return 0.0f;
    }
    int w = 0, h = 0;
    TTF_SizeUTF8(font, key.text.c_str(), &w, &h);
    if (_widths.size() >= kMaxCachedWidths) {
        _widths.clear();
    }
    _widths.emplace(std::move(key), static_cast<float>(w));
    return static_cast<float>(w);
}

float TtfTextRasterizer::LineHeight(float size, bool bold) {
    TTF_Font* font = _ok ? Font(size, bold, 0) : nullptr;
    // Without a font, layout still gets a plausible height: size 20 gives 24.
    return font ? static_cast<float>(TTF_FontHeight(font)) : size * 1.2f;
}

// The mask belongs to the cache. The pointer outlives later insertions, as unordered_map does not
// move its elements, but not the clearing of a full cache, so use it before rasterizing more text.
const TextMask* TtfTextRasterizer::Rasterize(std::string_view utf8, float size, bool bold,
                                             float outlineWidth) {
    if (!_ok || utf8.empty()) {
        return nullptr;
    }
    const int outline = std::max(0, static_cast<int>(std::lround(outlineWidth)));
    _probe.text.assign(utf8);
    _probe.size = PixelSize(size);
    _probe.bold = bold;
    _probe.outline = outline;
    if (auto it = _masks.find(_probe); it != _masks.end()) {
        return &it->second;
    }
    MaskKey key = _probe;
    TTF_Font* font = Font(size, bold, outline);
    if (!font) {
        return nullptr;
    }
    // Drawn in white, since only alpha is kept; the mask carries no colour.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, key.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) {
        return nullptr;
    }
    TextMask mask;
    mask.width = argb->w;
    mask.height = argb->h;
    mask.coverage.resize(static_cast<std::size_t>(mask.width) * mask.height);
    SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row) {
        // Rows are stepped by pitch, in bytes, as a surface row may be longer than its pixels.
        const auto* px =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + row * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            mask.coverage[static_cast<std::size_t>(row) * mask.width + x] =
                static_cast<std::uint8_t>(px[x] >> 24);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    if (_masks.size() >= kMaxCachedMasks) {
        _masks.clear();
    }
    return &_masks.emplace(std::move(key), std::move(mask)).first->second;
}

} // namespace engine
