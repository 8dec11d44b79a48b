#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "framework/utils/PreferenceStoreSlot.h"
#include "plugins/VornLog/VornLogController.h"

namespace platform {
class PreferenceStore;
}

namespace Assets::Scripts {

enum class PerformanceLevel { Low = 0, Medium = 1, High = 2 };
std::string_view ToString(PerformanceLevel level);

// The frame rate over a window of frames: each frame counts as 1 / its length, rounded to the
// nearest whole number (halves to even); frames of 24 or fewer per second are critical. A frame of
// zero or negative length says nothing about the rate and is skipped.
struct FrameRateWindow {
    static constexpr float kCriticalFps = 24.0f;

    float AvarageFPS = 0.0f;
    int32_t CriticalFpsCount = 0;
    int32_t FrameCount = 0;

    void AddFrame(double unscaledSeconds);
    void Reset() { *this = {}; }
};

// The level a window's average leaves: High needs more than 40 frames per second, Medium more than
// 20; below that the level drops by one. Low stays Low.
PerformanceLevel EvaluatePerformanceLevel(PerformanceLevel current, float averageFps);

// Measures the frame rate from 5 s after start in windows of 10 s and lowers the stored level
// ("UserPerformanceLevel") on a slow device, one level per window at most, until it is Low. The
// level is never raised again.
class PerformanceController : public engine::Component {
public:
    static constexpr const char* kPerformanceLevelKey = "UserPerformanceLevel";
    static constexpr double kStartDelaySeconds = 5.0;
    static constexpr double kWindowSeconds = 10.0;

    // Raised on each downgrade with the new level.
    engine::Event<PerformanceLevel> OnPerformanceLevelUpdated;

    void UsePreferenceStore(platform::PreferenceStore& store) { _store.Use(store); }
    platform::PreferenceStore* GetPreferenceStore() const { return _store.GetIfSet(); }

    PerformanceLevel CurrentPerformanceLevel() const { return _currentPerformanceLevel; }
    float AvarageFPS() const { return _window.AvarageFPS; }
    int32_t CriticalFpsCount() const { return _window.CriticalFpsCount; }

    // The stored level; High when none is stored.
    PerformanceLevel GetInitialPerformanceLevel();

    void StartFpsTestCoroutine(double startDelay);
    void StopFpsTestCoroutine();
    void StartFpsLoggerCoroutine();
    void StopFpsLoggerCoroutine();
    void ResetFpsCount() { _window.Reset(); }
    void InitializeVariables();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine FpsTestCoroutine(double startDelay);
    engine::Routine FpsLoggerCoroutine();
    void StoreLevel(PerformanceLevel level);

    PerformanceLevel _currentPerformanceLevel = PerformanceLevel::High;
    FrameRateWindow _window;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "PerformanceController"};
    engine::RoutineHandle _fpsTestCoroutine;
    engine::RoutineHandle _fpsLoggerCoroutine;
    PreferenceStoreSlot _store{"PerformanceController"};
};

} // namespace Assets::Scripts
