#include "engine/render/DrawnFrame.h"

#include <bit>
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

bool Same(const DrawCommand& a, const DrawCommand& b) {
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

} // namespace

bool SameDrawing(const DrawList& a, const DrawList& b) {
    const std::vector<DrawCommand>& x = a.Commands();
    const std::vector<DrawCommand>& y = b.Commands();
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!Same(x[i], y[i]) || a.TextOf(x[i]) != b.TextOf(y[i])) {
            return false;
        }
    }
    return true;
}

bool DrawnFrame::Draw(const DrawList& list, int width, int height, Color clearColor) {
    if (_valid && width == _image.Width() && height == _image.Height() && Same(clearColor, _clear) &&
        SameDrawing(list, _drawn)) {
        return false;
    }
    _image.Resize(width, height);
    _renderer.Render(list, _image, clearColor);
    _drawn = list;
    _clear = clearColor;
    _valid = true;
    return true;
}

} // namespace engine
