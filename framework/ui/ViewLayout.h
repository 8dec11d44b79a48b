#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "framework/ui/Look.h"

// The small set of helpers every view builds its tree with, so that a view's builder reads like its
// picture:
//
//     auto& box = Ui::Dialog(root, {860, 760}, "No connection");
//     Ui::Text(box, Ui::Place::Center({740, 260}, {0, 40}), "Check your connection.", Ui::TextStyle::Body());
//     Ui::TextButton(box, Ui::Place::Bottom({520, 150}, 64), "Retry", Ui::ButtonStyle::Primary, [&] { ... });
//
// Positions and sizes are canvas units of the 1080 x 1920 reference screen, y up.
namespace Assets::Scripts::Ui {

// Where an element sits in its parent: anchors, pivot, offset of the pivot and size.
struct Place {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{};
    engine::Vector2 size{100.0f, 100.0f};

    // Centred in the parent, moved by `offset`.
    static Place Center(engine::Vector2 size, engine::Vector2 offset = {});
    // Centred across, its top edge `fromTop` below the parent's top edge.
    static Place Top(engine::Vector2 size, float fromTop);
    // Centred across, its bottom edge `fromBottom` above the parent's bottom edge.
    static Place Bottom(engine::Vector2 size, float fromBottom);
    // Its top-right corner `inset` inside the parent's top-right corner.
    static Place TopRight(engine::Vector2 size, engine::Vector2 inset = {});
    // The parent's rectangle, shrunk by `inset` on every side.
    static Place Fill(float inset = 0.0f);
    // A band across the parent's full width, `height` high, its top edge `fromTop` below the parent's top.
    static Place Band(float height, float fromTop);

    // The same place moved by (x, y).
    Place Moved(float x, float y) const;
};

// A rounded box with a rim and a drop shadow, drawn from its style; its colour tints it (buttons fade
// it through their tint).
class RoundedPanel : public engine::Graphic {
public:
    const PanelStyle& Style() const { return _style; }
    void SetStyle(const PanelStyle& style) { SetDrawn(_style, style); }
    void Paint(engine::UiPaintContext& context) override;

private:
    PanelStyle _style;
};

// An empty element.
engine::GameObject& Node(engine::GameObject& parent, const std::string& name, const Place& place);

RoundedPanel& Panel(engine::GameObject& parent, const Place& place,
                    const PanelStyle& style = PanelStyle::Dialog());
engine::Label& Text(engine::GameObject& parent, const Place& place, std::string text,
                    const TextStyle& style = TextStyle::Body(),
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::Image& Icon(engine::GameObject& parent, const Place& place, engine::IconShape shape,
                    engine::Color color = Palette::Gold);

// A pressable rounded button with a centred caption; `onClick` runs on every click.
engine::Button& TextButton(engine::GameObject& parent, const Place& place, std::string caption,
                           ButtonStyle style, std::function<void()> onClick);
// A round button with an icon (the cross of a close button, for instance).
engine::Button& IconButton(engine::GameObject& parent, const Place& place, engine::IconShape shape,
                           ButtonStyle style, std::function<void()> onClick);
// The round cross button in the top-right corner of a dialog.
engine::Button& CloseButton(engine::GameObject& dialog, std::function<void()> onClick);

// The dark veil over the whole parent; it takes the touches that would reach what lies behind it.
engine::Image& Overlay(engine::GameObject& parent);

// A dialog panel centred in the parent, with its title along the top.
RoundedPanel& Dialog(engine::GameObject& parent, engine::Vector2 size, std::string title,
                     engine::Vector2 offset = {});
// A full-screen page background with its title band.
RoundedPanel& PageFrame(engine::GameObject& parent, std::string title);

// A column that stacks its children from the top, `spacing` apart, each at its own height.
engine::GameObject& Column(engine::GameObject& parent, const Place& place, float spacing);

// A screen canvas of the game's reference size at `sortingOrder` (it adapts to ultra-wide and tablet
// screens), and the container under it fitted to the safe area.
struct ScreenCanvas {
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* safeArea = nullptr;
};
ScreenCanvas MakeScreenCanvas(const std::string& name, int sortingOrder,
                              engine::GameObject* parent = nullptr);

} // namespace Assets::Scripts::Ui
