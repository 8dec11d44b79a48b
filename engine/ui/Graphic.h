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
    void SetColor(const Color& color) { SetDrawn(_color, color); }
    float GetAlpha() const { return _color.a; }
    void SetAlpha(float alpha) { SetDrawn(_color.a, alpha); }

    // Whether touches can hit this element (and stop at it).
    bool RaycastTarget = true;

    // Fades the tint towards `target` over `duration` seconds (unscaled time when asked, else game time);
    // without `useAlpha` the tint's alpha stays.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    Color Tint() const { return _tint; }

    // Clips this element to a rectangle in its root canvas's local space (canvas units, origin at the
    // canvas's pivot).
    void EnableRectClipping(const Rect& canvasRect) { SetDrawn(_clip, std::optional<Rect>(canvasRect)); }
    void DisableRectClipping() { SetDrawn(_clip, std::optional<Rect>()); }
    const std::optional<Rect>& ClipRect() const { return _clip; }

    RectTransform& GetRectTransform() const { return *_rect; }
    // The colour it draws with: its colour times the tint times the groups' alpha.
    Color DrawColor(float groupAlpha) const;

    // Draws the element; the stage calls it in hierarchy order.
    virtual void Paint(UiPaintContext& context) = 0;
    // The size the element would like (for layout groups and fitters); by default its current size.
    virtual Vector2 PreferredSize() const;

protected:
    // Fades the tint; rests while no fade runs.
    void Update() override;
    // One frame of the tint's fade; false when none runs.
    bool FadeTint();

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

    const std::optional<Sprite>& ImageSprite() const { return _sprite; }
    void SetImageSprite(const std::optional<Sprite>& sprite) { SetDrawn(_sprite, sprite); }
    void SetSprite(const Sprite& sprite) { SetDrawn(_sprite, std::optional<Sprite>(sprite)); }
    Type ImageType() const { return _type; }
    void SetImageType(Type type) { SetDrawn(_type, type); }
    FillMethod Method() const { return _method; }
    void SetMethod(FillMethod method) { SetDrawn(_method, method); }
    // Horizontal: 0 fills from the left, 1 from the right; Vertical: 0 from the bottom, 1 from the top.
    // Radial fills always sweep clockwise from the top.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { SetDrawn(_fillOrigin, origin); }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { SetDrawn(_fillAmount, amount); }

    void Paint(UiPaintContext& context) override;

private:
    std::optional<Sprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _method = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
};

// Text, with optional rich-text tags, alignment in its rectangle, wrapping and shrinking to fit.
class Label : public Graphic {
public:
    Label();

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    // Moves on whenever any label's text changes.
    static std::uint64_t TextChanges();

    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { SetDrawn(_fontSize, size); }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { SetDrawn(_bold, bold); }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { SetDrawn(_alignment, alignment); }
    bool RichText() const { return _richText; }
    void SetRichText(bool rich) { SetDrawn(_richText, rich); }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { SetDrawn(_wrap, wrap); }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { SetDrawn(_lineSpacing, spacing); }
    // Shrinks the text (down to AutoSizeMin) when it does not fit the rectangle; it never grows.
    bool AutoSize() const { return _autoSize; }
    void SetAutoSize(bool autoSize) { SetDrawn(_autoSize, autoSize); }
    float AutoSizeMin() const { return _autoSizeMin; }
    void SetAutoSizeMin(float size) { SetDrawn(_autoSizeMin, size); }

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
    void SetCharacterOffsets(std::vector<Vector2> offsets);
    const std::vector<Vector2>& CharacterOffsets() const { return _characterOffsets; }
    Vector2 PreferredSize() const override;
    void Paint(UiPaintContext& context) override;

private:
    const TextLayoutResult& CachedLayout(const TextLayoutOptions& options) const;

    std::string _text;
    std::vector<Vector2> _characterOffsets;
    float _fontSize = 36.0f;
    bool _bold = false;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _richText = true;
    bool _wrap = true;
    float _lineSpacing = 1.0f;
    bool _autoSize = false;
    float _autoSizeMin = 10.0f;
    // Layout, preferred size and drawing each lay the text out with their own options.
    mutable TextLayoutCache _layouts{3};
};

// Outlines the label on the same object.
class Outline : public Component {
public:
    Color EffectColor() const { return _color; }
    void SetEffectColor(const Color& color);
    Vector2 EffectDistance() const { return _distance; }
    void SetEffectDistance(Vector2 distance);

private:
    Color _color{0, 0, 0, 0.5f};
    Vector2 _distance{1.0f, -1.0f};
};

// Clips everything below it to its rectangle, for drawing and for touches. Padding insets the clip
// (left, bottom, right, top).
class RectMask2D : public Component {
public:
    float PaddingLeft() const { return _left; }
    float PaddingBottom() const { return _bottom; }
    float PaddingRight() const { return _right; }
    float PaddingTop() const { return _top; }
    void SetPaddingLeft(float left);
    void SetPaddingBottom(float bottom);
    void SetPaddingRight(float right);
    void SetPaddingTop(float top);
    // The clipping rectangle in screen pixels.
    Rect ScreenClip() const;

private:
    float _left = 0.0f, _bottom = 0.0f, _right = 0.0f, _top = 0.0f;
};

} // namespace engine
