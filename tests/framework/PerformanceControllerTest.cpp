/*
 * Checks how measured frame rates lower a stored performance level. The window and the level rule
 * are tested directly with numbers, then the component is driven through runtime ticks of chosen
 * length. The fixture shares one preference store and one list of updates between controllers, so
 * a test can replace the controller and see what carries over.
 */
#include "framework/performance/PerformanceController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/PreferenceStore.h"

using namespace Assets::Scripts;

namespace {

TEST(FrameRateWindowTest, FramesCountAsTheirRoundedRate) {
    struct Case {
        double seconds;
        float fps;
        int critical;
    };
    // 1 / 0.0416 is about 24.04 and counts as 24, which is critical; 0.040 gives exactly 25, which
    // is not.
    for (const Case& c : {Case{0.0416, 24.0f, 1}, Case{0.040, 25.0f, 0}, Case{1.0 / 60.0, 60.0f, 0},
                          Case{2.0, 0.0f, 1} /* 0.5: halves go to the even neighbour */}) {
        FrameRateWindow window;
        window.AddFrame(c.seconds);
        EXPECT_EQ(window.AvarageFPS, c.fps) << c.seconds;
        EXPECT_EQ(window.CriticalFpsCount, c.critical) << c.seconds;
    }
    FrameRateWindow window;
    for (double seconds : {1.0 / 30.0, 0.0, -0.5, 1.0 / 60.0})
        window.AddFrame(seconds);
    EXPECT_EQ(window.FrameCount, 2) << "frames of no length are skipped";
    // The mean of the rates 30 and 60, not two frames divided by their total time, which would
    // give 40.
    EXPECT_EQ(window.AvarageFPS, 45.0f);
}

// The limits are 40 for High and 20 for Medium, and both are inclusive. A rate of 5 still moves
// High only to Medium, and Low has nowhere further to go.
TEST(FrameRateWindowTest, AWindowAtTheThresholdDropsOneLevel) {
    using enum PerformanceLevel;
    EXPECT_EQ(EvaluatePerformanceLevel(High, 40.5f), High);
    EXPECT_EQ(EvaluatePerformanceLevel(High, 40.0f), Medium);
    EXPECT_EQ(EvaluatePerformanceLevel(High, 5.0f), Medium);
    EXPECT_EQ(EvaluatePerformanceLevel(Medium, 20.5f), Medium);
    EXPECT_EQ(EvaluatePerformanceLevel(Medium, 20.0f), Low);
    EXPECT_EQ(EvaluatePerformanceLevel(Low, 60.0f), Low);
}

struct PerformanceControllerTest : ::testing::Test {
    // Must be declared before the store, whose initializer uses its path.
    frameworktest::TempFolder folder;
    engine::Runtime runtime;
    std::unique_ptr<platform::PreferenceStore> store =
        std::move(platform::PreferenceStore::Open(folder.Path()).Value());
    std::vector<PerformanceLevel> updates;

    PerformanceController& Start() {
        auto& controller =
            engine::GameObject::Create("PerformanceController").AddComponent<PerformanceController>();
        // The component already exists at this point, so a saved level can only be read from this
        // store afterwards. Call Start before any tick that should count.
        controller.UsePreferenceStore(*store);
        controller.OnPerformanceLevelUpdated.Add(
            [this](PerformanceLevel level) { updates.push_back(level); });
        return controller;
    }
    // Plays `seconds` at `fps` frames per second, with a frame of no length after each one when asked.
    void Play(double seconds, double fps, bool withEmptyFrames = false) {
        // Adding a half before the cut rounds to the nearest whole frame: 0.2 seconds at 35 frames
        // per second plays 7 frames.
        for (int i = 0; i < static_cast<int>(seconds * fps + 0.5); ++i) {
            runtime.Tick(1.0 / fps);
            if (withEmptyFrames)
                runtime.Tick(0.0);
        }
    }
    // Returns -1 while nothing has been saved, which differs from the saved values 0 for Low and 1
    // for Medium.
    int Stored() const { return store->Plain().GetInt(PerformanceController::kPerformanceLevelKey, -1); }
};

TEST_F(PerformanceControllerTest, ThirtyFiveFramesASecondLowersHighToMediumForGood) {
    PerformanceController& controller = Start();
    // Stops just short of 15 seconds, where the first decision has not yet been made; the next 0.2
    // seconds carry it past that point.
    Play(14.9, 35.0, true);
    EXPECT_EQ(controller.CurrentPerformanceLevel(), PerformanceLevel::High);
    EXPECT_EQ(Stored(), -1);
    EXPECT_FLOAT_EQ(controller.AvarageFPS(), 35.0f) << "the empty frames were skipped";
    Play(0.2, 35.0);
    EXPECT_EQ(controller.CurrentPerformanceLevel(), PerformanceLevel::Medium);
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(updates, std::vector<PerformanceLevel>{PerformanceLevel::Medium});

    Play(10.0, 35.0);
    EXPECT_EQ(controller.CurrentPerformanceLevel(), PerformanceLevel::Medium) << "35 > 20";
    EXPECT_EQ(Stored(), 1);

    // The next run starts at Medium, and a fast device does not raise it again.
    engine::Destroy(controller.GetGameObject());
    PerformanceController& next = Start();
    Play(40.0, 60.0);
    EXPECT_EQ(next.CurrentPerformanceLevel(), PerformanceLevel::Medium);
    EXPECT_EQ(Stored(), 1);
    // The list also receives updates from the second controller, so one entry means that loading
    // the saved level raised nothing.
    EXPECT_EQ(updates.size(), 1u);
}

// A rate of 15 is below both limits, yet the first decision reaches only Medium and a further ten
// seconds are needed for Low. The last 20 seconds add no update.
TEST_F(PerformanceControllerTest, ASlowDeviceDropsOneLevelPerWindowUntilLow) {
    PerformanceController& controller = Start();
    Play(15.1, 15.0);
    EXPECT_EQ(controller.CurrentPerformanceLevel(), PerformanceLevel::Medium);
    Play(10.0, 15.0);
    EXPECT_EQ(controller.CurrentPerformanceLevel(), PerformanceLevel::Low);
    EXPECT_EQ(Stored(), 0);
    Play(20.0, 15.0);
    EXPECT_EQ(controller.CurrentPerformanceLevel(), PerformanceLevel::Low);
    EXPECT_EQ(updates, (std::vector<PerformanceLevel>{PerformanceLevel::Medium, PerformanceLevel::Low}));
}

} // namespace
