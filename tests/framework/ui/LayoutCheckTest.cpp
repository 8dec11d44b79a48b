/*
 * Tests the layout check itself by handing it small dialogs with one known fault or none. FaultsOf
 * sets up a new stage and dialog for a build function, runs a frame and returns the check's
 * reports, so no case sees another's objects. The table test looks for a piece of the report's
 * text, while the contrast test counts the reports for one colour at two font sizes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../support/LayoutCheck.h"
#include "../../support/ViewStage.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/ViewLayout.h"

namespace {

namespace Ui = Assets::Scripts::Ui;
using testing_support::CheckLayout;
using testing_support::ViewStage;

// The faults the check finds in one small dialog after `build` has added to it.
std::vector<std::string> FaultsOf(const std::function<void(engine::GameObject& dialog)>& build) {
    // The stage comes first, since the canvas and dialog are created on it. The tick after build
    // runs a frame before the layout is read and drawn.
    ViewStage view;
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("Canvas", 0);
    engine::GameObject& dialog = Ui::Dialog(screen.safeArea->GetGameObject(), {900, 900}, "").GetGameObject();
    build(dialog);
    view.Tick();
    return CheckLayout(view.stage, view.stage.Frame(), view.Draw(), view.fonts, Ui::Palette::Backdrop);
}

std::string Joined(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    return all;
}

TEST(LayoutCheck, FindsEachKindOfFaultAndPassesASoundLayout) {
    struct Case {
        const char* what;
        std::function<void(engine::GameObject&)> build;
        const char* expected; // a piece of the one fault report; null for none
    };
    const Case cases[] = {
        {"a sound layout",
         [](engine::GameObject& d) {
             Ui::Text(d, Ui::Place::Center({700, 100}, {0, 200}), "Title", Ui::TextStyle::Heading());
             Ui::TextButton(d, Ui::Place::Center({500, 150}, {0, -200}), "OK", Ui::ButtonStyle::Primary, {});
         },
         nullptr},
        {"two texts on one another",
         [](engine::GameObject& d) {
             // Both texts are 100 units high and their centres 20 apart, so they share a strip 80
             // units high.
             Ui::Text(d, Ui::Place::Center({700, 100}, {0, 0}), "First line", Ui::TextStyle::Body());
             Ui::Text(d, Ui::Place::Center({700, 100}, {0, 20}), "Second line", Ui::TextStyle::Body());
         },
         "overlaps text \"Second line\""},
        {"a text out of its panel",
         [](engine::GameObject& d) {
             // A 600-unit text centred in a 200-unit well sticks out by 200 units on either side.
             auto& well =
                 Ui::Panel(d, Ui::Place::Center({200, 100}), Ui::PanelStyle::Inset()).GetGameObject();
             Ui::Text(well, Ui::Place::Center({600, 100}), "Far too long for the well",
                      Ui::TextStyle::Body());
         },
         "leaves its panel"},
        {"a panel over a button",
         [](engine::GameObject& d) {
             // The button spans x -250 to 250 and the later panel x 100 to 300, so the panel hides
             // the button's end from 100 to 250.
             Ui::TextButton(d, Ui::Place::Center({500, 150}, {0, -200}), "OK", Ui::ButtonStyle::Primary, {});
             Ui::Panel(d, Ui::Place::Center({200, 200}, {200, -200}), Ui::PanelStyle::Inset());
         },
         "is covered by"},
        {"a text that lets touches through, drawn over a button",
         [](engine::GameObject& d) {
             // The 300 by 100 text shares the centre of the 500 by 150 button and so lies wholly
             // inside it.
             Ui::TextButton(d, Ui::Place::Center({500, 150}, {0, -200}), "", Ui::ButtonStyle::Primary, {});
             Ui::Text(d, Ui::Place::Center({300, 100}, {0, -200}), "Hint", Ui::TextStyle::Body());
         },
         "is covered by text \"Hint\""},
        {"dark text on a dark well",
         [](engine::GameObject& d) {
             auto& well =
                 Ui::Panel(d, Ui::Place::Center({700, 120}), Ui::PanelStyle::Inset()).GetGameObject();
             Ui::Text(well, Ui::Place::Fill(10), "25/100", {Ui::FontSize::Body, Ui::Palette::TextDark, true});
         },
         "has contrast"},
        {"a badge named as meant to sit on its button",
         [](engine::GameObject& d) {
             // The star spans x 210 to 270 and y -170 to -110, right across the button's corner at
             // (250, -125). The check accepts this because of the AllowOverlap call.
             Ui::TextButton(d, Ui::Place::Center({500, 150}, {0, -200}), "OK", Ui::ButtonStyle::Primary, {});
             auto& badge = Ui::Icon(d, Ui::Place::Center({60, 60}, {240, -140}), engine::IconShape::Star)
                               .GetGameObject();
             Ui::AllowOverlap(badge, "a count badge on the button's corner");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = FaultsOf(c.build);
        if (c.expected == nullptr) {
            EXPECT_TRUE(faults.empty()) << c.what << ":\n" << Joined(faults);
        } else {
            // A second report would mean that the check also blames something sound. The assert
            // stops the test before faults[0] is read from an empty list.
            ASSERT_EQ(faults.size(), 1u) << c.what << ":\n" << Joined(faults);
            EXPECT_NE(faults[0].find(c.expected), std::string::npos) << c.what << ": " << faults[0];
        }
    }
}

// Large text needs 3:1, body text 4.5:1, measured against what is drawn behind it.
TEST(LayoutCheck, LargeTextNeedsLessContrastThanBodyText) {
    const engine::Color grey = Ui::Hex(0x8A8FB8); // about 3.9:1 on the panel
    // The grey lies between the two limits, so the same colour gives no fault at Title size and
    // one at Caption size. The lambda takes size by an init-capture because C++17 does not let a
    // lambda capture a structured binding directly.
    for (const auto& [size, faults] :
         {std::pair{Ui::FontSize::Title, 0u}, std::pair{Ui::FontSize::Caption, 1u}})
        EXPECT_EQ(FaultsOf([&, size = size](engine::GameObject& d) {
                      Ui::Text(d, Ui::Place::Center({800, 120}), "Readable?", {size, grey, false});
                  }).size(),
                  faults)
            << size;
}

} // namespace
