/*
 * Saves a picture of the pager's main, shop and daily challenge pages on a phone, an ultra-wide
 * and a tablet screen. The content offset is checked before each side page is saved, so a picture
 * taken in mid-move shows up as a failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"

namespace {

using namespace menutest;
using S::MenuPages;

class MenuScreenshots : public ::testing::TestWithParam<ScreenShape> {};

// Each page of the pager once it has settled; the pictures go to build/test-output/.
TEST_P(MenuScreenshots, EachPageOfThePager) {
    MenuRun run(GetParam());
    ASSERT_TRUE(run.ToMenu());
    ASSERT_TRUE(run.WaitForInput());
    run.Run(1.0);
    run.Save("menu-main-page");
    for (auto [page, name] : {std::pair{MenuPages::ShopMenu, "menu-shop-page"},
                              std::pair{MenuPages::DailyChallengeMenu, "menu-daily-challenge-page"}}) {
        run.Pager().SetCurrentMenuPage(page);
        run.Run(1.0);
        EXPECT_FLOAT_EQ(run.Pager().ContentX(), -static_cast<float>(page) * run.Pager().PageWidth());
        run.Save(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuScreenshots,
                         ::testing::Values(testing_support::kPhone, testing_support::kUltraWide,
                                           testing_support::kTablet),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, and no two alike, so shapes must differ in more
                             // than punctuation. The cast matters because isalnum is not defined
                             // for negative char values.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
