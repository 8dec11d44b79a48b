/*
 * Builds views out of game objects. A Place holds the anchors, pivot, position and size of an
 * element; Node turns it into an object with a RectTransform, and the builders for panels, texts,
 * icons, buttons and columns add their components on top of that. Larger pieces are put together
 * from smaller ones: a text button is a panel with a label inside, a page is a panel holding a
 * title band. The returned references let the caller adjust or fill the element afterwards.
 * RoundedPanel is the graphic behind panels and buttons and paints itself from its style each time
 * it is asked to.
 */
#include "framework/ui/ViewLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/components/UltraWideScreenScaler.h"

namespace Assets::Scripts::Ui {

namespace {
// The close button's size and inset from the dialog's top-right corner, and the width of the corner it
// takes from a title band.
constexpr float kCloseButtonSize = 110.0f;
constexpr float kCloseButtonInset = 20.0f;
constexpr float kCloseButtonRoom = kCloseButtonSize + kCloseButtonInset + 10.0f;
} // namespace

using engine::GameObject;
using engine::Vector2;

Place Place::Center(Vector2 size, Vector2 offset) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size};
}

// Anchor and pivot both lie on the top edge and y points up, hence the minus sign: a fromTop of 40
// becomes a y position of -40.
Place Place::Top(Vector2 size, float fromTop) {
    return {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -fromTop}, size};
}

Place Place::Bottom(Vector2 size, float fromBottom) {
    return {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, fromBottom}, size};
}

// A positive inset moves the corner left and down into the parent; a negative one pushes it out
// past the parent's corner.
Place Place::TopRight(Vector2 size, Vector2 inset) {
    return {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-inset.x, -inset.y}, size};
}

// With the anchors on opposite corners the size is a difference from the parent's, not a length:
// an inset of 16 gives -32 on both axes.
Place Place::Fill(float inset) {
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {-2.0f * inset, -2.0f * inset}};
}

// The width of 0 means exactly as wide as the parent; a negative x size narrows the band evenly
// from both ends, which Dialog relies on.
Place Place::Band(float height, float fromTop) {
    return {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -fromTop}, {0.0f, height}};
}

Place Place::Moved(float x, float y) const {
    Place p = *this;
    p.position = {position.x + x, position.y + y};
    return p;
}

// Paints from back to front: shadow, then the whole box in the border colour, then a smaller box
// in the fill colour. The rim is simply what the last box leaves uncovered, so the order matters.
void RoundedPanel::Paint(engine::UiPaintContext& context) {
    const engine::Color tint = DrawColor(context.alpha);
    if (tint.a <= 0.0f) {
        return;
    }
    const engine::Rect local = GetRectTransform().GetRect();
    // Besides having nothing to draw, an empty rectangle would make the scale below divide by
    // zero.
    if (local.width <= 0.0f || local.height <= 0.0f) {
        return;
    }
    const auto corners = context.ScreenCorners(GetRectTransform(), local);
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // Takes the upright box around the four corners, so a turned panel is painted as its bounding
    // box.
    for (const Vector2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // Canvas units to pixels, so the rim and the corners scale with the panel (its scale-in too).
    const float scale = (maxX - minX) / local.width;
    const engine::Rect outer{minX, minY, maxX - minX, maxY - minY};
    // Half the shorter side is the largest radius that fits; beyond it the corners would overlap.
    const float radius = std::min(_style.cornerRadius * scale, std::min(outer.width, outer.height) * 0.5f);
    if (_style.shadow.a > 0.0f) {
        engine::Rect shadow = outer;
        shadow.x += _style.shadowOffset.x * scale;
        shadow.y += _style.shadowOffset.y * scale;
        context.list.FillRect(shadow, _style.shadow * tint, radius);
    }
    const float rim = _style.borderWidth * scale;
    // Without a rim one fill is enough, and the style's border colour goes unused.
    if (rim <= 0.0f) {
        context.list.FillRect(outer, _style.fill * tint, radius);
        return;
    }
    context.list.FillRect(outer, _style.border * tint, radius);
    const engine::Rect inner{outer.x + rim, outer.y + rim, outer.width - 2.0f * rim,
                             outer.height - 2.0f * rim};
    if (inner.width > 0.0f && inner.height > 0.0f) {
        // The inner radius shrinks by the rim so that the rim stays equally thick round the
        // corners: at scale 1, a 110 box with radius 55 and a rim of 6 gets an inner box of 98
        // with radius 49. A rim thicker than the radius leaves square inner corners.
        context.list.FillRect(inner, _style.fill * tint, std::max(0.0f, radius - rim));
    }
}

GameObject& Node(GameObject& parent, const std::string& name, const Place& place) {
    GameObject& o = GameObject::Create(name, &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetAnchors(place.anchorMin, place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
    return o;
}

RoundedPanel& Panel(GameObject& parent, const Place& place, const PanelStyle& style) {
    auto& panel = Node(parent, "Panel", place).AddComponent<RoundedPanel>();
    panel.SetStyle(style);
    return panel;
}

engine::Label& Text(GameObject& parent, const Place& place, std::string text, const TextStyle& style,
                    engine::TextAnchor alignment) {
    auto& label = Node(parent, "Text", place).AddComponent<engine::Label>();
    label.SetText(std::move(text));
    label.SetFontSize(style.size);
    label.SetBold(style.bold);
    label.SetColor(style.color);
    label.SetAlignment(alignment);
    label.SetAutoSize(true);
    // Long text may shrink to half its styled size, so 40 goes down to 20 at the least.
    label.SetAutoSizeMin(style.size * 0.5f);
    return label;
}

engine::Image& Icon(GameObject& parent, const Place& place, engine::IconShape shape, engine::Color color) {
    auto& image = Node(parent, "Icon", place).AddComponent<engine::Image>();
    image.SetSprite(engine::Sprite::Icon("icon", shape));
    image.SetColor(color);
    // Icons let touches through, so one lying on a button does not take the press from it.
    image.RaycastTarget = false;
    return image;
}

// Draws the coin as three layers: a dark disc on the root itself, a lighter disc inset on it, and
// a ring in the middle. The root may come without a RectTransform and then gets one of 64 x 64; an
// existing one keeps its size.
engine::Image& GoldCoin(GameObject& root) {
    if (root.GetComponent<engine::RectTransform>() == nullptr) {
        root.AddComponent<engine::RectTransform>().SetSizeDelta({64.0f, 64.0f});
    }
    auto& rim = root.AddComponent<engine::Image>();
    rim.SetSprite(engine::Sprite::Ellipse("coin"));
    rim.SetColor(Palette::GoldDeep);
    rim.RaycastTarget = false;
    // Insets in shares of the coin's size, so small and large coins look alike.
    const engine::Rect rect = root.GetComponent<engine::RectTransform>()->GetRect();
    // The size is read once, here, so the root needs its final size before the call; the insets do
    // not follow a later resize. A side of 100 gives insets of 9 and 26, hence a face of 82 and a
    // ring of 48. The clamp stops a negative size from turning the insets outwards.
    const float side = std::max(std::min(rect.width, rect.height), 0.0f);
    auto& face = Node(root, "Face", Place::Fill(side * 0.09f)).AddComponent<engine::Image>();
    face.SetSprite(engine::Sprite::Ellipse("coin"));
    face.SetColor(Palette::Gold);
    face.RaycastTarget = false;
    Icon(root, Place::Fill(side * 0.26f), engine::IconShape::Ring, Palette::GoldDeep);
    return rim;
}

engine::Image& GoldIcon(GameObject& parent, const Place& place) {
    return GoldCoin(Node(parent, "Gold", place));
}

namespace {
// Shared base of the text and icon buttons. It hands the panel back through `body` so that the
// caller can put a caption or icon inside. The panel is the button's target graphic, so state
// colours go to it and not to that content.
engine::Button& ButtonBody(GameObject& parent, const Place& place, ButtonStyle style, float radius,
                           std::function<void()> onClick, RoundedPanel*& body) {
    const ButtonColors colors = ColorsOf(style);
    body = &Panel(parent, place, {colors.fill, colors.border, 6.0f, radius, {0.0f, -10.0f}, Palette::Shadow});
    body->GetGameObject().SetName("Button");
    auto& button = body->GetGameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(body);
    button.Colors.DisabledColor = {0.6f, 0.6f, 0.6f, 1.0f};
    // An empty callback is not registered, so a button can be built without an action.
    if (onClick) {
        button.OnClick.Add(std::move(onClick));
    }
    return button;
}
} // namespace

engine::Button& TextButton(GameObject& parent, const Place& place, std::string caption, ButtonStyle style,
                           std::function<void()> onClick) {
    RoundedPanel* body = nullptr;
    engine::Button& button = ButtonBody(parent, place, style, 40.0f, std::move(onClick), body);
    Text(body->GetGameObject(), Place::Fill(16.0f), std::move(caption),
         {FontSize::Button, ColorsOf(style).text, true});
    return button;
}

engine::Button& IconButton(GameObject& parent, const Place& place, engine::IconShape shape, ButtonStyle style,
                           std::function<void()> onClick) {
    RoundedPanel* body = nullptr;
    // Radius and icon inset come from the size in the place, not from the resolved rectangle, so
    // the place needs a real width and height; a stretched one such as Fill holds zero or negative
    // values there. A 110 button gets radius 55 and an icon inset of 30.8, leaving 48.4 for the
    // icon.
    const float radius = std::min(place.size.x, place.size.y) * 0.5f;
    engine::Button& button = ButtonBody(parent, place, style, radius, std::move(onClick), body);
    Icon(body->GetGameObject(), Place::Fill(std::min(place.size.x, place.size.y) * 0.28f), shape,
         ColorsOf(style).text);
    return button;
}

engine::Button& CloseButton(GameObject& dialog, std::function<void()> onClick) {
    return IconButton(
        dialog,
        Place::TopRight({kCloseButtonSize, kCloseButtonSize}, {-kCloseButtonInset, -kCloseButtonInset}),
        engine::IconShape::Cross, ButtonStyle::Close, std::move(onClick));
}

engine::Image& Overlay(GameObject& parent) {
    auto& image = Node(parent, "Dark", Place::Fill()).AddComponent<engine::Image>();
    image.SetColor(Palette::Overlay);
    image.RaycastTarget = true;
    return image;
}

RoundedPanel& Dialog(GameObject& parent, Vector2 size, std::string title, Vector2 offset) {
    RoundedPanel& box = Panel(parent, Place::Center(size, offset));
    box.GetGameObject().SetName("Dialog");
    if (!title.empty()) {
        // The band keeps clear of the close button's corner on both sides, so the title stays centred; a
        // long title shrinks to fit rather than run under the button.
        Place band = Place::Band(130.0f, 40.0f);
        // The room is 110 + 20 + 10 = 140 at each end, so a dialog 860 wide leaves 580 for its
        // title.
        band.size.x = -2.0f * kCloseButtonRoom;
        engine::Label& label = Text(box.GetGameObject(), band, std::move(title), TextStyle::Title());
        label.SetAutoSize(true);
        // Replaces the limit of half the font size that Text has just set.
        label.SetAutoSizeMin(FontSize::Caption);
    }
    return box;
}

RoundedPanel& PageFrame(GameObject& parent, std::string title) {
    RoundedPanel& page = Panel(parent, Place::Fill(), PanelStyle::Page());
    page.GetGameObject().SetName("Page");
    // With no rim and no corner radius the band is painted as a plain rectangle over its shadow.
    // Its 200 units less 20 at each edge leave the title 160 high.
    RoundedPanel& band =
        Panel(page.GetGameObject(), Place::Band(200.0f, 0.0f),
              {Palette::Panel, Palette::PanelBorder, 0.0f, 0.0f, {0.0f, -10.0f}, Palette::Shadow});
    Text(band.GetGameObject(), Place::Fill(20.0f), std::move(title), TextStyle::Title());
    return page;
}

GameObject& Column(GameObject& parent, const Place& place, float spacing) {
    GameObject& column = Node(parent, "Column", place);
    auto& group = column.AddComponent<engine::VerticalLayoutGroup>();
    group.Spacing = spacing;
    group.ChildAlignment = engine::TextAnchor::UpperCenter;
    // With control and expansion off, the group only positions its children; each has to bring its
    // own width and height.
    group.ChildControlWidth = false;
    group.ChildControlHeight = false;
    group.ChildForceExpandWidth = false;
    group.ChildForceExpandHeight = false;
    return column;
}

// Sets up the root with its canvas and scalers, then a stretched child for the safe area; views
// belong under that child. The result holds plain pointers to components that live on these
// objects, so it must not be used after they are destroyed.
ScreenCanvas MakeScreenCanvas(const std::string& name, int sortingOrder, GameObject* parent) {
    GameObject& root = GameObject::Create(name, parent);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.ReferenceResolution = {1080.0f, 1920.0f};
    scaler.MatchWidthOrHeight = 0.5f;
    auto& wide = root.AddComponent<UltraWideScreenScaler>();
    // The scaler component swaps the reference resolution in its Start, so its target and the
    // taller size have to be filled in before the first frame.
    wide._canvasScaler = &scaler;
    wide._ultraWideReferenceResolution = {1080.0f, 2340.0f};
    GameObject& area = Node(root, "SafeArea", Place::Fill());
    area.AddComponent<engine::SafeArea>();
    return {&canvas, area.GetComponent<engine::RectTransform>()};
}

} // namespace Assets::Scripts::Ui
