#include <gtest/gtest.h>

#include "WidgetStage.h"
#include "engine/GameObject.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/widgets/LoadingUI.h"

using namespace Assets::Scripts;

namespace {

// The loading screen on a phone, next to the transition service whose announcements it follows.
class LoadingUITest : public ::testing::Test {
protected:
    LoadingUITest() {
        scenes = &engine::GameObject::Create("SceneLoadingController").AddComponent<SceneLoadingController>();
        view.registry->SceneLoadingController = scenes;
        ui = LoadingUITemplate().InstantiateAs<LoadingUI>(&view.Area());
        view.Tick(0.0); // its first frame: it subscribes and starts
    }

    std::string Percentage() const { return ui->_loadingBarPercentageTexts.front()->Text(); }
    std::string Caption() const { return ui->_loadingTexts.front()->Text(); }
    // Runs to `seconds` after the screen started, in steps that land on the stage ends exactly.
    void RunTo(double seconds) {
        for (; _now < seconds - 1e-9; _now += 0.05)
            view.Tick(0.05);
    }

    widgettest::WidgetStage view;
    SceneLoadingController* scenes = nullptr;
    LoadingUI* ui = nullptr;
    double _now = 0;
};

} // namespace

TEST_F(LoadingUITest, TheBarSlowsDownStageByStageAndRestsAt95WhileTheCaptionCycles) {
    // A template whose lists hold an empty entry still runs.
    ui->_loadingTexts.emplace_back();
    ui->_loadingBarPercentageTexts.emplace_back();
    struct Step {
        double at;
        const char* caption; // none: not looked at
        const char* shown;
    } steps[] = {{0.0, "LOADING.", "0%"}, {0.5, "LOADING..", nullptr}, {0.95, "LOADING...", nullptr},
                 {1.0, nullptr, "50%"},   {1.4, "LOADING.", nullptr},  {3, nullptr, "75%"},
                 {7, nullptr, "88%"},     {15, nullptr, "94%"},        {31, nullptr, "95%"},
                 {45, nullptr, "95%"}};
    for (const Step& step : steps) {
        RunTo(step.at);
        if (step.caption != nullptr) {
            EXPECT_EQ(Caption(), step.caption) << step.at << " s";
        }
        if (step.shown != nullptr) {
            EXPECT_EQ(Percentage(), step.shown) << step.at << " s";
        }
        if (step.at == 3)
            view.Save(view.Draw(), "loading-screen");
    }
    EXPECT_FLOAT_EQ(ui->GetLoadingBarFillAmount(), 0.95f);
}

TEST_F(LoadingUITest, AnnouncedSceneChangesRunTheBarQuicklyToFullFromWhereItStands) {
    RunTo(0.5);
    scenes->SceneChanging.Invoke("StarterScene", "MenuScene");
    RunTo(0.6);
    const float midway = ui->GetLoadingBarFillAmount();
    EXPECT_GT(midway, 0.25f);
    EXPECT_LT(midway, 1.0f);
    // A second announcement restarts the quick fill from the current fill.
    scenes->SceneChanging.Invoke("MenuScene", "GameplayScene");
    RunTo(0.7);
    EXPECT_GT(ui->GetLoadingBarFillAmount(), midway);
    EXPECT_LT(ui->GetLoadingBarFillAmount(), 1.0f);
    RunTo(0.75);
    EXPECT_EQ(Percentage(), "100%");
    RunTo(5);
    EXPECT_EQ(Percentage(), "100%") << "the staged fill does not come back";
    EXPECT_EQ(Caption(), "LOADING...") << "the caption keeps cycling"; // 5 s = 3 cycles and 2 steps
}

TEST_F(LoadingUITest, ADestroyedScreenNoLongerListensNorAnimates) {
    RunTo(0.5);
    engine::GameObject& screen = ui->GetGameObject();
    engine::Destroy(screen);
    view.Tick(0.05);
    scenes->SceneChanging.Invoke("StarterScene", "MenuScene");
    view.Run(2.0);
}

TEST(LoadingUIText, PercentagesRoundHalvesToTheEvenWholeNumber) {
    struct Case {
        float fill;
        const char* text;
    } cases[] = {{0.0f, "0%"}, {0.875f, "88%"}, {0.125f, "12%"}, {0.994f, "99%"}, {1.0f, "100%"}};
    for (const Case& c : cases)
        EXPECT_EQ(LoadingUI::PercentageText(c.fill), c.text) << c.fill;
}
