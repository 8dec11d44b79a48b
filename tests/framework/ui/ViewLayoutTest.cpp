/*
 * Tests the colours of the look and the layout helpers that draw with them. The contrast tests
 * work on colour values alone, with no stage. The layout tests build a screen on a phone-sized
 * stage and then either read pixels at positions worked out from the places given to the helpers,
 * or tap the screen and count which buttons answer. The order of creation matters in both, as
 * later objects lie over earlier ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../../support/ViewStage.h"
#include "engine/GameObject.h"
#include "framework/ui/Look.h"
#include "framework/ui/ViewLayout.h"

namespace {

using namespace Assets::Scripts;
using testing_support::ViewStage;

// Channel distance between a drawn pixel and a colour of the look.
int Distance(engine::Color32 pixel, engine::Color color) {
    // Sums the differences in red, green and blue, so the result runs from 0 to 765; alpha is left
    // out.
    const engine::Color32 c = engine::Color32::From(color);
    return std::abs(pixel.r - c.r) + std::abs(pixel.g - c.g) + std::abs(pixel.b - c.b);
}

// Every text colour of the look against the surface it is written on.
TEST(Look, TextIsReadableOnEverySurface) {
    struct Pair {
        const char* what;
        engine::Color text, surface;
    };
    const Pair pairs[] = {
        {"body on panel", Ui::Palette::Text, Ui::Palette::Panel},
        {"muted on panel", Ui::Palette::TextMuted, Ui::Palette::Panel},
        {"muted on inset", Ui::Palette::TextMuted, Ui::Palette::Inset},
        {"gold amount on inset", Ui::Palette::Gold, Ui::Palette::Inset},
        {"body on backdrop", Ui::Palette::Text, Ui::Palette::Backdrop},
    };
    for (const Pair& p : pairs)
        EXPECT_GE(Ui::ContrastRatio(p.text, p.surface), 4.5) << p.what;
    for (Ui::ButtonStyle style : {Ui::ButtonStyle::Primary, Ui::ButtonStyle::Secondary,
                                  Ui::ButtonStyle::Danger, Ui::ButtonStyle::Gold, Ui::ButtonStyle::Close}) {
        // A caption is measured against its own button's fill and not the panel, since the fill is
        // what lies behind it.
        const Ui::ButtonColors colors = Ui::ColorsOf(style);
        EXPECT_GE(Ui::ContrastRatio(colors.text, colors.fill), 4.5)
            << "button style " << static_cast<int>(style);
    }
}

TEST(Look, ContrastRatioMatchesKnownValues) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so white on black
    // gives 1.05 / 0.05 = 21, and a colour on itself gives 1.
    EXPECT_NEAR(Ui::ContrastRatio(engine::Color::White(), engine::Color::Black()), 21.0, 1e-9);
    EXPECT_NEAR(Ui::ContrastRatio(engine::Color::White(), engine::Color::White()), 1.0, 1e-9);
    // #777777 on white is the usual borderline example, about 4.48:1.
    EXPECT_NEAR(Ui::ContrastRatio(Ui::Hex(0x777777), engine::Color::White()), 4.48, 0.01);
}

// A dialog made with every helper over a veiled scene: it is drawn where its places say, in the look's
// colours, and the picture is kept for a look.
TEST(ViewLayout, DialogDrawsInTheLooksColoursWhereItsPlacesSay) {
    ViewStage view;
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("Canvas", 0);
    engine::GameObject& area = screen.safeArea->GetGameObject();
    Ui::Text(area, Ui::Place::Top({1000, 120}, 80), "Scene behind", Ui::TextStyle::Heading());
    // Added after the scene text and before the dialog, so that the veil darkens the one and not
    // the other.
    Ui::Overlay(area);
    auto& box = Ui::Dialog(area, {900, 1100}, "Settings").GetGameObject();
    Ui::CloseButton(box, {});
    auto& well = Ui::Panel(box, Ui::Place::Top({760, 200}, 200), Ui::PanelStyle::Inset()).GetGameObject();
    Ui::Icon(well, Ui::Place::Center({110, 110}, {-200, 0}), engine::IconShape::Star);
    Ui::Text(well, Ui::Place::Center({400, 110}, {80, 0}), "12,500", Ui::TextStyle::Amount());
    Ui::Text(box, Ui::Place::Center({760, 160}, {0, 60}), "Sound, music and vibration",
             Ui::TextStyle::Muted());
    // Two 360-unit buttons centred 200 to either side leave a gap of 40. The row starts 230 up, 30
    // above the top of the Continue button, which reaches from 50 to 200.
    Ui::TextButton(box, Ui::Place::Bottom({360, 150}, 230).Moved(-200, 0), "Home", Ui::ButtonStyle::Secondary,
                   {});
    Ui::TextButton(box, Ui::Place::Bottom({360, 150}, 230).Moved(200, 0), "Delete", Ui::ButtonStyle::Danger,
                   {});
    Ui::TextButton(box, Ui::Place::Bottom({560, 150}, 50), "Continue", Ui::ButtonStyle::Primary, {});
    view.Tick();
    const engine::Bitmap image = view.Draw();
    view.Save(image, "look-dialog");

    // The phone is half the reference size: one canvas unit is half a pixel; the centre is (270, 480).
    const float s = 0.5f;
    EXPECT_LT(Distance(image.AtScreen(20, 20), Ui::Palette::Backdrop * 0.28f), 24)
        << "the veil darkens the scene";
    // The dialog reaches 450 units to either side, so 420 is 30 inside its edge, while the 447
    // used below is 3 inside and falls on the rim.
    EXPECT_LT(Distance(image.AtScreen(270 - 420 * s, 480 - 100 * s), Ui::Palette::Panel), 6) << "panel fill";
    EXPECT_LT(Distance(image.AtScreen(270 - 447 * s, 480), Ui::Palette::PanelBorder), 6) << "panel rim";
    // The button is 560 wide, so 240 left of the middle is 40 inside its edge. The 125 up from the
    // dialog's bottom is the button's offset of 50 plus half its height of 150.
    EXPECT_LT(Distance(image.AtScreen(270 - 240 * s, 480 - 550 * s + 125 * s), Ui::Palette::Primary), 6)
        << "primary button, left of its caption";
    EXPECT_LT(Distance(image.AtScreen(270 + 20, 480 + 550 * s - 40 * s - 30 * s), Ui::Palette::Panel), 400)
        << "inside the title band";
}

TEST(ViewLayout, TheVeilTakesTouchesMeantForWhatLiesBehind) {
    ViewStage view;
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("Canvas", 0);
    engine::GameObject& area = screen.safeArea->GetGameObject();
    int behind = 0, front = 0;
    Ui::TextButton(area, Ui::Place::Bottom({600, 160}, 100), "Behind", Ui::ButtonStyle::Primary,
                   [&] { ++behind; });
    Ui::Overlay(area);
    Ui::TextButton(area, Ui::Place::Center({600, 160}), "Front", Ui::ButtonStyle::Primary, [&] { ++front; });
    view.Tick();
    view.Tap({270, 480});
    // This is y = 95 px. The Behind button reaches from 100 to 260 units up, or 50 to 130 px, and
    // Front is far above it, so the veil alone can stop this tap.
    view.Tap({270, 90 * 0.5f + 50});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(behind, 0);
}

} // namespace
