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

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

struct WorldPaintContext {
    WorldPaintContext(DrawList& list, const Camera& camera);

    DrawList& list;
    const Camera& camera;
    // Camera::WorldToScreenPoint, with the camera's place and the screen looked up once for the painting.
    Vector2 ToScreen(Vector3 world) const {
        return {(world.x - _eye.x) * _pixelsPerUnit + _halfScreen.x,
                (world.y - _eye.y) * _pixelsPerUnit + _halfScreen.y};
    }
    // The four corners of a local rectangle of the transform, on screen.
    std::array<Vector2, 4> Corners(const Transform& t, Vector2 min, Vector2 max) const;

    // Runs `paint` once inside each enabled mask's clip, or once unclipped when the element ignores masks.
    // The masks' bounds are worked out once for the whole painting; with a single mask, elements drawn one
    // after another inside it share one clip, which stays open until EndMasking (called by the painter
    // before anything else is drawn) or an element outside the masks.
    template <class Paint>
    void PaintMasked(const Component& element, SpriteMaskInteraction interaction, Paint&& paint);
    // Closes the clip left open for a run of elements inside a mask.
    void EndMasking();

private:
    const std::vector<Rect>& MaskBounds(const Component& element);

    Vector3 _eye;
    Vector2 _halfScreen;
    float _pixelsPerUnit = 1.0f;
    std::vector<Rect> _maskBounds;
    bool _masksFound = false;
    bool _clipOpen = false;
};

// Base of everything drawn in the world, sorted by sorting layer, then order, then depth (farther first).
class Renderer2D : public Component {
public:
    const std::string& SortingLayerName() const { return _sortingLayer; }
    void SetSortingLayerName(std::string name) { _sortingLayer = std::move(name); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    virtual void Paint(WorldPaintContext& context) = 0;
    // Whether Paint draws only inside the masks (through WorldPaintContext::PaintMasked): such elements
    // drawn one after another may share a mask's clip; any other closes it first.
    virtual bool DrawsInsideMasks() const { return false; }

private:
    std::string _sortingLayer = "Default";
    int _sortingOrder = 0;
};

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
    bool DrawsInsideMasks() const override {
        return MaskInteraction == SpriteMaskInteraction::VisibleInsideMask;
    }
};

// A rectangle (world units, centred on its object) that sprites and texts with VisibleInsideMask show
// through. What is outside every mask is hidden; VisibleOutsideMask is drawn unmasked.
class SpriteMask : public Component {
public:
    Vector2 Size{1.0f, 1.0f};
    // The mask's bounds on screen for the camera.
    struct Rect ScreenBounds(const Camera& camera) const;
};

template <class Paint>
void WorldPaintContext::PaintMasked(const Component& element, SpriteMaskInteraction interaction,
                                    Paint&& paint) {
    if (interaction != SpriteMaskInteraction::VisibleInsideMask) {
        EndMasking();
        paint();
        return;
    }
    const std::vector<Rect>& masks = MaskBounds(element);
    if (masks.size() == 1) {
        if (!_clipOpen) {
            list.PushClip(masks.front());
            _clipOpen = true;
        }
        paint();
        return;
    }
    EndMasking();
    for (const Rect& bounds : masks) {
        list.PushClip(bounds);
        paint();
        list.PopClip();
    }
}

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
    bool DrawsInsideMasks() const override {
        return MaskInteraction == SpriteMaskInteraction::VisibleInsideMask;
    }

private:
    TextLayoutCache _layout;
};

} // namespace engine
