#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/render/Fonts.h"
#include "engine/render/MaskCache.h"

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
    using PixelBox = PixelArea;

    // Pixels a command's opaque rectangle sets whole, whatever lies below.
    struct Hider {
        std::size_t command;
        PixelBox box;
    };

    // A run of a row and the stretches of it that the hiders over the row leave to draw.
    struct Stretch {
        int x0, x1;
    };
    struct DrawnRun {
        int x0 = 0, x1 = 0;
        bool known = false;
    };

    // A hidden stretch of a run narrower than this is drawn over all the same: cutting the run costs more.
    static constexpr int kWorthLeavingOut = 8;

    // Finds the last command that covers the whole image with an opaque rectangle outside any clip:
    // nothing drawn before it can show.
    static bool FindCover(const std::vector<DrawCommand>& commands, int width, int height,
                          std::size_t& cover);
    // Lists the boxes of whole pixels that the list's opaque rectangles set (inside their clips), and finds
    // the layer to fold (below) among the commands drawn from the given one on.
    void FindHiders(const std::vector<DrawCommand>& commands, std::size_t first, const PixelBox& area);
    // A rectangle drawn whole at its colour's alpha (no sweep); for an opaque one, DrawRect sets the pixels
    // of its straight rows' inner columns to its colour.
    static bool Opaque(const DrawCommand& c);
    static PixelBox StraightRows(const DrawCommand& c, int height);
    static PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
        return {std::max(a.x0, b.x0), std::max(a.row0, b.row0), std::min(a.x1, b.x1),
                std::min(a.row1, b.row1)};
    }
    // A translucent rectangle over a large part of the picture (the dim layer under a popup) is folded into
    // the opaque rectangles below it where it lies over their whole pixels and nothing drawn between reaches:
    // such a rectangle sets those pixels to the colour the layer turns its own into, and the layer leaves
    // them out like hidden ones. The picture is cut into tiles for this; each is folded whole or not at all.
    struct Folded {
        std::size_t owner; // the opaque rectangle that sets the layer's colour
        PixelBox box;
    };
    // Finds the boxes folded into the layer, drawn from the given command on.
    void FindFolds(const std::vector<DrawCommand>& commands, std::size_t first, const PixelBox& area);
    // Keeps the hiders drawn after the given command that overlap its box.
    void GatherHiders(std::size_t command, const PixelBox& box);
    // The hiders drawn after the given command.
    std::vector<Hider>::const_iterator HidersAfter(std::size_t command) const;
    // Does one opaque rectangle drawn after the given command set every pixel of the box?
    bool HiddenByLater(std::size_t command, const PixelBox& box) const;
    static bool Inside(const PixelBox& box, const PixelBox& outer) {
        return outer.x0 <= box.x0 && outer.row0 <= box.row0 && outer.x1 >= box.x1 && outer.row1 >= box.row1;
    }
    // Moves on to the hiders over the next row to draw (rows are drawn from the top down); nothing to do
    // until a row where one of them ends or another begins.
    void HidersForRow(int row);
    static PixelBox ClipBox(const Rect& rect, const PixelBox& outer, int height);
    // Opens or closes a clip on the clip stack for a clip command; false for any other command.
    bool FollowClip(const DrawCommand& c);
    PixelBox Bounds(float xMin, float yMin, float xMax, float yMax) const;
    // Blends a run of the row at one alpha, leaving out the pixels a later opaque rectangle sets anyway (the
    // same run under the same hiders as the row before is cut as it was).
    void BlendUnhidden(Color32* line, int x0, int x1, const Color32& s, int alpha);
    // One row through a rounded rectangle's corners, for the columns [x0, x1) of its box: [zeroEnd,
    // wholeFrom) and [wholeEnd, zeroFrom) are the pixels near the left and right arcs, worked out one by one;
    // [wholeFrom, span0) and [span1, wholeEnd) are covered whole, [span0, span1) by the row's share of the
    // rectangle's height alone.
    struct CornerSpans {
        int zeroEnd, wholeFrom, span0, span1, wholeEnd, zeroFrom;
    };
    static CornerSpans CornerSpansFor(const Rect& r, float radius, float qy, int clear0, int clear1, int x0,
                                      int x1);
    // A rounded rectangle's corner rows worked out for the whole of its box where it stands: each row's spans
    // and the alphas of the pixels near the arcs (from `left` and `right` in alphas).
    struct KeptCornerRow {
        CornerSpans spans{};
        std::uint32_t left = 0, right = 0;
    };
    struct KeptCorners {
        bool built = false;                   // only seen once so far
        int row0 = 0;                         // the first row of its box
        int straightFrom = 0, straightTo = 0; // the straight rows between the corner bands, from row0
        std::vector<KeptCornerRow> rows;      // the corner rows of its box, from the top
        std::vector<std::uint8_t> alphas;
        std::size_t RowIndex(int row) const {
            const int i = row - row0;
            return static_cast<std::size_t>(i < straightFrom ? i : i - (straightTo - straightFrom));
        }
    };
    // The rectangle, corner radius, alpha and picture height, bit for bit.
    struct CornerKey {
        std::array<std::uint32_t, 7> bits;
        bool operator==(const CornerKey&) const = default;
    };
    struct CornerKeyHash {
        std::size_t operator()(const CornerKey& key) const;
    };
    // The corner rows of a rounded rectangle drawn in the same place by the drawing before and this one; null
    // for one drawn here for the first time (or swept), whose corners are worked out as it is drawn.
    const KeptCorners* KeptCornersFor(const DrawCommand& c, float radius, int clear0, int clear1);
    void DrawRect(const DrawCommand& c, std::size_t index);
    void DrawEllipse(const DrawCommand& c);
    void DrawIcon(const DrawCommand& c, std::size_t index);
    void DrawQuad(const DrawCommand& c);
    void DrawText(const DrawList& list, const DrawCommand& c, std::size_t index);
    // Blends a mask, unless the pixels it would reach are all set by an opaque rectangle drawn after the
    // command of the given index.
    void BlitMask(const TextMask& mask, int x, int row, const Color& color, std::size_t index);
    const TextMask& IconMask(IconShape icon, int width, int height);

    ITextRasterizer* _text = nullptr;
    Bitmap* _target = nullptr;
    std::vector<PixelBox> _clips;
    std::vector<Hider> _hiders;       // the frame's, in drawing order
    std::size_t _nextHider = 0;       // the first hider drawn after the command being drawn
    std::vector<PixelBox> _hiding;    // the later hiders over the command being drawn, by first row
    std::size_t _nextHiding = 0;      // the first of them below the row being drawn
    std::vector<PixelBox> _hidingRow; // those over the row being drawn, by first column
    int _hidingChange = 0;            // the next row where the hiders over the rows change
    DrawnRun _drawnRun;               // the last run BlendUnhidden drew under these hiders
    std::vector<Stretch> _drawn;      // its stretches that the hiders leave to draw
    std::size_t _layer = 0;           // the folded layer's command (none: past the list's end)
    Color32 _layerColor{};
    int _layerAlpha = 0;
    PixelBox _layerBox{};        // the pixels it covers whole
    std::vector<Folded> _folded; // by owner, then from the top
    std::size_t _nextFolded = 0; // the first folded box of the rectangle being drawn or a later one
    // The last command before the layer that reaches each tile, marked where it is an opaque rectangle
    // holding the tile whole.
    std::vector<std::uint16_t> _tiles;
    // Icon masks by shape and pixel size: a few megabytes at most, whatever sizes a session draws.
    MaskCache _iconMasks{std::size_t{4} << 20, 512};
    // Rounded rectangles' corner rows, of this drawing and of the one before.
    std::unordered_map<CornerKey, KeptCorners, CornerKeyHash> _keptCorners, _keptBefore;
};

} // namespace engine
