/*
 * Turns sprites, lines and texts in the world into screen-space entries of a draw list. A
 * WorldPaintContext is built for one camera and carries its scale, position and mask rectangles
 * through the painting, while each Paint maps its own geometry and draws. Sprites and texts go
 * through PaintMasked, which may leave a clip open for the next element, so EndMasking has to run
 * before anything unmasked is drawn. Lines go straight to the list and rely on the caller for
 * that.
 */
#include "engine/world/Renderer2D.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Fonts.h"
#include "engine/world/Camera.h"

namespace engine {

WorldPaintContext::WorldPaintContext(DrawList& list, const Camera& camera)
    : list(list), camera(camera), _eye(camera.GetTransform().Position()),
      _halfScreen(camera.ScreenSize() * 0.5f), _pixelsPerUnit(1.0f / camera.UnitsPerPixel()) {}

std::array<Vector2, 4> WorldPaintContext::Corners(const Transform& t, Vector2 min, Vector2 max) const {
    // The transform's world placement once for the four corners, each worked out as TransformPoint does.
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const Vector3 scale = t.LossyScale();
    auto at = [&](float x, float y) {
        return ToScreen(position + rotation * Vector3::Scale(scale, {x, y, 0}));
    };
    // The order runs around the rectangle from its minimum corner. TextRenderer::Paint relies on
    // entries 0 and 3 being the two ends of the bottom edge.
    return {at(min.x, min.y), at(min.x, max.y), at(max.x, max.y), at(max.x, min.y)};
}

Rect SpriteMask::ScreenBounds(const Camera& camera) const {
    const Transform& t = GetTransform();
    // The bounds start inside out, so the first corner replaces all four. The result is upright: a
    // unit mask turned by 45 degrees clips to a rectangle about 1.41 units wide.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vector2 c :
         {Vector2(-0.5f, -0.5f), Vector2(-0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(0.5f, -0.5f)}) {
        const Vector3 s = camera.WorldToScreenPoint(t.TransformPoint({c.x * Size.x, c.y * Size.y, 0}));
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

const std::vector<Rect>& WorldPaintContext::MaskBounds(const Component& element) {
    // A flag rather than a test for an empty list, so that a scene without masks is not searched
    // again for each element.
    if (!_masksFound) {
        for (SpriteMask* mask : element.GetRuntime().FindObjectsOfType<SpriteMask>()) {
            if (mask->Enabled()) {
                _maskBounds.push_back(mask->ScreenBounds(camera));
            }
        }
        _masksFound = true;
    }
    return _maskBounds;
}

void WorldPaintContext::EndMasking() {
    if (_clipOpen) {
        list.PopClip();
        _clipOpen = false;
    }
}

void SpriteRenderer::Paint(WorldPaintContext& context) {
    if (Tint.a <= 0.0f) {
        return;
    }
    const Sprite sprite = SpriteShape ? *SpriteShape : Sprite::Box("");
    const auto corners = context.Corners(GetTransform(), Size * -0.5f, Size * 0.5f);
    context.PaintMasked(*this, MaskInteraction, [&] { PaintSprite(context.list, sprite, corners, Tint); });
}

void LineRenderer::Paint(WorldPaintContext& context) {
    const std::size_t n = Positions.size();
    if (n < 2) {
        return;
    }
    const float ppu = 1.0f / context.camera.UnitsPerPixel();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Each segment takes the width and colour at its middle: three points make two segments,
        // with t at 0.25 and 0.75.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n - 1);
        Vector3 a = Positions[i], b = Positions[i + 1];
        if (!UseWorldSpace) {
            a = GetTransform().TransformPoint(a);
            b = GetTransform().TransformPoint(b);
        }
        const float width = (StartWidth + (EndWidth - StartWidth) * t) * ppu;
        context.list.Line(context.ToScreen(a), context.ToScreen(b), width,
                          Color::Lerp(StartColor, EndColor, t));
    }
}

void TextRenderer::Paint(WorldPaintContext& context) {
    // Text with a transparent fill is still drawn when it has an outline.
    if (Text.empty() || (TextColor.a <= 0.0f && OutlineWidth <= 0.0f)) {
        return;
    }
    const auto corners = context.Corners(GetTransform(), BoxSize * -0.5f, BoxSize * 0.5f);
    const float x0 = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const float y1 = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    // The bottom edge's length on screen includes the object's scale: a box 2 units wide that
    // covers 300 pixels gives 150.
    const float ppu = BoxSize.x > 0.0f ? (corners[3] - corners[0]).Magnitude() / BoxSize.x : 0.0f;
    if (ppu <= 0.0f) {
        return;
    }
    TextLayoutOptions o;
    o.boxWidth = BoxSize.x;
    o.boxHeight = BoxSize.y;
    o.alignment = Alignment;
    o.wrap = false;
    o.autoSize = AutoSize;
    // FontSize 0.5 with AutoSizeMin 0.1 allows shrinking to 0.2 of the size; the cap at 1 keeps a
    // larger minimum from enlarging the text.
    o.minScale = FontSize > 0.0f ? std::min(1.0f, AutoSizeMin / FontSize) : 1.0f;
    o.pixelsPerUnit = ppu;
    const TextLayoutResult& layout = _layout.Get(Text, RichText, FontSize, Bold, o, CurrentFontMetrics());
    context.PaintMasked(*this, MaskInteraction, [&] {
        for (const TextRun& run : layout.runs) {
            // A run's top is subtracted because it is measured down from the box's top, while
            // screen y grows upwards.
            context.list.Text({x0 + run.x * ppu, y1 - run.top * ppu}, {run.width * ppu, run.height * ppu},
                              run.text, run.size * ppu, run.bold, run.color.value_or(TextColor),
                              OutlineWidth * ppu, OutlineColor);
        }
    });
}

} // namespace engine
