/*
 * Keeps a picture up to date by redrawing only the areas where the new draw list differs from the
 * one last drawn. Draw asks FindChanges to compare the lists command by command and gather the
 * pixel areas of the differing ones in _changed, then has the renderer draw those areas. When the
 * lists cannot be paired, or too much has changed, it draws the whole picture. _drawn, _clear and
 * _image belong together: they describe the picture now shown.
 */
#include "engine/render/DrawnFrame.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Floats are compared by their bits: a NaN matches itself, and -0 against 0 counts as a change.
inline bool Same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

inline bool Same(const Color& a, const Color& b) {
    return Same(a.r, b.r) && Same(a.g, b.g) && Same(a.b, b.b) && Same(a.a, b.a);
}

inline bool Same(const Rect& a, const Rect& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.width, b.width) && Same(a.height, b.height);
}

// An icon is drawn from its mask placed on whole pixels: a move or a resize of less than the rounding
// leaves its pixels as they are.
bool SameIcon(const DrawCommand& a, const DrawCommand& b) {
    auto placeable = [](const Rect& r) {
        // lround has no defined result beyond the range of long, which may be 32 bits; 1e9 fits. A
        // NaN fails these comparisons too, so such icons are compared bit by bit.
        constexpr float kFar = 1e9f;
        return std::abs(r.x) < kFar && std::abs(r.y) < kFar && std::abs(r.width) < kFar &&
               std::abs(r.height) < kFar;
    };
    if (!placeable(a.rect) || !placeable(b.rect)) {
        return Same(a.rect, b.rect) && a.icon == b.icon && Same(a.color, b.color);
    }
    auto whole = [](float v) { return std::lround(v); };
    auto size = [](float v) { return std::max(1L, std::lround(v)); };
    // A move from x 10.2 to 10.4 stays on pixel 10 and is no change; 10.4 to 10.6 goes to 11 and
    // is one. Sizes count as at least 1, so emptiness is compared apart from them.
    return a.icon == b.icon && Same(a.color, b.color) && a.rect.Empty() == b.rect.Empty() &&
           whole(a.rect.x) == whole(b.rect.x) && whole(a.rect.y) == whole(b.rect.y) &&
           size(a.rect.width) == size(b.rect.width) && size(a.rect.height) == size(b.rect.height);
}

bool Same(const DrawCommand& a, const DrawCommand& b) {
    if (a.kind == DrawKind::Icon && b.kind == DrawKind::Icon) {
        return SameIcon(a, b);
    }
    // textOffset is left out on purpose: the same text may lie elsewhere in the other list's
    // string. SameCommand compares the characters.
    if (a.kind != b.kind || a.icon != b.icon || a.bold != b.bold || !Same(a.color, b.color) ||
        !Same(a.rect, b.rect) || !Same(a.radius, b.radius) || !Same(a.fill, b.fill) ||
        !Same(a.outlineWidth, b.outlineWidth) || !Same(a.outlineColor, b.outlineColor) ||
        a.textLength != b.textLength) {
        return false;
    }
    for (std::size_t i = 0; i < a.quad.size(); ++i) {
        if (!Same(a.quad[i].x, b.quad[i].x) || !Same(a.quad[i].y, b.quad[i].y)) {
            return false;
        }
    }
    return true;
}

bool SameCommand(const DrawList& a, const DrawCommand& x, const DrawList& b, const DrawCommand& y) {
    return Same(x, y) && a.TextOf(x) == b.TextOf(y);
}

bool Overlap(const PixelArea& a, const PixelArea& b) {
    // The upper bounds are exclusive, so areas that only share an edge do not overlap.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.row0 < b.row1 && b.row0 < a.row1;
}

PixelArea Union(const PixelArea& a, const PixelArea& b) {
    return {std::min(a.x0, b.x0), std::min(a.row0, b.row0), std::max(a.x1, b.x1), std::max(a.row1, b.row1)};
}

} // namespace

bool SameDrawing(const DrawList& a, const DrawList& b) {
    const std::vector<DrawCommand>& x = a.Commands();
    const std::vector<DrawCommand>& y = b.Commands();
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!SameCommand(a, x[i], b, y[i])) {
            return false;
        }
    }
    return true;
}

bool DrawnFrame::FindChanges(const DrawList& list) {
    // Many areas, or most of the picture, are drawn faster as the whole picture.
    constexpr std::size_t kMostAreas = 16;
    const std::vector<DrawCommand>& now = list.Commands();
    const std::vector<DrawCommand>& before = _drawn.Commands();
    // Commands are paired by their index, which says nothing once their number differs.
    if (now.size() != before.size()) {
        return false;
    }
    const PixelArea picture{0, 0, _image.Width(), _image.Height()};
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (SameCommand(list, now[i], _drawn, before[i])) {
            continue;
        }
        // A changed clip changes what every command inside it shows.
        PixelArea was, is;
        if (!SoftwareRenderer::Reach(before[i], _image.Height(), was) ||
            !SoftwareRenderer::Reach(now[i], _image.Height(), is)) {
            return false;
        }
        // The old place must be cleared of the command and the new one must show it, so both areas
        // count.
        for (PixelArea area : {was, is}) {
            area = {std::max(area.x0, 0), std::max(area.row0, 0), std::min(area.x1, picture.x1),
                    std::min(area.row1, picture.row1)};
            if (area.Empty()) {
                continue;
            }
            // Overlapping areas become one, so that no pixel is drawn twice.
            for (std::size_t j = 0; j < _changed.size();) {
                if (Overlap(_changed[j], area)) {
                    area = Union(area, _changed[j]);
                    _changed.erase(_changed.begin() + static_cast<std::ptrdiff_t>(j));
                    // The grown area may now reach one that was already passed, so the search
                    // starts over.
                    j = 0;
                } else {
                    ++j;
                }
            }
            _changed.push_back(area);
        }
        // Later areas can still join these together, so the limit is looser here, 64 instead of
        // 16; it keeps the search through _changed short.
        if (_changed.size() > 4 * kMostAreas) {
            return false;
        }
    }
    long pixels = 0;
    for (const PixelArea& area : _changed) {
        pixels += area.Pixels();
    }
    // In a picture of 100 by 100, up to 5000 changed pixels are drawn as areas. No areas at all is
    // also true, and Draw then has nothing to do.
    return _changed.size() <= kMostAreas && pixels * 2 <= picture.Pixels();
}

bool DrawnFrame::Draw(const DrawList& list, int width, int height, Color clearColor) {
    // FindChanges appends to _changed, so it must start empty. What it leaves there on returning
    // false is replaced by the whole picture below.
    _changed.clear();
    if (_valid && width == _image.Width() && height == _image.Height() && Same(clearColor, _clear) &&
        FindChanges(list)) {
        // Areas close together are drawn as the one box around them: each drawing goes through the whole
        // list once.
        PixelArea around = _changed.empty() ? PixelArea{} : _changed.front();
        long pixels = 0;
        for (const PixelArea& area : _changed) {
            around = Union(around, area);
            pixels += area.Pixels();
        }
        // Two 10 by 10 areas 5 pixels apart in a row have a box of 250 pixels, within twice their
        // 200, and are drawn as one. At 30 apart the box is 500 and they stay two.
        if (_changed.size() > 1 && around.Pixels() <= 2 * pixels) {
            _changed.assign(1, around);
        }
        for (const PixelArea& area : _changed) {
            _renderer.Render(list, _image, clearColor, area);
        }
    } else {
        _changed.assign(1, PixelArea{0, 0, width, height});
        _image.Resize(width, height);
        _renderer.Render(list, _image, clearColor);
    }
    // When nothing was drawn, _drawn remains the list behind the picture and the copy is spared.
    if (!_changed.empty()) {
        _drawn = list;
        _clear = clearColor;
        _valid = true;
    }
    return !_changed.empty();
}

} // namespace engine
