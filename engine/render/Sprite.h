#pragma once

#include <array>
#include <string>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/render/DrawList.h"

namespace engine {

// A sprite of the game: no art ships with the code, so each sprite is a named procedural shape that fills
// its rectangle and is tinted by its renderer's colour.
struct Sprite {
    enum class Shape { Rect, RoundedRect, Ellipse, Icon };

    std::string name;
    Shape shape = Shape::Rect;
    float cornerRadius = 0.0f; // RoundedRect: share of the shorter side, up to 0.5
    IconShape icon = IconShape::Star;
    Color tint = Color::White(); // the sprite's own colour, multiplied by the renderer's

    static Sprite Box(std::string name, Color tint = Color::White()) {
        return {std::move(name), Shape::Rect, 0, {}, tint};
    }
    static Sprite RoundedRect(std::string name, float radius, Color tint = Color::White()) {
        return {std::move(name), Shape::RoundedRect, radius, {}, tint};
    }
    static Sprite Ellipse(std::string name, Color tint = Color::White()) {
        return {std::move(name), Shape::Ellipse, 0, {}, tint};
    }
    static Sprite Icon(std::string name, IconShape icon, Color tint = Color::White()) {
        return {std::move(name), Shape::Icon, 0, icon, tint};
    }
    bool operator==(const Sprite&) const = default;
};

// Sprites by name, as the templates refer to them. An unknown name gives a plain box of that name.
class SpriteLibrary {
public:
    static void Register(const Sprite& sprite);
    static Sprite Get(const std::string& name);
    static bool Contains(const std::string& name);
};

// Draws a sprite into the rectangle given by its screen corners (bottom left, top left, top right, bottom
// right). An axis-aligned rectangle keeps rounded corners, ellipses and icons; a turned one is drawn as a
// quad for boxes and rounded boxes, and at its bounds for ellipses and icons.
void PaintSprite(DrawList& list, const Sprite& sprite, const std::array<Vector2, 4>& corners,
                 const Color& color, float radialFill = 1.0f);

} // namespace engine
