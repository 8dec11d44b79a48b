/*
 * Shows a popup, a page and a warning in turn over one fixed scene, once per screen shape, and
 * saves a picture of each. The checks are few: the popup dialog's bounds, the page area being
 * empty after the close, and the brightness of one pixel near the screen's corner under the
 * warning. All three views run through the queues of a single ViewQueues, so the popup and the
 * page are each closed before the next view is queued.
 */
#include <gtest/gtest.h>

#include "ViewTestViews.h"
#include "framework/ui/views/CommonWarnings.h"

namespace {

using namespace viewtest;
using testing_support::ScreenShape;

// A stand-in for the menu behind the views: a title, a gold amount and a play button.
void BuildScene() {
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("MenuCanvas", 0);
    engine::GameObject& area = screen.safeArea->GetGameObject();
    auto& bar = Ui::Panel(area, Ui::Place::Top({420, 110}, 40).Moved(-260, 0), Ui::PanelStyle::Inset())
                    .GetGameObject();
    Ui::Icon(bar, Ui::Place::Center({80, 80}, {-150, 0}), engine::IconShape::Star);
    Ui::Text(bar, Ui::Place::Center({280, 90}, {40, 0}), "12,500", Ui::TextStyle::Amount());
    Ui::Text(area, Ui::Place::Top({900, 160}, 400), "Merge Blocks", Ui::TextStyle::Title());
    Ui::TextButton(area, Ui::Place::Bottom({600, 180}, 300), "Play", Ui::ButtonStyle::Primary, {});
}

// Every corner of the view's dialog (or page) lies on the screen.
void ExpectOnScreen(const engine::RectTransform& rect, const ScreenShape& shape) {
    // Half a unit of slack absorbs rounding: on a screen 1000 wide, a right edge at 1000.4 passes
    // and one at 1000.6 fails.
    const engine::Rect r = rect.WorldBounds();
    EXPECT_GE(r.xMin(), -0.5f);
    EXPECT_GE(r.yMin(), -0.5f);
    EXPECT_LE(r.xMax(), shape.width + 0.5f);
    EXPECT_LE(r.yMax(), shape.height + 0.5f);
}

class ViewScreenshots : public ::testing::TestWithParam<ScreenShape> {};

// One popup, one page and one warning over the scene, each once it has scaled in; the pictures go to
// build/test-output/ for people to look at.
TEST_P(ViewScreenshots, PopupPageAndWarningFitTheScreen) {
    const ScreenShape shape = GetParam();
    ViewQueues q(shape);
    BuildScene();
    Journal journal;

    auto popup = std::make_shared<PopupArgs>();
    popup->PopupPrefab = PopupTemplate("SettingsPopup", &journal);
    q.popups->AddPopupToQueue(popup);
    q.view.Tick(0.3);
    // The dialog is found by its object name, and the last match wins. Without a match the pointer
    // stays null and the ASSERT ends the test before the dereference.
    engine::RectTransform* dialog = nullptr;
    for (auto* rect :
         q.popups->GetCurrentActivePopup()->GetGameObject().GetComponentsInChildren<engine::RectTransform>())
        if (rect->GetGameObject().Name() == "Dialog")
            dialog = rect;
    ASSERT_NE(dialog, nullptr);
    ExpectOnScreen(*dialog, shape);
    q.view.Save(q.view.Draw(), "view-popup");
    q.popups->CloseActivePopup(true, {});

    auto page = std::make_shared<PageArgs>();
    page->PagePrefab = PageTemplate("ShopPage", &journal);
    q.pages->AddPageToQueue(page);
    q.view.Tick(0.3);
    q.view.Save(q.view.Draw(), "view-page");
    q.pages->CloseActivePage(true, {});
    // A frame runs between the close and the count, so the page need not be gone the moment the
    // call returns.
    q.view.Tick();
    EXPECT_EQ(q.pages->_safeArea->GetTransform().ChildCount(), 0u);

    q.warnings->ShowNoConnectionWarning(std::make_shared<NoConnectionWarningArgs>(""));
    q.view.Tick(0.3);
    const engine::Bitmap warning = q.view.Draw();
    q.view.Save(warning, "view-warning");
    // The overlay darkens the scene around the dialog.
    const engine::Color32 corner = warning.AtScreen(4, 4);
    const engine::Color32 backdrop = engine::Color32::From(Ui::Palette::Backdrop);
    // The limit comes from the palette constant, not from a drawn pixel: with channels summing to
    // 300, the corner must stay below 150.
    EXPECT_LT(corner.r + corner.g + corner.b, (backdrop.r + backdrop.g + backdrop.b) / 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ViewScreenshots,
                         ::testing::Values(testing_support::kPhone, testing_support::kUltraWide,
                                           testing_support::kTablet),
                         [](const auto& info) {
                             // GoogleTest wants only letters, digits and underscores here, so
                             // "ultra-wide" would become "ultra_wide"; the results must also stay
                             // distinct. The cast matters because isalnum is undefined for
                             // negative char values.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
