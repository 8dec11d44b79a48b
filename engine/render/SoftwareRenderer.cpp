#include "engine/render/SoftwareRenderer.h"

#include "engine/render/PixelRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

namespace engine {

using pixels::Blend;
using pixels::BlendCornerSpan;
using pixels::BlendCoverage;
using pixels::BlendSpan;

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// One row through a rounded corner, in terms of the distance qx past the corner's centre along the row
// (qy is the row's distance past it): pixels with qx up to wholeUpTo are covered whole, those from
// emptyFrom on not at all. Both bounds keep a margin, so that pixels between them are worked out exactly.
struct ArcBounds {
    float wholeUpTo;
    float emptyFrom;
};

ArcBounds ArcBoundsFor(float qy, float radius) {
    constexpr float kNone = -1e30f, kMargin = 0.01f;
    const float inner = radius - 0.5f, outer = radius + 0.5f;
    ArcBounds row{kNone, kNone};
    if (qy <= 0.0f) {
        row.wholeUpTo = qy <= inner ? inner : kNone;
        row.emptyFrom = outer;
    } else {
        row.wholeUpTo = qy <= inner ? std::sqrt(inner * inner - qy * qy) : kNone;
        row.emptyFrom = qy < outer ? std::sqrt(outer * outer - qy * qy) : kNone;
    }
    if (row.wholeUpTo > kNone) {
        row.wholeUpTo -= kMargin;
    }
    if (row.emptyFrom > kNone) {
        row.emptyFrom += kMargin;
    }
    return row;
}

// A pixel column from a float bound, kept within [low, high].
inline int ClampedPixel(float x, int low, int high) {
    return static_cast<int>(std::clamp(x, static_cast<float>(low), static_cast<float>(high)));
}

inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// The bits of a float, for keys that must tell every value apart.
inline std::uint32_t Bits(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Is the point inside the clockwise sweep from the top that covers `fill` of a full turn?
inline bool InSweep(Vector2 p, Vector2 centre, float fill) {
    if (fill >= 1.0f) {
        return true;
    }
    if (fill <= 0.0f) {
        return false;
    }
    float angle = std::atan2(p.x - centre.x, p.y - centre.y);
    if (angle < 0.0f) {
        angle += kTwoPi;
    }
    return angle <= fill * kTwoPi;
}

// A filled primitive in screen space; icons are unions of these.
struct Part {
    enum class Kind { Poly, Ellipse, Ring } kind = Kind::Poly;
    Vector2 pts[4];
    int count = 0;
    Vector2 centre;
    Vector2 radii;
    float inner = 0.0f; // ring: inner radius as a share of the outer one
    // Poly: each edge as a unit normal pointing inwards and its offset, and the bounds, set by Prepare.
    float nx[4] = {}, ny[4] = {}, offset[4] = {};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

float PolyCoverage(const Part& part, Vector2 p) {
    if (p.x < part.x0 || p.x > part.x1 || p.y < part.y0 || p.y > part.y1) {
        return 0.0f;
    }
    float d = 1e9f;
    for (int i = 0; i < part.count; ++i) {
        d = std::min(d, part.nx[i] * p.x + part.ny[i] * p.y - part.offset[i]);
    }
    return Clamp01(d + 0.5f);
}

// Distance inside the ellipse boundary along the ray from its centre, in pixels (positive inside).
float EllipseDepth(Vector2 centre, Vector2 radii, Vector2 p) {
    return pixels::EllipseDepth(centre.x, centre.y, radii.x, radii.y, p.x, p.y);
}

float PartCoverage(const Part& part, Vector2 p) {
    switch (part.kind) {
    case Part::Kind::Poly:
        return PolyCoverage(part, p);
    case Part::Kind::Ellipse:
        return Clamp01(EllipseDepth(part.centre, part.radii, p) + 0.5f);
    case Part::Kind::Ring: {
        float outer = Clamp01(EllipseDepth(part.centre, part.radii, p) + 0.5f);
        float inner = Clamp01(EllipseDepth(part.centre, part.radii * part.inner, p) + 0.5f);
        return std::max(0.0f, outer - inner);
    }
    }
    return 0.0f;
}

// Puts a polygon counter-clockwise, so that inside distances are positive, and works out its edges.
void MakeCounterClockwise(Part& part) {
    float area = 0.0f;
    for (int i = 0; i < part.count; ++i) {
        Vector2 a = part.pts[i], b = part.pts[(i + 1) % part.count];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0f) {
        std::reverse(part.pts, part.pts + part.count);
    }
    part.x0 = part.y0 = 1e9f;
    part.x1 = part.y1 = -1e9f;
    for (int i = 0; i < part.count; ++i) {
        const Vector2 a = part.pts[i], b = part.pts[(i + 1) % part.count];
        const Vector2 e = b - a;
        const float len = e.Magnitude();
        if (len <= 1e-6f) { // a degenerate edge never limits
            part.nx[i] = part.ny[i] = 0.0f;
            part.offset[i] = -1e9f;
        } else {
            part.nx[i] = -e.y / len;
            part.ny[i] = e.x / len;
            part.offset[i] = part.nx[i] * a.x + part.ny[i] * a.y;
        }
        part.x0 = std::min(part.x0, a.x - 1), part.x1 = std::max(part.x1, a.x + 1);
        part.y0 = std::min(part.y0, a.y - 1), part.y1 = std::max(part.y1, a.y + 1);
    }
}

// Builds icon parts from unit-square coordinates (u right, v up) mapped onto the icon's rectangle.
class IconBuilder {
public:
    IconBuilder(const Rect& r, int quarterTurns) : _r(r), _turns(quarterTurns) {}

    void Poly(std::initializer_list<Vector2> unitPoints) {
        Part& p = _parts.emplace_back();
        p.kind = Part::Kind::Poly;
        for (Vector2 u : unitPoints) {
            p.pts[p.count++] = Map(u);
        }
        MakeCounterClockwise(p);
    }
    void Box(float u0, float v0, float u1, float v1) { Poly({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}); }
    void Bar(Vector2 a, Vector2 b, float width) {
        Vector2 d = b - a;
        Vector2 n = Vector2(-d.y, d.x) * (width * 0.5f / d.Magnitude());
        Poly({a + n, b + n, b - n, a - n});
    }
    void Circle(Vector2 c, float radius, float inner = 0.0f) {
        Part& p = _parts.emplace_back();
        p.kind = inner > 0.0f ? Part::Kind::Ring : Part::Kind::Ellipse;
        p.centre = Map(c);
        p.radii = {radius * _r.width, radius * _r.height};
        p.inner = inner;
    }
    std::vector<Part>& Parts() { return _parts; }

private:
    Vector2 Map(Vector2 u) const {
        for (int i = 0; i < _turns; ++i) { // a quarter turn counter-clockwise about the centre
            u = {1.0f - u.y, u.x};
        }
        return {_r.x + u.x * _r.width, _r.y + u.y * _r.height};
    }
    Rect _r;
    int _turns;
    std::vector<Part> _parts;
};

std::vector<Part> BuildIcon(IconShape shape, const Rect& r) {
    int turns = 0;
    switch (shape) {
    case IconShape::ArrowUp:
        turns = 1;
        break;
    case IconShape::ArrowLeft:
        turns = 2;
        break;
    case IconShape::ArrowDown:
        turns = 3;
        break;
    default:
        break;
    }
    IconBuilder b(r, turns);
    switch (shape) {
    case IconShape::Triangle:
        b.Poly({{0, 0}, {1, 0}, {0.5f, 1}});
        break;
    case IconShape::Play:
        b.Poly({{0.1f, 0}, {1, 0.5f}, {0.1f, 1}});
        break;
    case IconShape::Diamond:
        b.Poly({{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}});
        break;
    case IconShape::Plus:
        b.Box(0.36f, 0, 0.64f, 1);
        b.Box(0, 0.36f, 1, 0.64f);
        break;
    case IconShape::Cross:
        b.Bar({0.08f, 0.08f}, {0.92f, 0.92f}, 0.24f);
        b.Bar({0.08f, 0.92f}, {0.92f, 0.08f}, 0.24f);
        break;
    case IconShape::Check:
        b.Bar({0.08f, 0.5f}, {0.4f, 0.15f}, 0.2f);
        b.Bar({0.4f, 0.15f}, {0.94f, 0.85f}, 0.2f);
        b.Circle({0.4f, 0.15f}, 0.1f);
        break;
    case IconShape::ArrowLeft:
    case IconShape::ArrowRight:
    case IconShape::ArrowUp:
    case IconShape::ArrowDown:
        b.Poly({{0.45f, 0.02f}, {1, 0.5f}, {0.45f, 0.98f}});
        b.Box(0, 0.34f, 0.5f, 0.66f);
        break;
    case IconShape::Star: {
        constexpr float outer = 0.5f, inner = 0.19f;
        Vector2 c(0.5f, 0.5f);
        auto at = [&](float k, float rad) {
            float a = kTwoPi * k / 5.0f;
            return c + Vector2(std::sin(a), std::cos(a)) * rad;
        };
        for (int i = 0; i < 5; ++i) {
            b.Poly({c, at(i - 0.5f, inner), at(static_cast<float>(i), outer), at(i + 0.5f, inner)});
        }
        break;
    }
    case IconShape::Heart:
        b.Circle({0.28f, 0.68f}, 0.26f);
        b.Circle({0.72f, 0.68f}, 0.26f);
        b.Poly({{0.04f, 0.6f}, {0.5f, 0.03f}, {0.96f, 0.6f}, {0.5f, 0.7f}});
        break;
    case IconShape::Ring:
        b.Circle({0.5f, 0.5f}, 0.5f, 0.64f);
        break;
    case IconShape::Pause:
        b.Box(0.14f, 0, 0.4f, 1);
        b.Box(0.6f, 0, 0.86f, 1);
        break;
    case IconShape::Gear: {
        b.Circle({0.5f, 0.5f}, 0.38f, 0.42f);
        Vector2 c(0.5f, 0.5f);
        for (int i = 0; i < 8; ++i) {
            float a = kTwoPi * i / 8.0f;
            Vector2 dir(std::sin(a), std::cos(a));
            b.Bar(c + dir * 0.3f, c + dir * 0.5f, 0.16f);
        }
        break;
    }
    case IconShape::Lock:
        b.Circle({0.5f, 0.6f}, 0.3f, 0.6f);
        b.Box(0.12f, 0, 0.88f, 0.58f);
        break;
    }
    return std::move(b.Parts());
}

} // namespace

bool SoftwareRenderer::Reach(const DrawCommand& c, int height, PixelArea& area) {
    float x0 = c.rect.xMin(), y0 = c.rect.yMin(), x1 = c.rect.xMax(), y1 = c.rect.yMax();
    constexpr float kMargin = 3.0f; // soft edges, and an icon's placing on whole pixels with its margin
    float margin = kMargin;
    switch (c.kind) {
    case DrawKind::Rect:
    case DrawKind::Ellipse:
    case DrawKind::Icon:
        break;
    case DrawKind::Quad:
        x0 = y0 = 1e30f, x1 = y1 = -1e30f;
        for (const Vector2& p : c.quad) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        break;
    case DrawKind::Text: {
        // A run hangs down from its top-left corner. Its mask, whatever size it was measured at, is at
        // most one and a half font sizes wide per byte and two font sizes high; the outline goes round it.
        const float size = std::abs(c.radius);
        y1 = c.rect.y;
        y0 = y1 - std::max(c.rect.height, 2.0f * size);
        x1 = std::max(x1, x0 + 1.5f * size * static_cast<float>(c.textLength + 1));
        margin += std::abs(c.outlineWidth);
        break;
    }
    case DrawKind::PushClip:
    case DrawKind::PopClip:
        return false;
    }
    // Screen space runs up from the bottom; the picture's rows run down from the top.
    const float left = std::floor(x0 - margin), right = std::ceil(x1 + margin);
    const float top = std::floor(static_cast<float>(height) - y1 - margin);
    const float bottom = std::ceil(static_cast<float>(height) - y0 + margin);
    constexpr float kFar = 1e7f;
    if (!(left <= right && top <= bottom) || !(std::abs(left) < kFar && std::abs(right) < kFar &&
                                               std::abs(top) < kFar && std::abs(bottom) < kFar)) {
        return false;
    }
    area = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    return true;
}

bool SoftwareRenderer::FindCover(const std::vector<DrawCommand>& commands, int width, int height,
                                 std::size_t& cover) {
    bool found = false;
    int depth = 0; // clips open; a pop with none open is ignored, as drawing does
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (c.kind == DrawKind::PushClip) {
            ++depth;
        } else if (c.kind == DrawKind::PopClip) {
            depth = std::max(0, depth - 1);
        } else if (depth == 0 && c.kind == DrawKind::Rect && c.radius <= 0.0f && c.fill >= 1.0f &&
                   static_cast<int>(c.color.a * 255.0f + 0.5f) >= 255 && c.rect.xMin() <= 0.0f &&
                   c.rect.yMin() <= 0.0f && c.rect.xMax() >= static_cast<float>(width) &&
                   c.rect.yMax() >= static_cast<float>(height)) {
            cover = i;
            found = true;
        }
    }
    return found;
}

SoftwareRenderer::PixelBox SoftwareRenderer::ClipBox(const Rect& rect, const PixelBox& outer, int height) {
    // Clips snap to whole pixels: a pixel is inside when its centre is.
    PixelBox box{
        static_cast<int>(std::lround(rect.xMin())), height - static_cast<int>(std::lround(rect.yMax())),
        static_cast<int>(std::lround(rect.xMax())), height - static_cast<int>(std::lround(rect.yMin()))};
    box.x0 = std::max(box.x0, outer.x0);
    box.row0 = std::max(box.row0, outer.row0);
    box.x1 = std::max(box.x0, std::min(box.x1, outer.x1));
    box.row1 = std::max(box.row0, std::min(box.row1, outer.row1));
    return box;
}

bool SoftwareRenderer::FollowClip(const DrawCommand& c) {
    if (c.kind == DrawKind::PushClip) {
        _clips.push_back(ClipBox(c.rect, _clips.back(), _target->Height()));
        return true;
    }
    if (c.kind == DrawKind::PopClip) {
        if (_clips.size() > 1) { // a pop with none open is ignored
            _clips.pop_back();
        }
        return true;
    }
    return false;
}

bool SoftwareRenderer::Opaque(const DrawCommand& c) {
    return c.kind == DrawKind::Rect && !c.rect.Empty() && c.fill >= 1.0f &&
           static_cast<int>(c.color.a * 255.0f + 0.5f) >= 255;
}

inline SoftwareRenderer::PixelBox SoftwareRenderer::StraightRows(const DrawCommand& c, int h) {
    // The rows the rectangle covers from top to bottom, clear of the corner bands (they lie together), and
    // the columns it covers whole.
    const Rect& r = c.rect;
    const float radius = std::clamp(c.radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    PixelBox box{static_cast<int>(std::ceil(r.xMin())), h - static_cast<int>(std::floor(r.yMax())),
                 static_cast<int>(std::floor(r.xMax())), h - static_cast<int>(std::ceil(r.yMin()))};
    if (radius <= 0.0f || box.row0 >= box.row1) {
        return box;
    }
    // A row's centre falls from the top down: the straight rows are those from the first whose centre lies
    // at or below the top band's edge to the first whose centre lies below the bottom band's. Each is found
    // near where the edge falls and then checked row by row.
    const float top = r.yMax() - radius, bottom = r.yMin() + radius;
    auto centre = [&](int row) { return static_cast<float>(h - row) - 0.5f; };
    auto firstRow = [&](float edge, auto below) {
        int row = ClampedPixel(static_cast<float>(h) - 0.5f - edge, box.row0, box.row1);
        while (row < box.row1 && !below(centre(row), edge)) {
            ++row;
        }
        while (row > box.row0 && below(centre(row - 1), edge)) {
            --row;
        }
        return row;
    };
    const int from = firstRow(top, [](float py, float edge) { return py <= edge; });
    const int to = firstRow(bottom, [](float py, float edge) { return py < edge; });
    box.row0 = from;
    box.row1 = std::max(from, to);
    return box;
}

void SoftwareRenderer::FindHiders(const std::vector<DrawCommand>& commands, std::size_t first,
                                  const PixelBox& area) {
    _hiders.clear();
    _layer = commands.size();
    const int h = _target->Height();
    _clips.assign(1, area);
    auto keep = [&](std::size_t command, int x0, int row0, int x1, int row1) {
        const PixelBox& clip = _clips.back();
        const PixelBox box{std::max(x0, clip.x0), std::max(row0, clip.row0), std::min(x1, clip.x1),
                           std::min(row1, clip.row1)};
        // Small rectangles (buttons, blocks, icons' plates) hide too little to pay for cutting runs.
        constexpr int kHiderSide = 100;
        if (box.x1 - box.x0 >= kHiderSide && box.row1 - box.row0 >= kHiderSide) {
            _hiders.push_back({command, box});
        }
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (FollowClip(c)) {
            continue;
        }
        if (!Opaque(c)) {
            // The layer to fold: the first translucent rectangle drawn whose straight rows cover a quarter of
            // the area whole. A tile holds a command's place in 15 bits.
            constexpr std::size_t kMostCommands = 0x7FFF;
            if (_layer == commands.size() && i > first && i < kMostCommands && c.kind == DrawKind::Rect &&
                c.fill >= 1.0f && !c.rect.Empty()) {
                const int alpha = static_cast<int>(c.color.a * 255.0f + 0.5f);
                const float quarter = static_cast<float>(area.Pixels()) * 0.25f;
                if (alpha > 0 && alpha < 255 && c.rect.width * c.rect.height >= quarter &&
                    static_cast<float>(Intersect(StraightRows(c, h), _clips.back()).Pixels()) >= quarter) {
                    _layer = i;
                    _layerColor = Color32::From(c.color);
                    _layerAlpha = alpha;
                    _layerBox = Intersect(StraightRows(c, h), _clips.back());
                }
            }
            continue;
        }
        // The pixels the rectangle covers whole, as DrawRect goes through its rows: straight rows set their
        // inner pixels, corner rows the pixels clear of both corners.
        const PixelBox straight = StraightRows(c, h);
        keep(i, straight.x0, straight.row0, straight.x1, straight.row1);
        const Rect& r = c.rect;
        const float radius = std::clamp(c.radius, 0.0f, std::min(r.width, r.height) * 0.5f);
        if (radius > 0.0f) {
            keep(i, static_cast<int>(std::ceil(r.xMin() + radius)),
                 h - static_cast<int>(std::floor(r.yMax())), static_cast<int>(std::floor(r.xMax() - radius)),
                 h - static_cast<int>(std::ceil(r.yMin())));
        }
    }
}

void SoftwareRenderer::FindFolds(const std::vector<DrawCommand>& commands, std::size_t first,
                                 const PixelBox& area) {
    _folded.clear();
    _nextFolded = 0;
    if (_layer == commands.size()) {
        return;
    }
    const int h = _target->Height();
    // Tiles of the picture (the area's, cut at the picture's grid and the area's edges), and in each the last
    // command before the layer that reaches it. Where that is an opaque rectangle holding the tile whole (the
    // mark), the tile keeps its colour up to the layer.
    constexpr int kTile = 16;
    static_assert(kTile >= kWorthLeavingOut, "a folded box is left out whole");
    constexpr std::uint16_t kWhole = 0x8000;
    const int tx0 = area.x0 / kTile, tx1 = (area.x1 + kTile - 1) / kTile;
    const int ty0 = area.row0 / kTile, ty1 = (area.row1 + kTile - 1) / kTile;
    const int columns = tx1 - tx0;
    _tiles.assign(static_cast<std::size_t>(columns) * (ty1 - ty0), 0);
    auto set = [&](int cx0, int cy0, int cx1, int cy1, std::uint16_t value) { // tiles [cx0, cx1) x [cy0, cy1)
        for (int ty = cy0; ty < cy1; ++ty) {
            std::uint16_t* row = _tiles.data() + static_cast<std::size_t>(ty - ty0) * columns;
            std::fill(row + (cx0 - tx0), row + (cx1 - tx0), value);
        }
    };
    auto touch = [&](const PixelBox& b, std::uint16_t value) { // every tile the box reaches into
        if (b.x0 < b.x1 && b.row0 < b.row1) {
            set(b.x0 / kTile, b.row0 / kTile, (b.x1 - 1) / kTile + 1, (b.row1 - 1) / kTile + 1, value);
        }
    };
    // The tiles whose part inside the area the box holds whole.
    auto held = [&](const PixelBox& b, int& cx0, int& cy0, int& cx1, int& cy1) {
        cx0 = b.x0 <= area.x0 ? tx0 : (b.x0 + kTile - 1) / kTile;
        cy0 = b.row0 <= area.row0 ? ty0 : (b.row0 + kTile - 1) / kTile;
        cx1 = b.x1 >= area.x1 ? tx1 : b.x1 / kTile;
        cy1 = b.row1 >= area.row1 ? ty1 : b.row1 / kTile;
        return cx0 < cx1 && cy0 < cy1;
    };
    _clips.assign(1, area);
    for (std::size_t i = first; i < _layer; ++i) {
        const DrawCommand& c = commands[i];
        if (FollowClip(c)) {
            continue;
        }
        const auto value = static_cast<std::uint16_t>(i + 1);
        const PixelBox& clip = _clips.back();
        PixelArea reach;
        touch(Reach(c, h, reach) ? Intersect(reach, clip) : clip, value);
        int cx0, cy0, cx1, cy1;
        if (Opaque(c) && held(Intersect(StraightRows(c, h), clip), cx0, cy0, cx1, cy1)) {
            set(cx0, cy0, cx1, cy1, value | kWhole);
        }
    }
    // An opaque rectangle after the layer hides what it covers from both: its tiles are left as they are, so
    // that what the layer leaves out is either hidden or folded, never a mix cut narrower than the cutting's
    // least width.
    for (auto it = HidersAfter(_layer); it != _hiders.end(); ++it) {
        touch(it->box, 0);
    }
    // Runs of tiles inside the layer's straight rows folded into the same rectangle become one box.
    int lx0, ly0, lx1, ly1;
    if (!held(_layerBox, lx0, ly0, lx1, ly1)) {
        return;
    }
    for (int ty = ly0; ty < ly1; ++ty) {
        const std::uint16_t* row = _tiles.data() + static_cast<std::size_t>(ty - ty0) * columns;
        const int row0 = std::max(ty * kTile, area.row0), row1 = std::min(ty * kTile + kTile, area.row1);
        for (int tx = lx0; tx < lx1;) {
            const std::uint16_t value = row[tx - tx0];
            int end = tx + 1;
            while (end < lx1 && row[end - tx0] == value) {
                ++end;
            }
            const int x0 = std::max(tx * kTile, area.x0), x1 = std::min(end * kTile, area.x1);
            if ((value & kWhole) != 0 && x1 - x0 >= kWorthLeavingOut) {
                _folded.push_back({static_cast<std::size_t>(value & ~kWhole) - 1, {x0, row0, x1, row1}});
            }
            tx = end;
        }
    }
    std::stable_sort(_folded.begin(), _folded.end(),
                     [](const Folded& a, const Folded& b) { return a.owner < b.owner; });
}

void SoftwareRenderer::GatherHiders(std::size_t command, const PixelBox& box) {
    while (_nextHider < _hiders.size() && _hiders[_nextHider].command <= command) {
        ++_nextHider;
    }
    _hiding.clear();
    _hidingRow.clear();
    _nextHiding = 0;
    _hidingChange = std::numeric_limits<int>::min();
    _drawnRun = {};
    for (std::size_t i = _nextHider; i < _hiders.size(); ++i) {
        const PixelBox& b = _hiders[i].box;
        if (b.x0 < box.x1 && box.x0 < b.x1 && b.row0 < box.row1 && box.row0 < b.row1) {
            _hiding.push_back(b);
        }
    }
    std::sort(_hiding.begin(), _hiding.end(),
              [](const PixelBox& a, const PixelBox& b) { return a.row0 < b.row0; });
}

std::vector<SoftwareRenderer::Hider>::const_iterator
SoftwareRenderer::HidersAfter(std::size_t command) const {
    return std::upper_bound(_hiders.begin(), _hiders.end(), command,
                            [](std::size_t c, const Hider& hider) { return c < hider.command; });
}

bool SoftwareRenderer::HiddenByLater(std::size_t command, const PixelBox& box) const {
    return std::any_of(HidersAfter(command), _hiders.end(),
                       [&](const Hider& hider) { return Inside(box, hider.box); });
}

void SoftwareRenderer::HidersForRow(int row) {
    if (row < _hidingChange) {
        return; // the same hiders as over the row before
    }
    std::erase_if(_hidingRow, [row](const PixelBox& b) { return b.row1 <= row; });
    for (; _nextHiding < _hiding.size() && _hiding[_nextHiding].row0 <= row; ++_nextHiding) {
        const PixelBox& b = _hiding[_nextHiding];
        if (b.row1 > row) {
            _hidingRow.insert(
                std::upper_bound(_hidingRow.begin(), _hidingRow.end(), b,
                                 [](const PixelBox& a, const PixelBox& c) { return a.x0 < c.x0; }),
                b);
        }
    }
    // The hiders stay the same down to the first row where one of them ends or another begins.
    _hidingChange =
        _nextHiding < _hiding.size() ? _hiding[_nextHiding].row0 : std::numeric_limits<int>::max();
    for (const PixelBox& b : _hidingRow) {
        _hidingChange = std::min(_hidingChange, b.row1);
    }
    _drawnRun = {};
}

SoftwareRenderer::PixelBox SoftwareRenderer::Bounds(float xMin, float yMin, float xMax, float yMax) const {
    const int h = _target->Height();
    PixelBox box{static_cast<int>(std::floor(xMin)), h - static_cast<int>(std::ceil(yMax)),
                 static_cast<int>(std::ceil(xMax)), h - static_cast<int>(std::floor(yMin))};
    const PixelBox& clip = _clips.back();
    box.x0 = std::max(box.x0, clip.x0);
    box.row0 = std::max(box.row0, clip.row0);
    box.x1 = std::min(box.x1, clip.x1);
    box.row1 = std::min(box.row1, clip.row1);
    return box;
}

void SoftwareRenderer::BlendUnhidden(Color32* line, int x0, int x1, const Color32& s, int alpha) {
    // The stretches of a run left to draw are worked out once for the rows under the same hiders.
    if (_drawnRun.x0 != x0 || _drawnRun.x1 != x1 || !_drawnRun.known) {
        _drawnRun = {x0, x1, true};
        _drawn.clear();
        int from = x0, drawFrom = x0;
        for (const PixelBox& b : _hidingRow) { // by first column
            if (b.x0 >= x1) {
                break;
            }
            const int hideFrom = std::max(b.x0, from), hideTo = std::min(b.x1, x1);
            if (hideTo - hideFrom >= kWorthLeavingOut) {
                _drawn.push_back({drawFrom, hideFrom});
                drawFrom = hideTo;
            }
            from = std::max(from, b.x1);
        }
        _drawn.push_back({drawFrom, x1});
    }
    for (const Stretch& d : _drawn) {
        BlendSpan(line + d.x0, d.x1 - d.x0, s, alpha);
    }
}

void SoftwareRenderer::Render(const DrawList& list, Bitmap& target, Color clearColor) {
    Render(list, target, clearColor, PixelArea{0, 0, target.Width(), target.Height()});
}

void SoftwareRenderer::Render(const DrawList& list, Bitmap& target, Color clearColor, const PixelArea& area) {
    // The area is the outermost clip: every command is drawn inside it exactly as in the whole picture.
    const PixelBox outer{std::max(area.x0, 0), std::max(area.row0, 0), std::min(area.x1, target.Width()),
                         std::min(area.row1, target.Height())};
    if (outer.x0 >= outer.x1 || outer.row0 >= outer.row1) {
        return;
    }
    _target = &target;
    // Corner rows kept from the last drawing and not drawn again in this one are let go.
    _keptBefore.swap(_keptCorners);
    _keptCorners.clear();
    const std::vector<DrawCommand>& commands = list.Commands();
    // Whatever comes before the last opaque rectangle over the whole image (a camera's clear, a page's
    // backdrop) is covered by it, and so is the clear colour: drawing starts there.
    std::size_t first = 0;
    if (!FindCover(commands, target.Width(), target.Height(), first)) {
        const Color32 clear = Color32::From(clearColor);
        for (int row = outer.row0; row < outer.row1; ++row) {
            pixels::FillSpan(target.Row(row) + outer.x0, outer.x1 - outer.x0, clear);
        }
    }
    // Further down, rectangles leave out what later opaque rectangles cover.
    FindHiders(commands, first, outer);
    FindFolds(commands, first, outer);
    _nextHider = 0;
    _clips.assign(1, outer);
    for (std::size_t i = first; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        switch (c.kind) {
        case DrawKind::Rect: {
            const PixelBox box = Bounds(c.rect.xMin(), c.rect.yMin(), c.rect.xMax(), c.rect.yMax());
            if (box.x0 < box.x1 && box.row0 < box.row1) {
                GatherHiders(i, box);
                if (i == _layer) {
                    // The layer leaves out what is folded into the rectangles below like what is hidden.
                    for (const Folded& f : _folded) {
                        _hiding.push_back(f.box);
                    }
                    std::sort(_hiding.begin(), _hiding.end(),
                              [](const PixelBox& a, const PixelBox& b) { return a.row0 < b.row0; });
                }
                DrawRect(c, i);
            }
            break;
        }
        case DrawKind::Ellipse:
            DrawEllipse(c);
            break;
        case DrawKind::Icon:
            DrawIcon(c, i);
            break;
        case DrawKind::Quad:
            DrawQuad(c);
            break;
        case DrawKind::Text:
            DrawText(list, c, i);
            break;
        case DrawKind::PushClip:
        case DrawKind::PopClip:
            FollowClip(c);
            break;
        }
    }
    _target = nullptr;
}

SoftwareRenderer::CornerSpans SoftwareRenderer::CornerSpansFor(const Rect& r, float radius, float qy,
                                                               int clear0, int clear1, int x0, int x1) {
    CornerSpans s{};
    s.span0 = std::clamp(clear0, x0, x1);
    s.span1 = std::clamp(clear1, s.span0, x1);
    if (clear0 >= clear1) {
        // The corners meet (a circle, the round end of a pill): the left corner's pixels are those whose
        // centres lie left of the rectangle's, the right corner's the rest.
        s.span0 = s.span1 = ClampedPixel(std::ceil(r.center().x - 0.5f), x0, x1);
    }
    // Along a corner's arc only a few pixels are partly covered: those inside it are whole and those outside
    // empty (the bounds keep a margin against rounding).
    const ArcBounds arc = ArcBoundsFor(qy, radius);
    // Left corner: the distance past the arc's start, left - x, falls as x grows; pixels up to
    // left - emptyFrom are empty, those from left - wholeUpTo on whole.
    const float left = r.xMin() + radius - 0.5f;
    s.zeroEnd = ClampedPixel(std::floor(left - arc.emptyFrom) + 1.0f, x0, s.span0);
    s.wholeFrom = ClampedPixel(std::ceil(left - arc.wholeUpTo), s.zeroEnd, s.span0);
    // Right corner: the distance, x - right, grows with x.
    const float right = r.xMax() - radius - 0.5f;
    s.wholeEnd = ClampedPixel(std::floor(right + arc.wholeUpTo) + 1.0f, s.span1, x1);
    s.zeroFrom = ClampedPixel(std::ceil(right + arc.emptyFrom), s.wholeEnd, x1);
    return s;
}

std::size_t SoftwareRenderer::CornerKeyHash::operator()(const CornerKey& key) const {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a over the words
    for (std::uint32_t word : key.bits) {
        h = (h ^ word) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

const SoftwareRenderer::KeptCorners* SoftwareRenderer::KeptCornersFor(const DrawCommand& c, float radius,
                                                                      int clear0, int clear1) {
    const int h = _target->Height();
    const Rect& r = c.rect;
    const CornerKey key{{Bits(r.x), Bits(r.y), Bits(r.width), Bits(r.height), Bits(c.radius), Bits(c.color.a),
                         static_cast<std::uint32_t>(h)}};
    if (const auto it = _keptCorners.find(key); it != _keptCorners.end()) {
        return it->second.built ? &it->second : nullptr;
    }
    auto before = _keptBefore.extract(key);
    if (before.empty()) {
        _keptCorners.emplace(key, KeptCorners{}); // seen for the first time: drawn as it comes
        return nullptr;
    }
    KeptCorners& kept = before.mapped();
    if (!kept.built) {
        // Drawn in the same place twice running: its corner rows are worked out for the whole of its box,
        // as DrawRect works out each row, whatever the clip.
        const float alpha = c.color.a * 255.0f;
        const float centreY = r.center().y, straightY = r.height * 0.5f - radius;
        const pixels::CornerRow base{r.center().x, r.width * 0.5f - radius, 0.0f, radius, alpha};
        const int x0 = static_cast<int>(std::floor(r.xMin())), x1 = static_cast<int>(std::ceil(r.xMax()));
        kept.row0 = h - static_cast<int>(std::ceil(r.yMax()));
        const int rows = h - static_cast<int>(std::floor(r.yMin())) - kept.row0;
        kept.straightFrom = kept.straightTo = rows;
        for (int i = 0; i < rows; ++i) {
            const float py = static_cast<float>(h - kept.row0 - i) - 0.5f;
            if (!(py < r.yMin() + radius || py > r.yMax() - radius)) {
                // A straight row (they lie together between the two corner bands): not kept.
                kept.straightFrom = std::min(kept.straightFrom, i);
                kept.straightTo = i + 1;
                continue;
            }
            pixels::CornerRow row = base;
            row.qy = std::abs(py - centreY) - straightY;
            KeptCornerRow& k = kept.rows.emplace_back();
            k.spans = CornerSpansFor(r, radius, row.qy, clear0, clear1, x0, x1);
            auto alphas = [&](int from, int to) {
                const auto at = static_cast<std::uint32_t>(kept.alphas.size());
                for (int x = from; x < to; ++x) {
                    kept.alphas.push_back(
                        static_cast<std::uint8_t>(std::min(pixels::CornerAlpha(row, x), 255)));
                }
                return at;
            };
            k.left = alphas(k.spans.zeroEnd, k.spans.wholeFrom);
            k.right = alphas(k.spans.wholeEnd, k.spans.zeroFrom);
        }
        kept.alphas.resize(kept.alphas.size() + 3); // the alphas are read four at a time
        kept.built = true;
    }
    return &_keptCorners.insert(std::move(before)).position->second;
}

void SoftwareRenderer::DrawRect(const DrawCommand& c, std::size_t index) {
    const Rect& r = c.rect;
    if (r.Empty() || c.color.a <= 0.0f || c.fill <= 0.0f) {
        return;
    }
    PixelBox box = Bounds(r.xMin(), r.yMin(), r.xMax(), r.yMax());
    if (box.x0 >= box.x1 || box.row0 >= box.row1) {
        return; // outside the picture or the clip, like the pages either side of a paged menu
    }
    if (std::any_of(_hiding.begin(), _hiding.end(), [&](const PixelBox& b) { return Inside(box, b); })) {
        return; // an opaque rectangle drawn later sets every pixel of it, like a page over the board
    }
    const Color32 src = Color32::From(c.color);
    const Color32 opaque{src.r, src.g, src.b, 255};
    const float alpha = c.color.a * 255.0f;
    const int h = _target->Height(), width = _target->Width();
    const float radius = std::clamp(c.radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    const Vector2 centre = r.center();
    const Vector2 half = r.size() * 0.5f;
    // Straight rows cover their inner pixels whole; corner rows those clear of both corners (when not swept).
    const int inner0 = std::max(box.x0, static_cast<int>(std::ceil(r.xMin())));
    const int inner1 = std::min(box.x1, static_cast<int>(std::floor(r.xMax())));
    const int clear0 = c.fill >= 1.0f ? static_cast<int>(std::ceil(r.xMin() + radius)) : box.x1;
    const int clear1 = c.fill >= 1.0f ? static_cast<int>(std::floor(r.xMax() - radius)) : box.x1;
    // A straight row has at most one partial pixel at either end, covered across the row by the same share
    // in every row: the colour's alpha times that share is worked out once.
    auto across = [&](int x) {
        const float px = static_cast<float>(x) + 0.5f;
        return alpha * Clamp01(std::min(px + 0.5f, r.xMax()) - std::max(px - 0.5f, r.xMin()));
    };
    const int leftEdge = box.x0, rightEdge = std::max(inner0, inner1);
    const bool hasLeftEdge = leftEdge < std::min(inner0, box.x1), hasRightEdge = rightEdge < box.x1;
    const float leftAlpha = hasLeftEdge ? across(leftEdge) : 0.0f;
    const float rightAlpha = hasRightEdge ? across(rightEdge) : 0.0f;
    // A rounded rectangle drawn where it was drawn in the frame before takes the corner rows worked out then.
    const KeptCorners* kept =
        radius > 0.0f && c.fill >= 1.0f ? KeptCornersFor(c, radius, clear0, clear1) : nullptr;
    // The rows the rectangle covers from top to bottom, clear of the corner bands, lie together: they are
    // found from the box's two ends, past the corner bands and the edge rows at most.
    auto rowWholeAndStraight = [&](int row) {
        const float py = static_cast<float>(h - row) - 0.5f;
        return py - 0.5f >= r.yMin() && py + 0.5f <= r.yMax() && !(py < r.yMin() + radius) &&
               !(py > r.yMax() - radius);
    };
    int whole0 = box.row0, whole1 = box.row1;
    if (c.fill >= 1.0f) {
        while (whole0 < whole1 && !rowWholeAndStraight(whole0)) {
            ++whole0;
        }
        while (whole1 > whole0 && !rowWholeAndStraight(whole1 - 1)) {
            --whole1;
        }
    } else {
        whole0 = whole1;
    }
    const int leftWhole = static_cast<int>(leftAlpha + 0.5f),
              rightWhole = static_cast<int>(rightAlpha + 0.5f);
    const int rowWhole = static_cast<int>(alpha + 0.5f);
    // The boxes folded into this rectangle: in its straight rows, set to the colour the layer gives its own.
    while (_nextFolded < _folded.size() && _folded[_nextFolded].owner < index) {
        ++_nextFolded;
    }
    std::size_t fold = _nextFolded;
    while (_nextFolded < _folded.size() && _folded[_nextFolded].owner == index) {
        ++_nextFolded;
    }
    const std::size_t foldEnd = _nextFolded;
    Color32 foldedColour = opaque;
    if (fold < foldEnd) {
        Blend(foldedColour, _layerColor, _layerAlpha);
    }

    for (int row = box.row0; row < box.row1; ++row) {
        Color32* line = _target->Row(row);
        if (!_hiding.empty()) {
            HidersForRow(row);
        }
        auto run = [&](int x0, int x1, int runAlpha) {
            if (_hidingRow.empty()) {
                if (runAlpha >= 255) {
                    pixels::FillSpan(line + x0, x1 - x0, opaque);
                } else {
                    BlendSpan(line + x0, x1 - x0, src, runAlpha);
                }
            } else {
                BlendUnhidden(line, x0, x1, src, runAlpha);
            }
        };
        if (row >= whole0 && row < whole1) {
            // A straight row covered from top to bottom.
            if (hasLeftEdge) {
                Blend(line[leftEdge], src, leftWhole);
            }
            run(inner0, inner1, rowWhole);
            if (hasRightEdge) {
                Blend(line[rightEdge], src, rightWhole);
            }
            for (; fold < foldEnd && _folded[fold].box.row1 <= row; ++fold) {
            }
            for (std::size_t f = fold; f < foldEnd && _folded[f].box.row0 <= row; ++f) {
                const PixelBox& b = _folded[f].box;
                pixels::FillSpan(line + b.x0, b.x1 - b.x0, foldedColour);
            }
            continue;
        }
        const float py = static_cast<float>(h - row) - 0.5f;
        const float cy = Clamp01(std::min(py + 0.5f, r.yMax()) - std::max(py - 0.5f, r.yMin()));
        const bool cornerBand = radius > 0.0f && (py < r.yMin() + radius || py > r.yMax() - radius);
        if (!cornerBand && c.fill >= 1.0f) {
            // Straight rows: only the two edge pixels are partial.
            if (hasLeftEdge) {
                Blend(line[leftEdge], src, static_cast<int>(leftAlpha * cy + 0.5f));
            }
            run(inner0, inner1, static_cast<int>(alpha * cy + 0.5f));
            if (hasRightEdge) {
                Blend(line[rightEdge], src, static_cast<int>(rightAlpha * cy + 0.5f));
            }
            continue;
        }
        // A corner band.
        const int rowAlpha = static_cast<int>(alpha * cy + 0.5f);
        const pixels::CornerRow corner{centre.x, half.x - radius, std::abs(py - centre.y) - (half.y - radius),
                                       radius, alpha};
        if (radius > 0.0f && c.fill >= 1.0f) {
            const int whole = static_cast<int>(alpha + 0.5f);
            auto runs = [&](const CornerSpans& s) {
                if (rowAlpha == whole) {
                    run(s.wholeFrom, s.wholeEnd, whole); // a row the rectangle covers from top to bottom
                } else {
                    run(s.wholeFrom, s.span0, whole);
                    run(s.span0, s.span1, rowAlpha);
                    run(s.span1, s.wholeEnd, whole);
                }
            };
            if (kept != nullptr) {
                // The spans and alphas worked out before, for the whole box: only what the clip shows.
                const KeptCornerRow& k = kept->rows[kept->RowIndex(row)];
                auto inBox = [&](int x) { return std::clamp(x, box.x0, box.x1); };
                auto blendKept = [&](int from, int to, std::uint32_t alphas) {
                    const int a = inBox(from), b = inBox(to);
                    if (a < b) {
                        pixels::BlendAlphas(line, a, b, width, kept->alphas.data() + alphas + (a - from),
                                            src);
                    }
                };
                const CornerSpans& s = k.spans;
                blendKept(s.zeroEnd, s.wholeFrom, k.left);
                runs({0, inBox(s.wholeFrom), inBox(s.span0), inBox(s.span1), inBox(s.wholeEnd), 0});
                blendKept(s.wholeEnd, s.zeroFrom, k.right);
                continue;
            }
            const CornerSpans s = CornerSpansFor(r, radius, corner.qy, clear0, clear1, box.x0, box.x1);
            BlendCornerSpan(line, s.zeroEnd, s.wholeFrom, corner, src);
            runs(s);
            BlendCornerSpan(line, s.wholeEnd, s.zeroFrom, corner, src);
            continue;
        }
        const int span0 = std::clamp(clear0, box.x0, box.x1), span1 = std::clamp(clear1, span0, box.x1);
        // A radial sweep: pixel by pixel.
        auto pixel = [&](int x) {
            const Vector2 p(static_cast<float>(x) + 0.5f, py);
            if (!InSweep(p, centre, c.fill)) {
                return;
            }
            if (radius > 0.0f) {
                Blend(line[x], src, pixels::CornerAlpha(corner, x));
                return;
            }
            const float cx = Clamp01(std::min(p.x + 0.5f, r.xMax()) - std::max(p.x - 0.5f, r.xMin()));
            Blend(line[x], src, static_cast<int>(alpha * cx * cy + 0.5f));
        };
        for (int x = box.x0; x < box.x1; ++x) {
            if (x == span0 && span1 > span0) {
                x = span1 - 1;
                continue;
            }
            pixel(x);
        }
    }
}

void SoftwareRenderer::DrawEllipse(const DrawCommand& c) {
    const Rect& r = c.rect;
    if (r.Empty() || c.color.a <= 0.0f || c.fill <= 0.0f) {
        return;
    }
    PixelBox box = Bounds(r.xMin(), r.yMin(), r.xMax(), r.yMax());
    if (box.x0 >= box.x1 || box.row0 >= box.row1) {
        return;
    }
    const Color32 src = Color32::From(c.color);
    const float alpha = c.color.a * 255.0f;
    const int whole = static_cast<int>(alpha + 0.5f);
    const int h = _target->Height();
    const Vector2 centre = r.center(), radii = r.size() * 0.5f;
    // The depth at a pixel is the distance from the centre to the edge along the ray through the pixel, less
    // the pixel's own distance, and the first lies between the two radii: along a row only the pixels of the
    // ring between the smaller radius less half a pixel and the larger one plus half a pixel are worked out
    // one by one; those inside it are whole, those outside empty. For a circle the ring is a pixel wide. The
    // bounds keep a margin far above the rounding of the depth's single-precision steps (a few
    // ten-thousandths of a pixel within these sizes).
    constexpr float kRingLimit = 8192.0f;
    constexpr double kMargin = 0.01;
    const float small = std::min(radii.x, radii.y), large = std::max(radii.x, radii.y);
    const bool bySpans = c.fill >= 1.0f && small >= 1.0f && large < kRingLimit &&
                         std::abs(centre.x) < kRingLimit && std::abs(centre.y) < kRingLimit;
    const double inner = static_cast<double>(small) - 0.5 - kMargin;
    const double outer = static_cast<double>(large) + 0.5 + kMargin;
    for (int row = box.row0; row < box.row1; ++row) {
        Color32* line = _target->Row(row);
        const float py = static_cast<float>(h - row) - 0.5f;
        const pixels::EllipseRow ellipse{centre.x, centre.y, radii.x, radii.y, py, alpha};
        if (bySpans) {
            // Columns x whose centres lie within reach of the centre: |x + 0.5 - centre.x| <= reach.
            const double dy = static_cast<double>(py) - centre.y;
            if (dy * dy >= outer * outer) {
                continue; // the row passes outside
            }
            auto from = [&](double reach) { return static_cast<int>(std::ceil(centre.x - reach - 0.5)); };
            auto to = [&](double reach) { return static_cast<int>(std::floor(centre.x + reach - 0.5)) + 1; };
            const double empty = std::sqrt(outer * outer - dy * dy);
            const int edge0 = std::clamp(from(empty), box.x0, box.x1);
            const int edge1 = std::clamp(to(empty), edge0, box.x1);
            int whole0 = edge1, whole1 = edge1;
            if (dy * dy < inner * inner) {
                const double reach = std::sqrt(inner * inner - dy * dy);
                whole0 = std::clamp(from(reach), edge0, edge1);
                whole1 = std::clamp(to(reach), whole0, edge1);
            }
            pixels::BlendEllipseSpan(line, edge0, whole0, ellipse, src);
            BlendSpan(line + whole0, whole1 - whole0, src, whole);
            pixels::BlendEllipseSpan(line, whole1, edge1, ellipse, src);
            continue;
        }
        if (c.fill >= 1.0f) {
            pixels::BlendEllipseSpan(line, box.x0, box.x1, ellipse, src);
            continue;
        }
        for (int x = box.x0; x < box.x1; ++x) {
            if (InSweep({static_cast<float>(x) + 0.5f, py}, centre, c.fill)) {
                Blend(line[x], src, pixels::EllipseAlpha(ellipse, x));
            }
        }
    }
}

const TextMask& SoftwareRenderer::IconMask(IconShape icon, int width, int height) {
    const std::uint64_t key = (static_cast<std::uint64_t>(icon) << 40) |
                              (static_cast<std::uint64_t>(width) << 20) | static_cast<std::uint64_t>(height);
    if (const TextMask* kept = _iconMasks.Find(key)) {
        return *kept;
    }
    // The shape in a box of whole pixels with a pixel of margin for the soft edge; rows from the top.
    const std::vector<Part> parts =
        BuildIcon(icon, Rect(1, 1, static_cast<float>(width), static_cast<float>(height)));
    TextMask mask;
    mask.width = width + 2;
    mask.height = height + 2;
    mask.coverage.resize(static_cast<std::size_t>(mask.width) * mask.height);
    for (int row = 0; row < mask.height; ++row) {
        const float py = static_cast<float>(mask.height - row) - 0.5f;
        for (int x = 0; x < mask.width; ++x) {
            const Vector2 p(static_cast<float>(x) + 0.5f, py);
            float coverage = 0.0f;
            for (const Part& part : parts) { // union: the strongest part wins, so overlaps do not darken
                coverage = std::max(coverage, PartCoverage(part, p));
                if (coverage >= 1.0f) {
                    break;
                }
            }
            mask.coverage[static_cast<std::size_t>(row) * mask.width + x] =
                static_cast<std::uint8_t>(coverage * 255.0f + 0.5f);
        }
    }
    return _iconMasks.Keep(key, std::move(mask));
}

void SoftwareRenderer::DrawIcon(const DrawCommand& c, std::size_t index) {
    const Rect& r = c.rect;
    if (r.Empty() || c.color.a <= 0.0f) {
        return;
    }
    // Icons are drawn from a mask made once per shape and pixel size, placed on whole pixels.
    const int width = std::max(1, static_cast<int>(std::lround(r.width)));
    const int height = std::max(1, static_cast<int>(std::lround(r.height)));
    const int x = static_cast<int>(std::lround(r.x)) - 1;
    const int row = _target->Height() - static_cast<int>(std::lround(r.y)) - height - 1;
    const PixelBox& clip = _clips.back();
    if (x >= clip.x1 || x + width + 2 <= clip.x0 || row >= clip.row1 || row + height + 2 <= clip.row0) {
        return; // no mask is made for an icon that is not seen
    }
    BlitMask(IconMask(c.icon, width, height), x, row, c.color, index);
}

void SoftwareRenderer::DrawQuad(const DrawCommand& c) {
    if (c.color.a <= 0.0f) {
        return;
    }
    Part part;
    part.count = 4;
    float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
    for (int i = 0; i < 4; ++i) {
        part.pts[i] = c.quad[i];
        xMin = std::min(xMin, c.quad[i].x), xMax = std::max(xMax, c.quad[i].x);
        yMin = std::min(yMin, c.quad[i].y), yMax = std::max(yMax, c.quad[i].y);
    }
    MakeCounterClockwise(part);
    PixelBox box = Bounds(xMin - 1, yMin - 1, xMax + 1, yMax + 1);
    if (box.x0 >= box.x1 || box.row0 >= box.row1) {
        return;
    }
    const Color32 src = Color32::From(c.color);
    const float alpha = c.color.a * 255.0f;
    const int h = _target->Height();
    for (int row = box.row0; row < box.row1; ++row) {
        Color32* line = _target->Row(row);
        const float py = static_cast<float>(h - row) - 0.5f;
        for (int x = box.x0; x < box.x1; ++x) {
            const float coverage = PolyCoverage(part, {static_cast<float>(x) + 0.5f, py});
            Blend(line[x], src, static_cast<int>(alpha * coverage + 0.5f));
        }
    }
}

void SoftwareRenderer::DrawText(const DrawList& list, const DrawCommand& c, std::size_t index) {
    if (!_text || (c.color.a <= 0.0f && (c.outlineWidth <= 0.0f || c.outlineColor.a <= 0.0f))) {
        return;
    }
    const std::string_view text = list.TextOf(c);
    const int x = static_cast<int>(std::lround(c.rect.x));
    const int row = _target->Height() - static_cast<int>(std::lround(c.rect.y));
    // A run wholly outside the clip is not looked up.
    const PixelBox& clip = _clips.back();
    PixelArea reach;
    if (Reach(c, _target->Height(), reach) &&
        (reach.x0 >= clip.x1 || reach.x1 <= clip.x0 || reach.row0 >= clip.row1 || reach.row1 <= clip.row0)) {
        return;
    }
    if (c.outlineWidth > 0.0f && c.outlineColor.a > 0.0f) {
        if (const TextMask* outline = _text->Rasterize(text, c.radius, c.bold, c.outlineWidth)) {
            const int w = static_cast<int>(std::lround(c.outlineWidth));
            BlitMask(*outline, x - w, row - w, c.outlineColor, index);
        }
    }
    if (c.color.a > 0.0f) {
        if (const TextMask* mask = _text->Rasterize(text, c.radius, c.bold, 0.0f)) {
            BlitMask(*mask, x, row, c.color, index);
        }
    }
}

void SoftwareRenderer::BlitMask(const TextMask& mask, int x, int row, const Color& color, std::size_t index) {
    const PixelBox& clip = _clips.back();
    const Color32 src = Color32::From(color);
    const int alpha = static_cast<int>(color.a * 255.0f + 0.5f);
    const int r0 = std::max(row, clip.row0), r1 = std::min(row + mask.height, clip.row1);
    const int x0 = std::max(x, clip.x0), x1 = std::min(x + mask.width, clip.x1);
    if (x0 >= x1 || r0 >= r1 || HiddenByLater(index, {x0, r0, x1, r1})) {
        return; // nothing of it shows, like a cell's number under a popup's page
    }
    for (int rr = r0; rr < r1; ++rr) {
        const std::uint8_t* cov = mask.coverage.data() + static_cast<std::size_t>(rr - row) * mask.width;
        BlendCoverage(_target->Row(rr) + x0, cov + (x0 - x), x1 - x0, src, alpha);
    }
}

} // namespace engine
