/*
 * Follows an information toast through its life: it pops in, rises, fades and reports itself gone
 * 2.9 s after it was shown. The fixture builds a toast on a running stage, and Run moves time on
 * in 60ths of a second, so a test can look just before and just after a step of the timeline.
 * Further tests cover a replaced toast, stopped game time, the colours per type, and hiding, both
 * directly and through a view queue's close call.
 */
#include <gtest/gtest.h>

#include "../../support/ViewStage.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewControllers.h"
#include "framework/ui/views/WarningController.h"
#include "framework/ui/widgets/InformationTextController.h"

#include <functional>

namespace {

using namespace Assets::Scripts;
using testing_support::ViewStage;

class InformationTextTest : public ::testing::Test {
protected:
    InformationTextTest() : toast(BuildInformationTextController(engine::GameObject::Create("Toast"))) {
        view.Tick();
    }

    // Counts time in steps of 1/60 s, one tick each. The 1e-9 keeps rounding in the summed steps
    // from adding a frame, so that Run(0.2) is 12 ticks and not 13.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) {
            view.Tick();
        }
    }
    engine::Transform& Root() { return toast._informationTextParent->GetTransform(); }
    const engine::Label& Layer(int i) { return *toast._informationTexts[i]; }
    engine::Color Rim(int i) { return Layer(i).GetComponent<engine::Outline>()->EffectColor(); }

    // Must stay above toast: members are built in declaration order, and the constructor creates
    // the toast's object on this stage.
    ViewStage view;
    InformationTextController& toast;
};

TEST_F(InformationTextTest, PopsInRisesAndFadesOutIn2_9Seconds) {
    toast.ShowInfoText("Purchase failed", InformationTextTypes::Error, -80, 30, true);
    EXPECT_TRUE(toast.IsShowing());
    EXPECT_EQ(Root().LocalScale().x, 0.0f);
    const float startY = Root().LocalPosition().y;
    Run(0.2);
    EXPECT_FLOAT_EQ(Root().LocalScale().x, 1.0f);
    // This reaches 2.8 s, with the 30-unit rise complete and the fade under way. The 0.15 s
    // further down makes 2.95 s, just past the end.
    Run(2.6);
    EXPECT_NEAR(Root().LocalPosition().y, startY + 30.0f, 1e-3);
    EXPECT_TRUE(toast.IsShowing());
    EXPECT_LT(Layer(0).GetAlpha(), 1.0f) << "fading";
    Run(0.15);
    EXPECT_FALSE(toast.IsShowing());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Layer(i).GetAlpha(), 0.0f);
        EXPECT_EQ(Rim(i).a, 0.0f) << "the outline fades with its layer";
    }
}

TEST_F(InformationTextTest, ASecondToastReplacesTheFirst) {
    toast.ShowInfoText("First", InformationTextTypes::Warning, -80, 30, true);
    Run(2.0);
    toast.ShowInfoText("Second", InformationTextTypes::Success, -80, 30, true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Layer(i).Text(), "Second");
        EXPECT_EQ(Layer(i).GetAlpha(), 1.0f);
    }
    EXPECT_EQ(Root().LocalScale().x, 0.0f) << "the second pops in from the start";
    // The first toast had run for 2.0 s, so a leftover timeline would end 0.9 s into this wait.
    // The second must end at 2.9 s, between the looks at 2.85 s and 2.95 s.
    Run(2.85);
    EXPECT_TRUE(toast.IsShowing()) << "the first toast's timeline is gone and cannot end the second early";
    Run(0.1);
    EXPECT_FALSE(toast.IsShowing());
}

TEST_F(InformationTextTest, OnlyATimeIndependentToastMovesWhileGameTimeIsStopped) {
    view.runtime.GetTime().SetTimeScale(0.0f);
    toast.ShowInfoText("No connection", InformationTextTypes::Error, -80, 30, true);
    Run(0.5);
    EXPECT_FLOAT_EQ(Root().LocalScale().x, 1.0f);

    toast.ShowInfoText("Nickname taken", InformationTextTypes::Error, -80, 30, false);
    // The false above ties this toast to game time, so 5 s of frames, longer than its whole life,
    // leave it at scale 0 and still showing.
    Run(5.0);
    EXPECT_EQ(Root().LocalScale().x, 0.0f);
    EXPECT_TRUE(toast.IsShowing());
    view.runtime.GetTime().SetTimeScale(1.0f);
    Run(3.0);
    EXPECT_FALSE(toast.IsShowing());
}

TEST_F(InformationTextTest, TheTypeTintsOnlyTheSecondAndThirdOutlines) {
    toast.ShowInfoText("Done", InformationTextTypes::Error, -80, 30, true);
    // Copied out before the second call, because Rim reads the live outline. The text stays the
    // same, so the type is the one thing that differs.
    const engine::Color first = Rim(0), second = Rim(1), third = Rim(2);
    toast.ShowInfoText("Done", InformationTextTypes::Success, -80, 30, true);
    EXPECT_EQ(Rim(0), first);
    EXPECT_NE(Rim(1), second);
    EXPECT_NE(Rim(2), third);
    EXPECT_EQ(Rim(1), toast.SecondLayerColor(InformationTextTypes::Success));
    EXPECT_EQ(Rim(2), engine::Color(41 / 255.0f, 149 / 255.0f, 29 / 255.0f, 1.0f));
}

TEST_F(InformationTextTest, HideTakesTheToastAwayWithoutItsFade) {
    toast.ShowInfoText("Server error", InformationTextTypes::Error, -80, 30, true);
    Run(1.0);
    toast.HideInfoText();
    EXPECT_FALSE(toast.IsShowing());
    // A toast that ran to its end has alpha 0 here, so 1 shows that the fade was skipped.
    EXPECT_EQ(Layer(0).GetAlpha(), 1.0f);
}

TEST(InformationTextQueues, AnyViewClosingTakesTheToastAway) {
    ViewStage view;
    auto& registry = engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
    const ViewControllers queues = AttachViewQueues(&registry.GetGameObject(), &registry);
    InformationTextController& toast = BuildInformationTextController(registry.GetGameObject());
    view.Tick();
    // No view is queued in this test: the close calls alone must take the toast away, even with
    // nothing active to close.
    const std::function<void()> closes[] = {
        [&] { queues.popups->CloseActivePopup(true, {}); },
        [&] { queues.pages->CloseActivePage(true, {}); },
        [&] { queues.warnings->CloseActiveWarning(true, {}); },
    };
    for (const auto& close : closes) {
        toast.ShowInfoText("Purchase failed", InformationTextTypes::Error, -80, 30, true);
        view.Tick();
        ASSERT_TRUE(toast.IsShowing());
        close();
        EXPECT_FALSE(toast.IsShowing());
        EXPECT_EQ(toast._informationTexts[0]->GetAlpha(), 1.0f) << "gone without its fade";
    }
}

TEST_F(InformationTextTest, Picture) {
    toast.ShowInfoText("No internet connection", InformationTextTypes::Error, -80, 30, true);
    // Half a second is past the 0.2 s pop-in and well before the fade, so the picture shows the
    // toast at full size and opacity.
    Run(0.5);
    view.Save(view.Draw(), "information-toast-error");
    toast.ShowInfoText("Daily challenge unlocked!", InformationTextTypes::DailyChallenge, -80, 30, true);
    Run(0.5);
    view.Save(view.Draw(), "information-toast-daily-challenge");
}

} // namespace
