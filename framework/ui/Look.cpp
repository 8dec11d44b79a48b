/*
 * Maps button styles to their colours and computes WCAG contrast, with ContrastRatio building on
 * RelativeLuminance.
 */
#include "framework/ui/Look.h"

#include <cmath>

namespace Assets::Scripts::Ui {

ButtonColors ColorsOf(ButtonStyle style) {
    switch (style) {
    case ButtonStyle::Primary:
        return {Palette::Primary, Hex(0x46C97A), Palette::Text};
    case ButtonStyle::Secondary:
        return {Palette::Secondary, Hex(0x7489F0), Palette::Text};
    case ButtonStyle::Danger:
        return {Palette::Danger, Hex(0xE8735F), Palette::Text};
    case ButtonStyle::Gold:
        return {Palette::Gold, Hex(0xFFE39A), Palette::TextDark};
    case ButtonStyle::Close:
        return {Palette::Inset, Palette::PanelBorder, Palette::Text};
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return {Palette::Primary, Palette::Primary, Palette::Text};
}

double RelativeLuminance(engine::Color c) {
    // Undoes the sRGB curve per channel: 0.5 becomes about 0.214. Alpha is ignored.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double ContrastRatio(engine::Color a, engine::Color b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Argument order does not matter. White on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace Assets::Scripts::Ui
