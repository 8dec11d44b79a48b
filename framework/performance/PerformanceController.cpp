/*
 * Samples every frame into one shared window and judges that window at fixed intervals. Update
 * feeds the window, while FpsTestCoroutine reads its average, stores the resulting level,
 * announces a change and empties the window for the next round. Start has to load the stored level
 * before it starts the coroutine, because the loop's condition and each evaluation begin from the
 * current level.
 */
#include "framework/performance/PerformanceController.h"

#include <cmath>

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/PreferenceStore.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Assets::Plugins::Vorn::VornExtensions::VornActionExtension;

std::string_view ToString(PerformanceLevel level) {
    switch (level) {
    case PerformanceLevel::Low:
        return "Low";
    case PerformanceLevel::Medium:
        return "Medium";
    case PerformanceLevel::High:
        return "High";
    }
    return "Unknown";
}

void FrameRateWindow::AddFrame(double unscaledSeconds) {
    // Written as a negated comparison so that NaN is skipped too; a plain <= 0.0 test would let it
    // into the average.
    if (!(unscaledSeconds > 0.0)) {
        return;
    }
    // The default rounding mode rounds halves to the even neighbour.
    const float fps = static_cast<float>(std::nearbyint(1.0 / unscaledSeconds));
    // Running mean, so no frame list is kept: with an average of 60 over 2 frames, a frame at 30
    // gives (60 * 2 + 30) / 3 = 50. FrameCount must still hold the old count here.
    AvarageFPS = (AvarageFPS * static_cast<float>(FrameCount) + fps) / static_cast<float>(FrameCount + 1);
    ++FrameCount;
    // Compares the rounded rate: a frame of 0.041 s is about 24.4 per second, becomes 24 and
    // counts as critical.
    if (fps <= kCriticalFps) {
        ++CriticalFpsCount;
    }
}

PerformanceLevel EvaluatePerformanceLevel(PerformanceLevel current, float averageFps) {
    switch (current) {
    case PerformanceLevel::High:
        // The bound itself is too slow: an average of exactly 40 gives Medium. Even an average of
        // 10 drops High only to Medium; Low needs another window.
        return averageFps > 40.0f ? PerformanceLevel::High : PerformanceLevel::Medium;
    case PerformanceLevel::Medium:
        return averageFps > 20.0f ? PerformanceLevel::Medium : PerformanceLevel::Low;
    case PerformanceLevel::Low:
        return PerformanceLevel::Low;
    }
    return current;
}

void PerformanceController::Start() {
    InitializeVariables();
    _currentPerformanceLevel = GetInitialPerformanceLevel();
    _logController.Log(VornLog::VornLogLevels::Warning,
                       "CurrentPerformanceLevel -> " + std::string(ToString(_currentPerformanceLevel)));
    StartFpsTestCoroutine(kStartDelaySeconds);
}

void PerformanceController::Update() {
    // Unscaled time keeps the game's time scale out of the measured rate.
    _window.AddFrame(GetTime().UnscaledDeltaTime());
}

void PerformanceController::InitializeVariables() {
    _window.Reset();
}

PerformanceLevel PerformanceController::GetInitialPerformanceLevel() {
    platform::PreferenceStore* store = &_store.Get();
    if (store == nullptr || !store->Plain().HasKey(kPerformanceLevelKey)) {
        return PerformanceLevel::High;
    }
    const int stored = store->Plain().GetInt(kPerformanceLevelKey, static_cast<int>(PerformanceLevel::High));
    // Checked before the cast, so a stored value such as -1 or 3 becomes High rather than a level
    // without an enumerator.
    if (stored < static_cast<int>(PerformanceLevel::Low) ||
        stored > static_cast<int>(PerformanceLevel::High)) {
        return PerformanceLevel::High;
    }
    return static_cast<PerformanceLevel>(stored);
}

void PerformanceController::StoreLevel(PerformanceLevel level) {
    if (platform::PreferenceStore* store = &_store.Get()) {
        store->Plain().SetInt(kPerformanceLevelKey, static_cast<int>(level));
    }
}

void PerformanceController::StartFpsTestCoroutine(double startDelay) {
    // Stopping first keeps a second test loop from resetting the window that the first is filling.
    StopFpsTestCoroutine();
    _fpsTestCoroutine = StartRoutine(FpsTestCoroutine(startDelay));
}

void PerformanceController::StopFpsTestCoroutine() {
    if (_fpsTestCoroutine.IsSet())
        StopRoutine(_fpsTestCoroutine);
}

void PerformanceController::StartFpsLoggerCoroutine() {
    StopFpsLoggerCoroutine();
    _fpsLoggerCoroutine = StartRoutine(FpsLoggerCoroutine());
}

void PerformanceController::StopFpsLoggerCoroutine() {
    if (_fpsLoggerCoroutine.IsSet())
        StopRoutine(_fpsLoggerCoroutine);
}

engine::Routine PerformanceController::FpsTestCoroutine(double startDelay) {
    co_await engine::WaitForSeconds(startDelay);
    // Drops the frames Update collected during the delay. From Start, the first judgement
    // therefore comes after 5 + 10 = 15 s.
    _window.Reset();
    co_await engine::WaitForSeconds(kWindowSeconds);
    while (_currentPerformanceLevel != PerformanceLevel::Low) {
        const PerformanceLevel next = EvaluatePerformanceLevel(_currentPerformanceLevel, _window.AvarageFPS);
        // Stored even when unchanged, so the key exists after the first judged window.
        StoreLevel(next);
        if (next != _currentPerformanceLevel) {
            // Set before the event, so a listener that asks CurrentPerformanceLevel() already sees
            // the new level.
            _currentPerformanceLevel = next;
            VornActionExtension::SafeInvoke(OnPerformanceLevelUpdated, next);
        }
        _window.Reset();
        co_await engine::WaitForSeconds(kWindowSeconds);
    }
}

engine::Routine PerformanceController::FpsLoggerCoroutine() {
    for (;;) {
        co_await engine::WaitForSeconds(kWindowSeconds);
        _window.Reset();
    }
}

} // namespace Assets::Scripts
