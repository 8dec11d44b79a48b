#pragma once

#include <cstdint>

#include "engine/Color.h"
#include "engine/Vector2.h"

// The one look of the game: every view takes its colours, text sizes, panel shapes and button styles from
// here, so that all screens read as one game. Sizes are canvas units of the 1080 x 1920 reference screen.
namespace Assets::Scripts::Ui {

constexpr engine::Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

namespace Palette {
inline constexpr engine::Color Backdrop = Hex(0x1B1E3C);    // behind the board and the menu
inline constexpr engine::Color Panel = Hex(0x2C3163);       // dialogs and pages
inline constexpr engine::Color PanelBorder = Hex(0x6B74C9); // their rim
inline constexpr engine::Color Inset = Hex(0x222652);       // rows and wells inside a panel
inline constexpr engine::Color Shadow = Hex(0x000000, 0.35f);
inline constexpr engine::Color Overlay = Hex(0x05060F, 0.72f); // the dark veil behind popups
inline constexpr engine::Color Text = Hex(0xFFFFFF);
inline constexpr engine::Color TextMuted = Hex(0xC3C8F0);
inline constexpr engine::Color TextDark = Hex(0x241B10);
inline constexpr engine::Color Gold = Hex(0xFFC93C);
inline constexpr engine::Color GoldDeep = Hex(0xC98A12); // the rim and stamp of a coin
inline constexpr engine::Color Star = Hex(0xFFE97A);
inline constexpr engine::Color Primary = Hex(0x1A7D44);   // go on, claim, play
inline constexpr engine::Color Secondary = Hex(0x3D55C4); // other choices
inline constexpr engine::Color Danger = Hex(0xC0392B);    // leave, delete
inline constexpr engine::Color Disabled = Hex(0x5A5E7A);
} // namespace Palette

namespace FontSize {
inline constexpr float Title = 76.0f;
inline constexpr float Heading = 58.0f;
inline constexpr float Button = 54.0f;
inline constexpr float Body = 46.0f;
inline constexpr float Caption = 36.0f;
} // namespace FontSize

// A rounded box with a rim and a drop shadow.
struct PanelStyle {
    engine::Color fill = Palette::Panel;
    engine::Color border = Palette::PanelBorder;
    float borderWidth = 8.0f;
    float cornerRadius = 48.0f;
    engine::Vector2 shadowOffset{0.0f, -14.0f};
    engine::Color shadow = Palette::Shadow;

    bool operator==(const PanelStyle&) const = default;

    static PanelStyle Dialog() { return {}; }
    // A well inside a dialog (lists, amounts).
    static PanelStyle Inset() { return {Palette::Inset, Palette::Inset, 0.0f, 28.0f, {0, 0}, {0, 0, 0, 0}}; }
    // A full-screen page: square, no rim.
    static PanelStyle Page() {
        return {Palette::Backdrop, Palette::Backdrop, 0.0f, 0.0f, {0, 0}, {0, 0, 0, 0}};
    }
};

enum class ButtonStyle { Primary, Secondary, Danger, Gold, Close };

// The fill, rim and text colours of a button style.
struct ButtonColors {
    engine::Color fill;
    engine::Color border;
    engine::Color text;
};
ButtonColors ColorsOf(ButtonStyle style);

// What text looks like: size, colour, weight.
struct TextStyle {
    float size = FontSize::Body;
    engine::Color color = Palette::Text;
    bool bold = false;

    static TextStyle Title() { return {FontSize::Title, Palette::Text, true}; }
    static TextStyle Heading() { return {FontSize::Heading, Palette::Text, true}; }
    static TextStyle Body() { return {FontSize::Body, Palette::Text, false}; }
    static TextStyle Muted() { return {FontSize::Body, Palette::TextMuted, false}; }
    static TextStyle Caption() { return {FontSize::Caption, Palette::TextMuted, false}; }
    static TextStyle Amount() { return {FontSize::Heading, Palette::Gold, true}; }
};

// WCAG contrast ratio between two opaque colours (1 to 21).
double ContrastRatio(engine::Color a, engine::Color b);
// WCAG relative luminance of an opaque colour.
double RelativeLuminance(engine::Color c);

} // namespace Assets::Scripts::Ui
