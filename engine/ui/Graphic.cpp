/*
 * Turns interface elements into draw-list entries and runs their tint fades. Paint derives the
 * geometry each time from the element's rectangle, its transform and the canvas projection: an
 * image becomes one sprite over four screen corners, a label becomes text runs, or single
 * characters when matching offsets are set. A label's layout, preferred size and drawing share one
 * layout cache, so a reference taken from it must be used before the next layout request.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Corners run bottom left, top left, top right, bottom right. Label::Paint counts on this order:
// corner 0 to 3 is the width edge, 0 to 1 the height edge.
std::array<Vector2, 4> UiPaintContext::ScreenCorners(const RectTransform& rect, const Rect& local) const {
    const Transform& t = rect.GetTransform();
    auto at = [&](float x, float y) { return projection.ToScreen(t.TransformPoint({x, y, 0})); };
    return {at(local.xMin(), local.yMin()), at(local.xMin(), local.yMax()), at(local.xMax(), local.yMax()),
            at(local.xMax(), local.yMin())};
}

Graphic::Graphic() {
    // The rectangle is added here if the object has none, so GetRectTransform can dereference the
    // stored pointer without a check.
    _rect = GetComponent<RectTransform>();
    if (!_rect) {
        _rect = &GetGameObject().AddComponent<RectTransform>();
    }
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    const Color to = useAlpha ? target : target.WithAlpha(_tint.a);
    MarkPaintChanged();
    if (duration <= 0.0f) {
        _tint = to;
        _tintDuration = 0.0f;
        return;
    }
    // Starting from the tint as it stands lets a fade that interrupts another carry on without a
    // jump.
    _tintFrom = _tint;
    _tintTo = to;
    _tintElapsed = 0.0f;
    _tintDuration = duration;
    _tintUnscaled = ignoreTimeScale;
    // Update rests once no fade runs, so the new fade would not advance without this.
    WakeUpdate();
}

void Graphic::Update() {
    if (!FadeTint()) {
        RestUpdate(); // until the next fade
    }
}

// The frame that reaches the target still returns true; the next call finds a zero duration and
// lets Update rest. With duration 0.2 and 0.25 elapsed, t is capped at 1, so the tint stops on the
// target.
bool Graphic::FadeTint() {
    if (_tintDuration <= 0.0f) {
        return false;
    }
    _tintElapsed += _tintUnscaled ? GetTime().UnscaledDeltaTime() : GetTime().DeltaTime();
    const float t = std::min(1.0f, _tintElapsed / _tintDuration);
    _tint = Color::Lerp(_tintFrom, _tintTo, t);
    MarkPaintChanged();
    if (t >= 1.0f) {
        _tintDuration = 0.0f;
    }
    return true;
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = _color * _tint;
    c.a *= groupAlpha;
    return c;
}

Vector2 Graphic::PreferredSize() const {
    return _rect->Size();
}

void Image::Paint(UiPaintContext& context) {
    const Color color = DrawColor(context.alpha);
    if (color.a <= 0.0f) {
        return;
    }
    Rect local = GetRectTransform().GetRect();
    float radial = 1.0f;
    if (_type == Type::Filled) {
        const float amount = std::clamp(_fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) {
            return;
        }
        switch (_method) {
        case FillMethod::Horizontal:
            if (_fillOrigin == 1) {
                // Moves the left edge while the width is still whole, so the right edge stays put:
                // with width 200 and amount 0.25, x moves by 150 and the width then becomes 50.
                local.x += local.width * (1.0f - amount);
            }
            local.width *= amount;
            break;
        case FillMethod::Vertical:
            if (_fillOrigin == 1) {
                local.y += local.height * (1.0f - amount);
            }
            local.height *= amount;
            break;
        case FillMethod::Radial360:
            radial = amount;
            break;
        }
    }
    const Sprite sprite = _sprite ? *_sprite : Sprite::Box("");
    PaintSprite(context.list, sprite, context.ScreenCorners(GetRectTransform(), local), color, radial);
}

Label::Label() {
    RaycastTarget = false;
}

namespace {
TextLayoutOptions OptionsFor(const Label& label, const Rect& box) {
    TextLayoutOptions o;
    o.boxWidth = box.width;
    o.boxHeight = box.height;
    o.alignment = label.Alignment();
    o.wrap = label.Wrap();
    o.lineSpacing = label.LineSpacing();
    o.autoSize = label.AutoSize();
    // The lower limit becomes a share of the font size: 10 at size 36 gives about 0.28. The cap at
    // 1 keeps a larger minimum from enlarging the text, and a zero size skips the division.
    o.minScale = label.FontSize() > 0.0f ? std::min(1.0f, label.AutoSizeMin() / label.FontSize()) : 1.0f;
    return o;
}
} // namespace

namespace {
std::uint64_t g_textChanges = 1;
} // namespace

void Label::SetText(std::string text) {
    if (text != _text) {
        _text = std::move(text);
        ++g_textChanges;
        MarkPaintChanged();
    }
}

void Label::SetCharacterOffsets(std::vector<Vector2> offsets) {
    if (offsets != _characterOffsets) {
        _characterOffsets = std::move(offsets);
        MarkPaintChanged();
    }
}

std::uint64_t Label::TextChanges() {
    return g_textChanges;
}

const TextLayoutResult& Label::CachedLayout(const TextLayoutOptions& options) const {
    return _layouts.Get(_text, _richText, _fontSize, _bold, options, CurrentFontMetrics());
}

TextLayoutResult Label::Layout() const {
    return CachedLayout(OptionsFor(*this, GetRectTransform().GetRect()));
}

std::vector<Label::Character> Label::Characters() const {
    std::vector<Character> out;
    const Rect box = GetRectTransform().GetRect();
    IFontMetrics& metrics = CurrentFontMetrics();
    for (const TextRun& run : Layout().runs) {
        std::size_t i = 0;
        float x = run.x;
        while (i < run.text.size()) {
            std::size_t j = i + 1;
            while (j < run.text.size() && (static_cast<unsigned char>(run.text[j]) & 0xC0) == 0x80) {
                ++j;
            }
            // Measures from the start of the run, not the character alone, so each character
            // begins exactly where the one before it ended.
            const float next =
                run.x + metrics.MeasureWidth(std::string_view(run.text).substr(0, j), run.size, run.bold);
            Character c;
            c.text = run.text.substr(i, j - i);
            c.minX = box.xMin() + x;
            c.maxX = box.xMin() + next;
            // run.top counts down from the top edge while local y grows upwards: with yMax 50, top
            // 10 and height 20 the baseline is 20.
            c.baseline = box.yMax() - (run.top + run.height);
            c.visible = c.text != " ";
            out.push_back(std::move(c));
            x = next;
            i = j;
        }
    }
    return out;
}

Vector2 Label::PreferredSize() const {
    TextLayoutOptions o = OptionsFor(*this, GetRectTransform().GetRect());
    // The answer is for unshrunk text. When wrapping, the box's current width still decides the
    // line breaks and so the height.
    o.autoSize = false;
    if (!_wrap) {
        o.boxWidth = 1e9f;
    }
    const TextLayoutResult& r = CachedLayout(o);
    return {r.width, r.height};
}

void Label::Paint(UiPaintContext& context) {
    const Color color = DrawColor(context.alpha);
    const Outline* outline = GetComponent<Outline>();
    // The outline's alpha comes from its own colour, the groups and the tint, not from the label's
    // colour, so a label with a transparent colour may still have an outline to draw.
    if (_text.empty() || (color.a <= 0.0f && !outline)) {
        return;
    }
    const RectTransform& rect = GetRectTransform();
    const Rect box = rect.GetRect();
    const auto corners = context.ScreenCorners(rect, box);
    // Text is drawn upright: a turned label is drawn at its bounds.
    const float x0 = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const float y1 = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    // Edge lengths, unlike the bounds, do not change when the label turns: 200 units spanning 400
    // pixels give 2 at any angle. The height stands in when the width is zero.
    const float pixelsPerUnit = box.width > 0.0f    ? (corners[3] - corners[0]).Magnitude() / box.width
                                : box.height > 0.0f ? (corners[1] - corners[0]).Magnitude() / box.height
                                                    : 1.0f;
    if (pixelsPerUnit <= 0.0f) {
        return;
    }
    // The characters first: they lay the text out with other options, which may take a cache slot.
    const std::vector<Character> characters =
        _characterOffsets.empty() ? std::vector<Character>{} : Characters();
    TextLayoutOptions o = OptionsFor(*this, box);
    o.pixelsPerUnit = pixelsPerUnit;
    const TextLayoutResult& layout = CachedLayout(o);
    float outlineWidth = 0.0f;
    Color outlineColor;
    if (outline && outline->Enabled()) {
        const Vector2 distance = outline->EffectDistance();
        // The outline has one width for all sides, so the larger offset counts: (1, -1) at 2
        // pixels per unit gives 2 pixels.
        outlineWidth = std::max(std::abs(distance.x), std::abs(distance.y)) * pixelsPerUnit;
        outlineColor = outline->EffectColor();
        outlineColor.a *= context.alpha * Tint().a;
    }
    // Offsets made for an earlier text may no longer match in number; the runs are then drawn
    // whole.
    const bool perCharacter = !characters.empty() && characters.size() == _characterOffsets.size();
    std::size_t index = 0;
    for (const TextRun& run : layout.runs) {
        // A run's own colour replaces the label's, alpha included, while the tint applies to both.
        Color c = run.color ? *run.color * Tint() : GetColor() * Tint();
        c.a *= context.alpha;
        if (!perCharacter) {
            context.list.Text({x0 + run.x * pixelsPerUnit, y1 - run.top * pixelsPerUnit},
                              {run.width * pixelsPerUnit, run.height * pixelsPerUnit}, run.text,
                              run.size * pixelsPerUnit, run.bold, c, outlineWidth, outlineColor);
            continue;
        }
        // Each character on its own, moved by its offset.
        for (std::size_t i = 0; i < run.text.size() && index < characters.size(); ++index) {
            const Character& ch = characters[index];
            const Vector2 offset = _characterOffsets[index] * pixelsPerUnit;
            const float left = x0 + (ch.minX - box.xMin()) * pixelsPerUnit + offset.x;
            context.list.Text({left, y1 - run.top * pixelsPerUnit + offset.y},
                              {(ch.maxX - ch.minX) * pixelsPerUnit, run.height * pixelsPerUnit}, ch.text,
                              run.size * pixelsPerUnit, run.bold, c, outlineWidth, outlineColor);
            i += ch.text.size();
        }
    }
}

void Outline::SetEffectColor(const Color& color) {
    SetDrawn(_color, color);
}

void Outline::SetEffectDistance(Vector2 distance) {
    SetDrawn(_distance, distance);
}

void RectMask2D::SetPaddingLeft(float left) {
    SetDrawn(_left, left);
}

void RectMask2D::SetPaddingBottom(float bottom) {
    SetDrawn(_bottom, bottom);
}

void RectMask2D::SetPaddingRight(float right) {
    SetDrawn(_right, right);
}

void RectMask2D::SetPaddingTop(float top) {
    SetDrawn(_top, top);
}

Rect RectMask2D::ScreenClip() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) {
        return {};
    }
    Rect local = rect->GetRect();
    local = Rect::MinMax(local.xMin() + _left, local.yMin() + _bottom, local.xMax() - _right,
                         local.yMax() - _top);
    const Canvas* canvas = rect->GetCanvas();
    const Transform& t = GetTransform();
    // The bounds start inside out so that the first corner sets them. The result is upright even
    // for a turned mask: a square of 100 pixels turned by 45 degrees clips to about 141 by 141.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vector2 p : {local.min(), Vector2(local.xMin(), local.yMax()), local.max(),
                      Vector2(local.xMax(), local.yMin())}) {
        const Vector3 w = t.TransformPoint({p.x, p.y, 0});
        const Vector2 s = canvas ? canvas->WorldToScreen(w) : Vector2(w.x, w.y);
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

} // namespace engine
