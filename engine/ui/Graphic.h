#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class RectTransform;

// What an element needs to draw itself: the list, its canvas and how the canvas reaches the screen, and
// the alpha of the canvas groups above it.
struct UiPaintContext {
    DrawList& list;
    const Canvas& canvas;
    Canvas::Projection projection;
    float alpha = 1.0f;

    std::array<Vector2, 4> ScreenCorners(const RectTransform& rect, const Rect& local) const;
};

// Base of the visible interface elements: a colour, whether it takes touches, an optional clipping
// rectangle, and the tint of button colour fades.
class Graphic : public Component {
public:
    Graphic();

    Color GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float GetAlpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    // Whether touches can hit this element (and stop at it).
    bool RaycastTarget = true;

    // Fades the tint towards `target` over `duration` seconds (unscaled time when asked, else game time);
    // without `useAlpha` the tint's alpha stays.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    Color Tint() const { return _tint; }

    // Clips this element to a rectangle in its root canvas's local space (canvas units, origin at the
    // canvas's pivot).
    void EnableRectClipping(const Rect& canvasRect) { _clip = canvasRect; }
    void DisableRectClipping() { _clip.reset(); }
    const std::optional<Rect>& ClipRect() const { return _clip; }

    RectTransform& GetRectTransform() const { return *_rect; }
    // The colour it draws with: its colour times the tint times the groups' alpha.
    Color DrawColor(float groupAlpha) const;

    // Draws the element; the stage calls it in hierarchy order.
    virtual void Paint(UiPaintContext& context) = 0;
    // The size the element would like (for layout groups and fitters); by default its current size.
    virtual Vector2 PreferredSize() const;

protected:
    void Update() override;

private:
    RectTransform* _rect;
    Color _color = Color::White();
    Color _tint = Color::White();
    Color _tintFrom = Color::White();
    Color _tintTo = Color::White();
    float _tintElapsed = 0.0f;
    float _tintDuration = 0.0f;
    bool _tintUnscaled = true;
    std::optional<Rect> _clip;
};

// A sprite (or a plain box without one), optionally filled only in part.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::optional<Sprite> ImageSprite;
    Type ImageType = Type::Simple;
    FillMethod Method = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right; Vertical: 0 from the bottom, 1 from the top.
    // Radial fills always sweep clockwise from the top.
    int FillOrigin = 0;
    float FillAmount = 1.0f;

    void SetSprite(const Sprite& sprite) { ImageSprite = sprite; }
    void Paint(UiPaintContext& context) override;
};

// Text, with optional rich-text tags, alignment in its rectangle, wrapping and shrinking to fit.
class Label : public Graphic {
public:
    Label();

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    // Moves on whenever any label's text changes.
    static std::uint64_t TextChanges();

    float FontSize = 36.0f;
    bool Bold = false;
    TextAnchor Alignment = TextAnchor::MiddleCenter;
    bool RichText = true;
    bool Wrap = true;
    float LineSpacing = 1.0f;
    // Shrinks the text (down to AutoSizeMin) when it does not fit the rectangle; it never grows.
    bool AutoSize = false;
    float AutoSizeMin = 10.0f;

    // The laid-out text in the current rectangle, in canvas units.
    TextLayoutResult Layout() const;

    // One character of the laid-out text, in the label's local space (canvas units, pivot at the origin).
    struct Character {
        std::string text; // its UTF-8 bytes
        float minX = 0.0f, maxX = 0.0f;
        float baseline = 0.0f; // y of the bottom of its line box
        bool visible = true;   // false for spaces
    };
    std::vector<Character> Characters() const;
    // Moves each character by its offset (canvas units) when drawn, for effects that bend or wave the
    // text; characters stay upright. An empty list, or one of another length, draws the text plainly.
    void SetCharacterOffsets(std::vector<Vector2> offsets) { _characterOffsets = std::move(offsets); }
    const std::vector<Vector2>& CharacterOffsets() const { return _characterOffsets; }
    Vector2 PreferredSize() const override;
    void Paint(UiPaintContext& context) override;

private:
    const TextLayoutResult& CachedLayout(const TextLayoutOptions& options) const;

    std::string _text;
    std::vector<Vector2> _characterOffsets;
    // Layout, preferred size and drawing each lay the text out with their own options.
    mutable TextLayoutCache _layouts{3};
};

// Outlines the label on the same object.
class Outline : public Component {
public:
    Color EffectColor{0, 0, 0, 0.5f};
    Vector2 EffectDistance{1.0f, -1.0f};
};

// Clips everything below it to its rectangle, for drawing and for touches. Padding insets the clip
// (left, bottom, right, top).
class RectMask2D : public Component {
public:
    float PaddingLeft = 0.0f, PaddingBottom = 0.0f, PaddingRight = 0.0f, PaddingTop = 0.0f;
    // The clipping rectangle in screen pixels.
    Rect ScreenClip() const;
};

} // namespace engine
