#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/render/Bitmap.h"

// The pace of the memory for a drawn frame: a 720 x 1280 frame cleared and one translucent layer blended
// over all of it, with the renderer's own run kernels at their best (one run over the whole picture).
// Each drawn-frame benchmark reports itself as a multiple of this reference, measured in the same run
// between its own frames, so that its figure says how far the frame is from what the machine does at
// all, whatever the machine and its load.
namespace benchref {

// Clears the picture and blends the layer, each as one run over the whole of it.
void DrawReferenceFrame(engine::Bitmap& image);

// Times the part of each iteration the benchmark times, and every few frames (outside the benchmark's
// timing) one reference frame, at 720 x 1280 and, for a frame of another size, at that size too.
//
// A reference frame is timed as cold as the frames are: a frame draws into the picture it drew one frame
// before, with the logic of a frame (and any reference drawn between frames) in between, so the reference
// pictures are drawn untimed after one frame and timed after the next, with that frame's logic and its
// drawing in between. (Timed right after a first drawing, the reference would find its picture warm in the
// caches and take about two thirds of the time; BM_ReferenceFrame720x1280ClearAndOneLayer shows that pace.)
class FrameClock {
public:
    explicit FrameClock(int width = 720, int height = 1280);

    void Start() { _start = Now(); }
    void Stop(benchmark::State& state);
    // Sets the counters "x_ref" (the mean timed frame as a multiple of the mean 720 x 1280 reference
    // frame), "ref_ms" (that reference) and "of_60Hz" (the frame's share of a 16.67 ms frame); a frame of
    // another size also "x_ref_own", against the reference of its own size.
    void Report(benchmark::State& state);

private:
    using Clock = std::chrono::steady_clock;
    static Clock::time_point Now() { return Clock::now(); }
    static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

    Clock::time_point _start{};
    Clock::duration _frames{}, _reference{}, _referenceOwn{};
    long _frameCount = 0, _referenceCount = 0;
    bool _drawnBefore = false; // the reference pictures were drawn after the last frame
    engine::Bitmap _image, _imageOwn;
};

} // namespace benchref
