#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/render/Fonts.h"

namespace engine {

// Draws a draw list into an image on the CPU, with anti-aliased edges. The window shows the same image,
// so what the tests see is what the player sees.
class SoftwareRenderer {
public:
    explicit SoftwareRenderer(ITextRasterizer* text = nullptr) : _text(text) {}
    // Without a rasterizer text runs are skipped.
    void SetTextRasterizer(ITextRasterizer* text) { _text = text; }

    // Fills the target with the clear colour, then draws every command in order.
    void Render(const DrawList& list, Bitmap& target, Color clearColor = Color::Black());

private:
    struct PixelBox {
        int x0, row0, x1, row1; // half-open
    };

    // Finds the last command that covers the whole image with an opaque rectangle outside any clip:
    // nothing drawn before it can show.
    static bool FindCover(const std::vector<DrawCommand>& commands, int width, int height,
                          std::size_t& cover);
    PixelBox Bounds(float xMin, float yMin, float xMax, float yMax) const;
    void DrawRect(const DrawCommand& c);
    void DrawEllipse(const DrawCommand& c);
    void DrawIcon(const DrawCommand& c);
    void DrawQuad(const DrawCommand& c);
    void DrawText(const DrawList& list, const DrawCommand& c);
    void BlitMask(const TextMask& mask, int x, int row, const Color& color);
    const TextMask& IconMask(IconShape icon, int width, int height);

    ITextRasterizer* _text = nullptr;
    Bitmap* _target = nullptr;
    std::vector<PixelBox> _clips;
    std::unordered_map<std::uint64_t, TextMask> _iconMasks;
};

} // namespace engine
