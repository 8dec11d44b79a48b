/*
 * Covers four small independent components: an event relay, a distance-based volume fader, a
 * version lookup and a gyroscope reader. The fader and the gyroscope reader are built inside a
 * deferred-awake scope, because their references must be wired before they wake, and are then
 * driven by ticks. The version lookup needs no runtime and works on a file in a temporary folder.
 */
#include "framework/components/AnimationEventHandler.h"
#include "framework/components/ClosestPoint2DAudioController.h"
#include "framework/components/GyroscopeController.h"
#include "framework/components/VersionProvider.h"

#include "FrameworkTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Assets::VornGames::Common::Scripts;

TEST(AnimationEventHandler, RelaysTheEventNameAndToleratesNoListener) {
    engine::Runtime runtime;
    auto& handler = engine::GameObject::Create("clip").AddComponent<AnimationEventHandler>();
    handler.HandleAnimationEvent("nobody listens");
    std::vector<std::string> fired;
    handler.OnAnimationEventFired.Add([&](const std::string& name) { fired.push_back(name); });
    handler.HandleAnimationEvent("Land");
    // Comparing the whole list also shows that the event sent before the listener was added is not
    // delivered late.
    EXPECT_EQ(fired, std::vector<std::string>{"Land"});
}

TEST(ClosestPoint2DAudioController, FadesByDistanceToTheNearestEdgeOfTheBox) {
    engine::Runtime runtime;
    auto& listener = engine::GameObject::Create("listener");
    auto& emitter = engine::GameObject::Create("emitter");
    auto& source = emitter.AddComponent<engine::AudioSource>();
    // Set before the fader wakes, because the fader takes this as its full volume.
    source.SetVolume(0.8f);
    auto& box = emitter.AddComponent<engine::BoxCollider2D>();
    box.Size = {2.0f, 2.0f}; // edges at x = +-1
    ClosestPoint2DAudioController* fader = nullptr;
    {
        // Holds back waking until the scope closes, so the fader finds its references and
        // distances already set.
        engine::Runtime::DeferredAwakeScope scope(runtime);
        fader = &engine::GameObject::Create("fader").AddComponent<ClosestPoint2DAudioController>();
        fader->_listenerTransform = listener;
        fader->_audioSource = source;
        fader->_audioSourceCollider = box;
        fader->_minDistance = 1.0f;
        fader->_maxDistance = 3.0f;
    }

    struct Case {
        float listenerX;
        float volume;
    };
    // Distances run from the box edge at x = 1. At x = 0.5 the listener is inside and hears the
    // full 0.8; at 2 the distance is 1, the minimum, so it is still 0.8. At 3 the distance is 2,
    // halfway from 1 to 3, which gives 0.4. At 4 it reaches the maximum of 3 and the sound is
    // silent.
    for (const Case& c :
         {Case{0.5f, 0.8f}, Case{2.0f, 0.8f}, Case{3.0f, 0.4f}, Case{4.0f, 0.0f}, Case{9.0f, 0.0f}}) {
        listener.GetTransform().SetPosition({c.listenerX, 0.0f, 5.0f}); // depth plays no part
        runtime.Tick(1.0 / 60.0);
        EXPECT_NEAR(source.Volume(), c.volume, 1e-5f) << "listener at x = " << c.listenerX;
    }
    // The full volume stays the one the source had at the start, not the last faded one.
    listener.GetTransform().SetPosition({1.5f, 0.0f, 0.0f});
    runtime.Tick(1.0 / 60.0);
    EXPECT_NEAR(source.Volume(), 0.8f, 1e-5f);

    engine::Destroy(listener);
    runtime.Tick(1.0 / 60.0);
    runtime.Tick(1.0 / 60.0); // no listener: the volume is left alone
    EXPECT_NEAR(source.Volume(), 0.8f, 1e-5f);

    // Both distances are now 1, so the fade has no length. The result must be a plain 0, not the
    // outcome of a division by zero.
    fader->_maxDistance = fader->_minDistance;
    EXPECT_EQ(fader->CalculateAudioSourceVolume(1.5f), 0.0f) << "equal distances are silent";
}

TEST(VersionProvider, AnswersFromTheFirstRecordOfTheGameAndDefaultsWithout) {
    frameworktest::TempFolder folder;
    const auto file = folder.Path() / "Version.asset";
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it. Two records share a name to show which one answers.
    std::ofstream(file) << R"({"_versionItems": [
        {"GameName": "Calvix", "Commit": "a1b2c3", "BuildNumber": "412", "VersionNumber": "1.9.0"},
        {"GameName": "Calvix", "Commit": "second", "BuildNumber": "0", "VersionNumber": "0"},
        {"GameName": "Other", "Commit": "x", "BuildNumber": "7", "VersionNumber": "2.0"}]})";
    auto provider = VersionProvider::Load(file);
    EXPECT_EQ(provider.GetCommit("Calvix"), "a1b2c3");
    EXPECT_EQ(provider.GetBuildNumber("Calvix"), "412");
    EXPECT_EQ(provider.GetVersionNumber("Calvix"), "1.9.0");
    EXPECT_EQ(provider.GetCommit("calvix"), "none-auto") << "names match exactly";
    // Without a matching record the build and version numbers fall back to 1, and the commit to
    // none-auto.
    EXPECT_EQ(provider.GetBuildNumber("Missing"), "1");
    EXPECT_EQ(provider.GetVersionNumber("Missing"), "1");

    provider.SetBuildNumber("Calvix", "413");
    // Setting a value for an unknown game is ignored and adds no record, which the size of 3
    // confirms further down.
    provider.SetCommit("Missing", "ignored");
    EXPECT_EQ(provider.GetBuildNumber("Calvix"), "413");
    EXPECT_EQ(provider._versionItems[1].BuildNumber, "0") << "only the first record changes";
    EXPECT_EQ(provider.GetCommit("Missing"), "none-auto");
    EXPECT_EQ(provider._versionItems.size(), 3u);

    // An empty file, text that is not JSON and a list of the wrong type all give an empty
    // provider, as does an absent file, so callers then get the defaults.
    for (const char* broken : {"", "not json", R"({"_versionItems": 3})"}) {
        std::ofstream(file) << broken;
        EXPECT_TRUE(VersionProvider::Load(file)._versionItems.empty()) << broken;
    }
    EXPECT_TRUE(VersionProvider::Load(folder.Path() / "absent.asset")._versionItems.empty());
}

TEST(GyroscopeController, CopiesTheReadingsOnlyWhileSamplingAndOnlyFromASupportedSensor) {
    engine::Runtime runtime;
    // The four vectors all differ, so a getter that returned the wrong reading would be noticed.
    const platform::GyroscopeReading tilted{
        engine::Quaternion::Euler(0, 30, 0), {1, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, -1, 0}};
    platform::Gyroscope sensor(/*supported*/ true);
    platform::Gyroscope desktop; // none
    sensor.SetReading(tilted);
    // The unsupported sensor holds the same reading, so a zero result later means it was not read,
    // not that it had nothing to give.
    desktop.SetReading(tilted);

    const auto make = [&](platform::Gyroscope* device) {
        // The scope ends as the lambda returns, so the component wakes with its device set. That
        // is why the supported sensor is already enabled before the first tick.
        engine::Runtime::DeferredAwakeScope scope(runtime);
        auto& gyro = engine::GameObject::Create("gyro").AddComponent<GyroscopeController>();
        gyro._device = device;
        return &gyro;
    };
    GyroscopeController* gyro = make(&sensor);
    GyroscopeController* onDesktop = make(&desktop);
    EXPECT_TRUE(sensor.Enabled());
    EXPECT_FALSE(desktop.Enabled());

    runtime.Tick(1.0 / 60.0);
    // Sampling starts switched off, so a tick leaves the identity rotation and zero vectors in
    // place.
    EXPECT_EQ(gyro->GetGyroscopeAttitude(), engine::Quaternion::Identity()) << "sampling is off";
    EXPECT_EQ(gyro->GetGyroscopeGravity(), engine::Vector3::Zero());

    gyro->SetGyroscopeDetectionStatus(true);
    onDesktop->SetGyroscopeDetectionStatus(true);
    runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(gyro->GetGyroscopeAttitude(), tilted.attitude);
    EXPECT_EQ(gyro->GetGyroscopeRotationRate(), tilted.rotationRate);
    EXPECT_EQ(gyro->GetGyroscopeRotationRateUnbiased(), tilted.rotationRateUnbiased);
    EXPECT_EQ(gyro->GetGyroscopeUserAcceleration(), tilted.userAcceleration);
    EXPECT_EQ(gyro->GetGyroscopeGravity(), tilted.gravity);
    EXPECT_EQ(onDesktop->GetGyroscopeGravity(), engine::Vector3::Zero())
        << "an unsupported sensor is not read";

    gyro->SetGyroscopeDetectionStatus(false);
    // The sensor is cleared after sampling stops, so the old gravity can only come from the
    // component's own copy.
    sensor.SetReading({});
    runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(gyro->GetGyroscopeGravity(), tilted.gravity) << "the last samples are kept";
}
