#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

namespace engine {

// The simple shapes that stand in for icon art; each fills its rectangle.
enum class IconShape : std::uint8_t {
    Triangle, // pointing up
    Star,
    Heart,
    Plus,
    Cross,
    Check,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Diamond,
    Ring,
    Play,  // triangle pointing right
    Pause, // two bars
    Gear,
    Lock,
};

enum class DrawKind : std::uint8_t {
    Rect,     // filled rectangle, optionally with rounded corners
    Ellipse,  // filled ellipse inside its rectangle
    Icon,     // one of the icon shapes inside its rectangle
    Quad,     // filled convex quadrilateral, corners in order
    Text,     // one run of text in one style
    PushClip, // later commands draw only inside the rectangle (and any outer clip)
    PopClip,
};

// One command of a frame. Positions are screen pixels with the origin at the bottom-left corner and y
// growing upwards, like the rest of the engine's screen space.
struct DrawCommand {
    DrawKind kind = DrawKind::Rect;
    IconShape icon = IconShape::Star;
    bool bold = false;
    Color color;
    Rect rect;           // Rect, Ellipse, Icon, PushClip; for Text the top-left corner and the run's size
    float radius = 0.0f; // Rect: corner radius; Text: font size in pixels
    float fill = 1.0f;   // Rect, Ellipse: share of a clockwise sweep from the top that is drawn
    std::array<Vector2, 4> quad{};
    float outlineWidth = 0.0f; // Text
    Color outlineColor;        // Text
    std::uint32_t textOffset = 0;
    std::uint32_t textLength = 0;
};

// The frame as a flat list of commands, in drawing order (later commands cover earlier ones).
class DrawList {
public:
    void Clear();

    void FillRect(const Rect& rect, const Color& color, float cornerRadius = 0.0f, float radialFill = 1.0f);
    void FillEllipse(const Rect& bounds, const Color& color, float radialFill = 1.0f);
    void FillIcon(IconShape icon, const Rect& bounds, const Color& color);
    void FillQuad(const std::array<Vector2, 4>& corners, const Color& color);
    // A straight segment of the given width, drawn as a quad.
    void Line(Vector2 from, Vector2 to, float width, const Color& color);
    // topLeft is the top-left corner of the run's line box; size is its measured width and line height.
    void Text(Vector2 topLeft, Vector2 size, std::string_view text, float fontSize, bool bold,
              const Color& color, float outlineWidth = 0.0f, const Color& outlineColor = Color::Black());
    void PushClip(const Rect& rect);
    void PopClip();
    // Appends the commands [first, end) of another list.
    void Append(const DrawList& from, std::size_t first, std::size_t end);

    const std::vector<DrawCommand>& Commands() const { return _commands; }
    std::string_view TextOf(const DrawCommand& command) const {
        return std::string_view(_text).substr(command.textOffset, command.textLength);
    }

private:
    std::vector<DrawCommand> _commands;
    std::string _text;
};

} // namespace engine
