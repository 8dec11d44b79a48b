/*
 * Plays whole starts of the game on a data folder and checks what each start shows and leaves
 * behind. Several tests run the game twice on the same folder, closing the first run before the
 * second begins, so that what the second one sees can only come from the stored files. The others
 * look at one run: the shared preference store, the update warning and the loading screen. Time is
 * counted in frames, except where a child process has to finish.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "../support/GameHost.h"
#include "../support/LoopbackPatience.h"
#include "../support/TempFolder.h"
#include "../support/TestPaths.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/config/ConfigController.h"
#include "framework/performance/PerformanceController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/settings/SettingsController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/views/CommonWarnings.h"
#include "framework/ui/views/WarningController.h"
#include "framework/ui/widgets/LoadingUI.h"
#include "platform/PreferenceStore.h"
#include "platform/UrlOpener.h"
#include "player/GameplayProgressController.h"
#include "player/UserController.h"
#include "startup/GameInitializationController.h"
#include "startup/GameStart.h"

using namespace Assets::Scripts;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kFirstStartMs = 1'798'389'829'000; // 2026-12-27 16:43:49 UTC

// One run of the game on a data folder: the services, the scenes, and frames on a manual clock.
struct GameRun : testing_support::GameHost {
    explicit GameRun(const std::filesystem::path& dataFolder, int64_t startMs = kFirstStartMs)
        : GameHost(Start{dataFolder, {}, startMs}) {}

    // Runs frames until the scene is active or the time is up; the seconds it took.
    double SecondsToScene(const std::string& scene, double limitSeconds = 10.0) {
        // The time is the number of frames played divided by 60, so 90 frames count as 1.5
        // seconds. A scene that never opens is not reported separately; the caller sees it as a
        // result that is not below the limit.
        const long start = FramesPlayed();
        RunUntilScene(scene, limitSeconds);
        return static_cast<double>(FramesPlayed() - start) * kFrame;
    }
};

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(Startup, EveryControllerKeepsItsPreferencesInTheOneStoreOfTheDataFolder) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    ASSERT_LT(run.SecondsToScene("MenuScene"), 10.0);
    ControllerManager& registry = run.Registry();
    // The addresses are compared, not the contents: two stores opened on one folder would not
    // pass.
    platform::PreferenceStore* store = &run.services->Store();
    EXPECT_EQ(registry.UserController->GetPreferenceStore(), store);
    EXPECT_EQ(registry.ConfigController->GetPreferenceStore(), store);
    EXPECT_EQ(registry.SettingsController->GetPreferenceStore(), store);
    EXPECT_EQ(registry.PerformanceController->GetPreferenceStore(), store);
    EXPECT_EQ(registry.GameplayProgressController->GetPreferenceStore(), store);
    EXPECT_EQ(registry.SupportLogController->Files().Folder(), folder.Path());
}

TEST(Startup, AFirstAndASecondStartOnOneDataFolder) {
    // The remote configuration is written before the start, because the first run has to fetch it
    // before it can choose its scene.
    testing_support::TempFolder folder;
    // The remote service turns light mode on and chooses checkpoint variant 1.
    std::ofstream(folder.Path() / "remote_config.json")
        << R"({"is_light_mode_active": "true", "checkpoint_ab": "1"})";
    {
        GameRun first(folder.Path());
        EXPECT_LT(first.SecondsToScene("GameplayScene"), 3.0) << "light mode comes from the remote fetch";
        UserController& user = *first.Registry().UserController;
        EXPECT_TRUE(user.IsFirstOpening());
        EXPECT_TRUE(user.GetIsLightModeActive());
        EXPECT_EQ(user.GetCheckpointABStatus(), 1);
        platform::Preferences& prefs = first.services->Store().Plain();
        EXPECT_FALSE(prefs.GetString("LastUpdateVersion").empty());
        // The start time is given in milliseconds and stored in seconds: 1,798,389,829,000 becomes
        // 1,798,389,829.
        EXPECT_EQ(prefs.GetLong("LastUpdateTimestamp"), kFirstStartMs / 1000);
    }
    // Read only after the block above has ended the first run.
    const std::string log = ReadFile(folder.Path() / "support.log");
    EXPECT_NE(
        log.find(
            "INFO [GameInitializationController] Initializing Controllers with normal flow without IDFA!"),
        std::string::npos)
        << log;

    // Opening the stream truncates the file, so both values are now the opposite of what the first
    // run fetched. The checks below can therefore tell a stored value from a fetched one.
    std::ofstream(folder.Path() / "remote_config.json")
        << R"({"is_light_mode_active": "false", "checkpoint_ab": "0"})";
    {
        // 86,400,000 ms is one day. If this start wrote its own time, the store would hold
        // 1,798,476,229 and not the first run's value.
        GameRun second(folder.Path(), kFirstStartMs + 86'400'000);
        // A later start opens at once, without waiting for the fetch: the record keeps light mode.
        EXPECT_LT(second.SecondsToScene("GameplayScene"), 1.5);
        UserController& user = *second.Registry().UserController;
        EXPECT_FALSE(user.IsFirstOpening());
        EXPECT_EQ(user.GetCheckpointABStatus(), 1) << "a stored variant is never replaced";
        EXPECT_EQ(second.services->Store().Plain().GetLong("LastUpdateTimestamp"), kFirstStartMs / 1000)
            << "an unchanged version writes nothing";
    }
}

TEST(Startup, AServerInMaintenanceKeepsTheGameClosedAndItsButtonQuits) {
    testing_support::TempFolder folder;
    {
        GameRun first(folder.Path());
        ASSERT_LT(first.SecondsToScene("MenuScene"), 10.0);
        // Set in a run that is already in the menu, so it takes effect through the stored record
        // at the next start.
        first.Registry().UserController->SetIsServerInMaintenance(true);
    }
    GameRun run(folder.Path(), kFirstStartMs + 60'000);
    // Here the time running out is the expected result: the whole five seconds pass without the
    // menu.
    EXPECT_GE(run.SecondsToScene("MenuScene", 5.0), 5.0) << "no scene opens behind the warning";
    EXPECT_EQ(run.runtime.Scenes().GetActiveScene().name, "StarterScene");
    WarningController& warnings = *run.Registry().WarningController;
    // The cast gives null both when no warning is up and when it is one of another kind.
    auto* warning = dynamic_cast<MaintenanceWarning*>(warnings.GetCurrentActiveWarning());
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(run.runtime.IsQuitRequested());
    // Despite its name, the click ends in a request to quit.
    warning->OnRetryButtonClicked();
    EXPECT_TRUE(run.runtime.IsQuitRequested());
    EXPECT_TRUE(warnings.IsWarningActive()) << "the warning stays while the game quits";
}

TEST(Startup, OnlyAWholeVersionBelowTheRequiredOneAsksForAnUpdateWhoseButtonOpensTheStorePage) {
    testing_support::TempFolder folder;
    // Records the address it is asked to open, then renames the file into place.
    const std::filesystem::path opener = folder.Path() / "opener";
    // $0 is the script's own path, so the result lands beside it as "opener.opened". The rename
    // matters because the loop below waits for that name to exist: it must not appear while the
    // address is only half written.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.part\"\nmv \"$0.part\" \"$0.opened\"\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // Declared before the run and so destroyed after it, as the startup controller is handed this
    // object.
    platform::UrlOpener urlOpener(opener.string());

    GameRun run(folder.Path() / "data");
    ASSERT_LT(run.SecondsToScene("MenuScene"), 10.0);
    ControllerManager& registry = run.Registry();
    GameInitializationController& startup = *registry.GameInitializationController;
    // The services are the run's own again; only the opener is exchanged.
    startup.UseServices(run.services->Store(), run.services->EchoProbe(), urlOpener, run.services->Startup());
    registry.UserController->SetRequiredAndroidVersion(58);

    // The required version is 58. "58" and "59" are not below it, "1.0.5" and "57abc" are not
    // whole numbers and never warn, and "57" does. That case must stay last: its warning remains
    // up, and any case after it would find a warning active.
    struct Case {
        const char* version;
        bool warns;
    } cases[] = {{"58", false}, {"59", false}, {"1.0.5", false}, {"57abc", false}, {"57", true}};
    for (const Case& c : cases) {
        startup.SetApplicationVersion(c.version);
        EXPECT_EQ(startup.ShowAppropriateWarning(), c.warns) << c.version;
        EXPECT_EQ(registry.WarningController->IsWarningActive(), c.warns) << c.version;
    }
    auto* warning = dynamic_cast<UpdateWarning*>(registry.WarningController->GetCurrentActiveWarning());
    ASSERT_NE(warning, nullptr);
    warning->OnUpdateButtonClicked();

    const std::filesystem::path opened = folder.Path() / "opener.opened";
    // The child process runs in real time, so the wait uses the real clock. If the limit passes,
    // the file is missing and the comparison below fails.
    const auto limit = std::chrono::steady_clock::now() + testing_support::kLoopbackPatience;
    while (!std::filesystem::exists(opened) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the opener is a child process
    EXPECT_EQ(ReadFile(opened), "https://play.google.com/store/apps/details?id=com.vorngames.calvix");
    EXPECT_TRUE(registry.WarningController->IsWarningActive()) << "the update warning stays";
}

TEST(Startup, TheLoadingScreenBringsItsCaptionAndBarAndTakesThemAwayAfterTheLoad) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    ASSERT_LT(run.SecondsToScene("MenuScene"), 10.0);
    SceneLoadingController& scenes = *run.Registry().SceneLoadingController;
    // At most 120 frames, or two seconds. The fade has to be over first, because a request made
    // during a running transition replaces it or waits behind it.
    for (int frame = 0; frame < 120 && scenes.IsTransitionRunning(); ++frame)
        run.runtime.Tick(kFrame); // the fade into the menu
    // The second round goes back to the menu and shows that the object is made anew after it was
    // taken away.
    for (int transition = 0; transition < 2; ++transition) {
        scenes.OpenSceneWithLoading(transition == 0 ? "GameplayScene" : "MenuScene");
        // The loading object is looked up only after a frame has been played for the request.
        run.runtime.Tick(kFrame);
        engine::GameObject* shown = scenes.LoadingUIObject();
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(shown->GetComponent<LoadingUI>(), nullptr);
        for (int frame = 0; frame < 120 && scenes.IsTransitionRunning(); ++frame)
            run.runtime.Tick(kFrame);
        EXPECT_FALSE(scenes.IsTransitionRunning());
        EXPECT_EQ(scenes.LoadingUIObject(), nullptr) << "each showing makes its own";
    }
}

TEST(Startup, TheLoadingScreenOfTheGamesOwnTransitionRunsItsBarToTheEnd) {
    testing_support::TempFolder folder;
    GameRun run(folder.Path());
    ASSERT_LT(run.SecondsToScene("MenuScene"), 10.0);
    SceneLoadingController& scenes = *run.Registry().SceneLoadingController;
    for (int frame = 0; frame < 120 && scenes.IsTransitionRunning(); ++frame)
        run.runtime.Tick(kFrame);
    scenes.OpenSceneWithLoading("GameplayScene");
    // Both values are collected while the loop runs, because the loading object is gone once the
    // transition is over.
    float fullest = 0;
    std::string shownAtTheEnd;
    for (int frame = 0; frame < 120 && scenes.IsTransitionRunning(); ++frame) {
        run.runtime.Tick(kFrame);
        // Null in frames without a loading screen; those leave the collected values as they are.
        if (engine::GameObject* shown = scenes.LoadingUIObject()) {
            const LoadingUI& ui = *shown->GetComponent<LoadingUI>();
            fullest = std::max(fullest, ui.GetLoadingBarFillAmount());
            // Overwritten in each frame with the screen up, so the last text shown is what
            // remains.
            shownAtTheEnd = ui._loadingBarPercentageTexts.front()->Text();
        }
    }
    EXPECT_FLOAT_EQ(fullest, 1.0f) << "the announced change fills the bar";
    EXPECT_EQ(shownAtTheEnd, "100%");
}

// A start after 2038 records its seconds whole; a value an older build stored as an int still reads.
TEST(Startup, TheUpdateTimeIsKeptInSixtyFourBits) {
    // In seconds this is 4,102,444,800, above the 32-bit limit of 2,147,483,647, so a value cut to
    // an int could not match.
    constexpr int64_t kYear2100Ms = 4'102'444'800'000;
    testing_support::TempFolder folder;
    {
        GameRun first(folder.Path(), kYear2100Ms);
        ASSERT_LT(first.SecondsToScene("MenuScene"), 10.0);
        EXPECT_EQ(first.services->Store().Plain().GetLong("LastUpdateTimestamp"), kYear2100Ms / 1000);
        // Replaces the 64-bit entry with an int under the same key, as an older build would have
        // left it. The second start has to read it with GetLong.
        first.services->Store().Plain().SetInt("LastUpdateTimestamp", 1'798'389'829);
    }
    GameRun second(folder.Path(), kYear2100Ms + 60'000);
    ASSERT_LT(second.SecondsToScene("MenuScene"), 10.0);
    // A rewrite by the second start would have left 4,102,444,860 here.
    EXPECT_EQ(second.services->Store().Plain().GetLong("LastUpdateTimestamp"), 1'798'389'829)
        << "an unchanged version keeps the old value";
}
