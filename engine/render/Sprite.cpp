#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::string, Sprite>& Library() {
    static std::unordered_map<std::string, Sprite> sprites;
    return sprites;
}
} // namespace

void SpriteLibrary::Register(const Sprite& sprite) {
    Library()[sprite.name] = sprite;
}

Sprite SpriteLibrary::Get(const std::string& name) {
    auto it = Library().find(name);
    // A miss is not stored, so Contains still answers false for that name afterwards.
    return it != Library().end() ? it->second : Sprite::Box(name);
}

bool SpriteLibrary::Contains(const std::string& name) {
    return Library().contains(name);
}

void PaintSprite(DrawList& list, const Sprite& sprite, const std::array<Vector2, 4>& c, const Color& color,
                 float radialFill) {
    const Color tinted = color * sprite.tint;
    if (tinted.a <= 0.0f) {
        return;
    }
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    const Rect bounds = Rect::MinMax(x0, y0, x1, y1);
    constexpr float eps = 0.01f;
    // The first pair holds for an upright rectangle, the second for one turned by a quarter;
    // either may be off by just under 0.01.
    const bool aligned = (std::abs(c[0].x - c[1].x) < eps && std::abs(c[0].y - c[3].y) < eps) ||
                         (std::abs(c[0].y - c[1].y) < eps && std::abs(c[0].x - c[3].x) < eps);
    switch (sprite.shape) {
    case Sprite::Shape::Rect:
    case Sprite::Shape::RoundedRect:
        if (aligned) {
            // A cornerRadius of 0.7 is cut to 0.5, which on a 40 by 20 box gives a radius of 10.
            const float radius =
                sprite.shape == Sprite::Shape::RoundedRect
                    ? std::clamp(sprite.cornerRadius, 0.0f, 0.5f) * std::min(bounds.width, bounds.height)
                    : 0.0f;
            list.FillRect(bounds, tinted, radius, radialFill);
        } else {
            list.FillQuad({c[0], c[1], c[2], c[3]}, tinted);
        }
        break;
    case Sprite::Shape::Ellipse:
        if (aligned) {
            list.FillEllipse(bounds, tinted, radialFill);
        } else { // a turned ellipse: the circle of the same area
            const Vector2 centre = (c[0] + c[2]) * 0.5f;
            // Sides of 16 and 4 give a radius of 4, whose square equals the product of the half
            // axes 8 and 2.
            const float r = std::sqrt((c[1] - c[0]).Magnitude() * (c[3] - c[0]).Magnitude()) * 0.5f;
            list.FillEllipse({centre.x - r, centre.y - r, 2 * r, 2 * r}, tinted, radialFill);
        }
        break;
    case Sprite::Shape::Icon:
        if (aligned) {
            list.FillIcon(sprite.icon, bounds, tinted);
        } else {
            const Vector2 centre = (c[0] + c[2]) * 0.5f;
            // The size comes from the side lengths, not from the wider bounds, so turning does not
            // make the icon grow.
            const float w = (c[3] - c[0]).Magnitude(), h = (c[1] - c[0]).Magnitude();
            list.FillIcon(sprite.icon, {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, tinted);
        }
        break;
    }
}

} // namespace engine
