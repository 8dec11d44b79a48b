/*
 * Records a frame's drawing as a list of commands without drawing anything. Each call appends one
 * command and sets only the fields its kind uses, leaving the rest at their defaults. The
 * characters of all text runs share the string _text, where a command finds its own by offset and
 * length, so the two members must change together.
 */
#include "engine/render/DrawList.h"

namespace engine {

void DrawList::Clear() {
    _commands.clear();
    _text.clear();
}

void DrawList::FillRect(const Rect& rect, const Color& color, float cornerRadius, float radialFill) {
    DrawCommand& c = _commands.emplace_back();
    c.kind = DrawKind::Rect;
    c.rect = rect;
    c.color = color;
    c.radius = cornerRadius;
    c.fill = radialFill;
}

void DrawList::FillEllipse(const Rect& bounds, const Color& color, float radialFill) {
    DrawCommand& c = _commands.emplace_back();
    c.kind = DrawKind::Ellipse;
    c.rect = bounds;
    c.color = color;
    c.fill = radialFill;
}

void DrawList::FillIcon(IconShape icon, const Rect& bounds, const Color& color) {
    DrawCommand& c = _commands.emplace_back();
    c.kind = DrawKind::Icon;
    c.icon = icon;
    c.rect = bounds;
    c.color = color;
}

void DrawList::FillQuad(const std::array<Vector2, 4>& corners, const Color& color) {
    DrawCommand& c = _commands.emplace_back();
    c.kind = DrawKind::Quad;
    c.quad = corners;
    c.color = color;
}

void DrawList::Line(Vector2 from, Vector2 to, float width, const Color& color) {
    Vector2 d = to - from;
    float len = d.Magnitude();
    // A segment without length has no direction, and the division below would be by zero.
    if (len <= 0.0f || width <= 0.0f) {
        return;
    }
    // The normal scaled to half the width: from (0, 0) to (10, 0) at width 4, n is (0, 2), and the
    // corners lie at y 2 and -2.
    Vector2 n = Vector2(-d.y, d.x) * (width * 0.5f / len);
    FillQuad({from + n, to + n, to - n, from - n}, color);
}

void DrawList::Text(Vector2 topLeft, Vector2 size, std::string_view text, float fontSize, bool bold,
                    const Color& color, float outlineWidth, const Color& outlineColor) {
    if (text.empty()) {
        return;
    }
    DrawCommand& c = _commands.emplace_back();
    c.kind = DrawKind::Text;
    c.rect = Rect(topLeft.x, topLeft.y, size.x, size.y);
    c.radius = fontSize;
    c.bold = bold;
    c.color = color;
    c.outlineWidth = outlineWidth;
    c.outlineColor = outlineColor;
    // An offset stays right when _text grows and moves its storage; a pointer would not.
    c.textOffset = static_cast<std::uint32_t>(_text.size());
    c.textLength = static_cast<std::uint32_t>(text.size());
    _text.append(text);
}

void DrawList::PushClip(const Rect& rect) {
    DrawCommand& c = _commands.emplace_back();
    c.kind = DrawKind::PushClip;
    c.rect = rect;
}

void DrawList::PopClip() {
    _commands.emplace_back().kind = DrawKind::PopClip;
}

void DrawList::Append(const DrawList& from, std::size_t first, std::size_t end) {
    _commands.insert(_commands.end(), from._commands.begin() + static_cast<std::ptrdiff_t>(first),
                     from._commands.begin() + static_cast<std::ptrdiff_t>(end));
    // The copied text commands still hold offsets into the other list's string. Their characters
    // are added here and the offsets set anew; the lengths stay. A run at offset 20 there lands at
    // 8 if 8 characters are here already.
    for (std::size_t i = _commands.size() - (end - first); i < _commands.size(); ++i) {
        DrawCommand& c = _commands[i];
        if (c.kind == DrawKind::Text) {
            const std::string_view text = from.TextOf(c);
            c.textOffset = static_cast<std::uint32_t>(_text.size());
            _text.append(text);
        }
    }
}

} // namespace engine
