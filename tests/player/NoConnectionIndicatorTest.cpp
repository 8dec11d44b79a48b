/*
 * Steps a scene frame by frame and checks when the no-connection warning appears and goes away.
 * Opening offline shows it on the first frame; a later loss shows it only after three seconds of
 * game time, counted from the last report, and a return hides it at once. Tests call Open first,
 * then raise reports through the NetworkController's event and let frames pass.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../support/ReachabilitySettings.h"
#include "../support/ViewStage.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "platform/Reachability.h"
#include "player/NetworkController.h"
#include "player/NoConnectionWarningController.h"

namespace {

using namespace Assets::Scripts;
using testing_support::ViewStage;

// A scene with the game-server client on a reachability that starts online or offline; reports after
// that are raised by hand, as the client raises them.
class NoConnectionIndicatorTest : public ::testing::Test {
protected:
    // Without the icon the indicator is a bare component with no image attached, as in a scene
    // that lacks the artwork.
    void Open(bool online, bool withIcon = true) {
        reachability = std::make_unique<platform::Reachability>(
            testing_support::FixedReachability(online ? platform::Reachability::Mode::AlwaysOnline
                                                      : platform::Reachability::Mode::AlwaysOffline),
            [] { return 0.0; });
        auto& registry = engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        network = &engine::GameObject::Create("NetworkController").AddComponent<NetworkController>();
        network->UseReachability(*reachability);
        registry.NetworkController = network;
        screen = Ui::MakeScreenCanvas("Canvas", 0);
        indicator = withIcon
                        ? &BuildNoConnectionIndicator(screen.safeArea->GetGameObject())
                        : &engine::GameObject::Create("Bare").AddComponent<NoConnectionWarningController>();
    }
    // Raises the event directly, past the controller's check for unchanged states, so two losses
    // in a row both reach the indicator.
    void Report(bool connected) { network->OnNetworkConnectionStatusChanged.Invoke(connected); }
    // Reads the icon's image, so it is only for scenes opened with one.
    bool Shown() const {
        return indicator->IsWarningShown() && indicator->_noConnectionWifiImage->GetGameObject().ActiveSelf();
    }
    // Counts in frames of 1/60 s. The small margin keeps rounding from adding a frame: 2.0 s gives
    // 120 ticks.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) {
            view.Tick();
        }
    }

    // Declared first, so the stage is built before the other members and outlives them.
    ViewStage view;
    std::unique_ptr<platform::Reachability> reachability;
    NetworkController* network = nullptr;
    Ui::ScreenCanvas screen;
    NoConnectionWarningController* indicator = nullptr;
};

TEST_F(NoConnectionIndicatorTest, OfflineWhenTheSceneOpensShowsOnTheFirstFrame) {
    Open(false);
    EXPECT_FALSE(Shown());
    view.Tick();
    EXPECT_TRUE(Shown());
    view.Save(view.Draw(), "no-connection-indicator");
    Report(true);
    EXPECT_FALSE(Shown()) << "coming back hides it at once";
}

TEST_F(NoConnectionIndicatorTest, AShortDropNeverShowsIt) {
    Open(true);
    view.Tick();
    Report(false);
    for (int frame = 0; frame < 120; ++frame) { // 2 s
        view.Tick();
        ASSERT_FALSE(Shown()) << frame;
    }
    Report(true);
    // Runs well past three seconds, so a wait left over from the drop would have shown the icon by
    // now.
    Run(5.0);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(indicator->IsTimeoutPending());
}

TEST_F(NoConnectionIndicatorTest, ALostConnectionShowsAfterThreeSecondsCountedFromTheLastReport) {
    Open(true);
    view.Tick();
    Report(false);
    Run(2.0);
    Report(false);
    // 4.9 s after the first report but only 2.9 s after the second. The next 0.15 s brings the
    // latter to 3.05 s.
    Run(2.9);
    EXPECT_FALSE(Shown()) << "the second report restarted the wait";
    Run(0.15);
    EXPECT_TRUE(Shown());
}

TEST_F(NoConnectionIndicatorTest, TheWaitIsGameTime) {
    Open(true);
    view.Tick();
    // At scale zero game time stands still, so five seconds of frames add nothing to the wait.
    view.runtime.GetTime().SetTimeScale(0.0f);
    Report(false);
    Run(5.0);
    EXPECT_FALSE(Shown());
    view.runtime.GetTime().SetTimeScale(1.0f);
    Run(3.05);
    EXPECT_TRUE(Shown());
}

TEST_F(NoConnectionIndicatorTest, ASceneWithoutTheIconRunsAndShowsNothing) {
    Open(false, false);
    view.Tick();
    Report(true);
    Report(false);
    Run(3.1);
    // The warning state is still kept without an image to show it on.
    EXPECT_TRUE(indicator->IsWarningShown());
    Report(true);
    EXPECT_FALSE(indicator->IsWarningShown());
}

} // namespace
