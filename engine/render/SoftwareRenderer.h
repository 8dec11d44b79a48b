#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/render/Fonts.h"

namespace engine {

// A box of whole pixels of a picture, rows from the top; half-open.
struct PixelArea {
    int x0 = 0, row0 = 0, x1 = 0, row1 = 0;

    bool Empty() const { return x0 >= x1 || row0 >= row1; }
    long Pixels() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (row1 - row0); }
    constexpr bool operator==(const PixelArea&) const = default;
};

// Draws a draw list into an image on the CPU, with anti-aliased edges. The window shows the same image,
// so what the tests see is what the player sees.
class SoftwareRenderer {
public:
    explicit SoftwareRenderer(ITextRasterizer* text = nullptr) : _text(text) {}
    // Without a rasterizer text runs are skipped.
    void SetTextRasterizer(ITextRasterizer* text) { _text = text; }

    // Fills the target with the clear colour, then draws every command in order.
    void Render(const DrawList& list, Bitmap& target, Color clearColor = Color::Black());
    // Draws only the pixels inside the area; the rest of the target keeps what it holds. Every pixel
    // inside comes out as drawing the whole picture gives it.
    void Render(const DrawList& list, Bitmap& target, Color clearColor, const PixelArea& area);
    // A box around every pixel the command can reach in a picture of the given height, with room to
    // spare; false for a clip, whose reach is what it holds, and for a shape too far out to say.
    static bool Reach(const DrawCommand& command, int height, PixelArea& area);

private:
    struct PixelBox {
        int x0, row0, x1, row1; // half-open
    };

    // Pixels a command's opaque rectangle sets whole, whatever lies below.
    struct Hider {
        std::size_t command;
        PixelBox box;
    };

    // Finds the last command that covers the whole image with an opaque rectangle outside any clip:
    // nothing drawn before it can show.
    static bool FindCover(const std::vector<DrawCommand>& commands, int width, int height,
                          std::size_t& cover);
    // Lists the boxes of whole pixels that the list's opaque rectangles set (inside their clips).
    void FindHiders(const std::vector<DrawCommand>& commands, const PixelBox& area);
    // Keeps the hiders drawn after the given command that overlap its box.
    void GatherHiders(std::size_t command, const PixelBox& box);
    // Moves on to the hiders over the next row to draw (rows are drawn from the top down).
    void HidersForRow(int row);
    static PixelBox ClipBox(const Rect& rect, const PixelBox& outer, int height);
    PixelBox Bounds(float xMin, float yMin, float xMax, float yMax) const;
    // Blends a run of the row at one alpha, leaving out the pixels a later opaque rectangle sets anyway.
    void BlendUnhidden(Color32* line, int x0, int x1, const Color32& s, int alpha) const;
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
    std::vector<Hider> _hiders;       // the frame's, in drawing order
    std::size_t _nextHider = 0;       // the first hider drawn after the command being drawn
    std::vector<PixelBox> _hiding;    // the later hiders over the command being drawn, by first row
    std::size_t _nextHiding = 0;      // the first of them below the row being drawn
    std::vector<PixelBox> _hidingRow; // those over the row being drawn, by first column
    std::unordered_map<std::uint64_t, TextMask> _iconMasks;
};

} // namespace engine
