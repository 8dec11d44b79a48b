/*
 * Publishes one registry as the current one, applies the application settings and tears the
 * registry down on restart. Awake fills the instance slot and then raises OnInitialized.
 * RestartGame only requests the teardown, which LateUpdate performs.
 */
#include "framework/registry/ControllerManager.h"

#include <fmt/format.h>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

namespace {

engine::Handle<ControllerManager>& InstanceSlot() {
    static engine::Handle<ControllerManager> instance;
    return instance;
}

} // namespace

ControllerManager* ControllerManager::Instance() {
    return InstanceSlot().Get();
}

engine::Event<>& ControllerManager::OnInitialized() {
    // Belongs to no registry, so subscriptions remain when a restart destroys one.
    static engine::Event<> event;
    return event;
}

void ControllerManager::Awake() {
    if (Instance() == nullptr) {
        InstanceSlot() = engine::Handle<ControllerManager>(this);
        engine::DontDestroyOnLoad(GetGameObject());
        // Must follow the slot assignment: RegistryBoundController's handler looks up Instance()
        // and gives up on null.
        Plugins::Vorn::VornExtensions::VornActionExtension::SafeInvoke(OnInitialized());
    } else {
        // The first registry stays in charge; this one still applies the settings below.
        engine::Console::LogError("ControllerManager already exist!");
    }

    VornLog::VornLogController::IsLoggingEnabled = false;
    ApplyAppropriateGameSettings();

    // Every registry adds the handler once more; it only ever switches the capture off.
    engine::Runtime& runtime = GetRuntime();
    // Captures the runtime instead of this, because a restart can destroy the registry before the
    // application quits.
    runtime.OnQuitting().Add([&runtime] { runtime.Settings().CrashReporterCapturesExceptions = false; });
}

void ControllerManager::ApplyAppropriateGameSettings() {
    engine::Runtime& runtime = GetRuntime();
    engine::ApplicationSettings& settings = runtime.Settings();
    settings.RunInBackground = false;
    settings.TargetFrameRate = 60;
    settings.SleepTimeout = engine::ApplicationSettings::kSleepNever;

    const int64_t localMs = GetTime().LocalNowMilliseconds();
    // Keeps the seed within 0 to 999 even for negative times: -1 % 1000 is -1, and (-1 + 1000) %
    // 1000 is 999.
    const auto millisecond = static_cast<int32_t>((localMs % 1000 + 1000) % 1000);
    runtime.GetRandom().InitState(millisecond);

    ReArrangeGameResolution();
}

void ControllerManager::ReArrangeGameResolution() {
    engine::ApplicationSettings& settings = GetRuntime().Settings();
    const int width = settings.ScreenWidth;
    const int height = settings.ScreenHeight;
    engine::Console::Log(fmt::format("Original Resolution width: {}, height {}", width, height));
    if (width < 1000) {
        return;
    }
    const double newWidth = width * 0.75;
    const double newHeight = height * 0.75;
    engine::Console::Log(fmt::format("New Resolution width: {}, height {}", newWidth, newHeight));
    // The casts drop fractions: 2001 x 1125 gives 1500.75 x 843.75 and is set as 1500 x 843.
    settings.SetResolution(static_cast<int>(newWidth), static_cast<int>(newHeight), true);
}

void ControllerManager::RestartGame() {
    GetRuntime().Scenes().LoadScene(kLoaderSceneName);
    _isDestroyPending = true;
}

void ControllerManager::LateUpdate() {
    if (!_isDestroyPending) {
        return;
    }
    _isDestroyPending = false;
    // Needed because DontDestroyOnLoad keeps the object through the scene load.
    engine::Destroy(GetGameObject());
}

} // namespace Assets::Scripts
