#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Camera;

struct WorldPaintContext {
    DrawList& list;
    const Camera& camera;
    Vector2 ToScreen(Vector3 world) const;
    // The four corners of a local rectangle of the transform, on screen.
    std::array<Vector2, 4> Corners(const Transform& t, Vector2 min, Vector2 max) const;
};

// Base of everything drawn in the world, sorted by sorting layer, then order, then depth (farther first).
class Renderer2D : public Component {
public:
    const std::string& SortingLayerName() const { return _sortingLayer; }
    void SetSortingLayerName(std::string name) { _sortingLayer = std::move(name); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    virtual void Paint(WorldPaintContext& context) = 0;

private:
    std::string _sortingLayer = "Default";
    int _sortingOrder = 0;
};

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// A sprite of the given size (world units), centred on its object.
class SpriteRenderer : public Renderer2D {
public:
    std::optional<Sprite> SpriteShape;
    Color Tint = Color::White();
    Vector2 Size{1.0f, 1.0f};
    SpriteMaskInteraction MaskInteraction = SpriteMaskInteraction::None;

    void SetSprite(const Sprite& sprite) { SpriteShape = sprite; }
    Color GetColor() const { return Tint; }
    void SetColor(const Color& c) { Tint = c; }
    void Paint(WorldPaintContext& context) override;
};

// A rectangle (world units, centred on its object) that sprites and texts with VisibleInsideMask show
// through. What is outside every mask is hidden; VisibleOutsideMask is drawn unmasked.
class SpriteMask : public Component {
public:
    Vector2 Size{1.0f, 1.0f};
    // The mask's bounds on screen for the camera.
    struct Rect ScreenBounds(const Camera& camera) const;
};

// A polyline through world points (or local points of its object), with a width and end colours.
class LineRenderer : public Renderer2D {
public:
    std::vector<Vector3> Positions;
    bool UseWorldSpace = true;
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    Color StartColor = Color::White();
    Color EndColor = Color::White();

    int PositionCount() const { return static_cast<int>(Positions.size()); }
    void SetPositionCount(int count) { Positions.resize(count > 0 ? count : 0); }
    void SetPosition(int index, Vector3 p) { Positions.at(index) = p; }
    void Paint(WorldPaintContext& context) override;
};

// Text standing in the world (a number on a block), in a box of the given size in world units.
class TextRenderer : public Renderer2D {
public:
    std::string Text;
    float FontSize = 0.5f; // world units
    bool Bold = true;
    Color TextColor = Color::White();
    Vector2 BoxSize{1.0f, 1.0f};
    TextAnchor Alignment = TextAnchor::MiddleCenter;
    bool RichText = false;
    bool AutoSize = false;
    float AutoSizeMin = 0.1f;
    float OutlineWidth = 0.0f; // world units
    Color OutlineColor = Color::Black();
    SpriteMaskInteraction MaskInteraction = SpriteMaskInteraction::None;

    void Paint(WorldPaintContext& context) override;

private:
    TextLayoutCache _layout;
};

} // namespace engine
