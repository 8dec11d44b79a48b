#pragma once

namespace engine {

// Application-wide settings that the game applies at start-up and the front end honours. The time
// scale lives on the clock (Time::SetTimeScale).
struct ApplicationSettings {
    static constexpr int kSleepNever = -1;
    static constexpr int kSleepSystemSetting = -2;

    bool RunInBackground = false;
    // Frames per second the front end aims for; -1 lets the platform choose.
    int TargetFrameRate = -1;
    // Seconds before the screen dims, or kSleepNever / kSleepSystemSetting.
    int SleepTimeout = kSleepSystemSetting;
    // The screen's resolution in pixels; the front end sets the device's size at start-up.
    int ScreenWidth = 1080;
    int ScreenHeight = 1920;
    bool FullScreen = true;
    // Milliseconds per frame the loader may spend uploading loaded assets to the graphics device.
    int AssetUploadTimeSliceMs = 2;
    // Whether the crash reporter records unhandled exceptions.
    bool CrashReporterCapturesExceptions = true;

    void SetResolution(int width, int height, bool fullScreen) {
        ScreenWidth = width;
        ScreenHeight = height;
        FullScreen = fullScreen;
    }
};

} // namespace engine
