#include "bench/ReferenceFrame.h"

#include "engine/render/PixelRuns.h"

namespace benchref {

void DrawReferenceFrame(engine::Bitmap& image) {
    const int count = image.Width() * image.Height();
    engine::pixels::FillSpan(image.Row(0), count, {24, 28, 40, 255});
    engine::pixels::BlendSpan(image.Row(0), count, {250, 240, 230, 255}, 128);
    benchmark::DoNotOptimize(image.Data());
    benchmark::ClobberMemory();
}

FrameClock::FrameClock(int width, int height) : _image(720, 1280) {
    if (width != _image.Width() || height != _image.Height()) {
        _imageOwn.Resize(width, height);
    }
}

void FrameClock::Stop(benchmark::State& state) {
    _frames += Now() - _start;
    // One reference frame in four frames: often enough to see the same load as the frames around it. Its
    // pictures are drawn after the frame before, as a frame's picture is (see above).
    const long phase = ++_frameCount % 4;
    if (phase != 0 && !(phase == 1 && _drawnBefore)) {
        return;
    }
    state.PauseTiming();
    auto draw = [](engine::Bitmap& image, Clock::duration* total) {
        const Clock::time_point start = Now();
        DrawReferenceFrame(image);
        if (total != nullptr) {
            *total += Now() - start;
        }
    };
    const bool timed = phase == 1;
    draw(_image, timed ? &_reference : nullptr);
    if (_imageOwn.Width() > 0) {
        draw(_imageOwn, timed ? &_referenceOwn : nullptr);
    }
    _referenceCount += timed ? 1 : 0;
    _drawnBefore = !timed;
    state.ResumeTiming();
}

void FrameClock::Report(benchmark::State& state) {
    if (_frameCount == 0 || _referenceCount == 0) {
        return;
    }
    const double frame = Ms(_frames) / static_cast<double>(_frameCount);
    const double reference = Ms(_reference) / static_cast<double>(_referenceCount);
    state.counters["x_ref"] = frame / reference;
    state.counters["ref_ms"] = reference;
    state.counters["of_60Hz"] = frame / (1000.0 / 60.0);
    if (_imageOwn.Width() > 0) {
        state.counters["x_ref_own"] = frame / (Ms(_referenceOwn) / static_cast<double>(_referenceCount));
    }
}

} // namespace benchref

namespace {

// The reference itself, timed by the benchmark like the frames.
void BM_ReferenceFrame720x1280ClearAndOneLayer(benchmark::State& state) {
    engine::Bitmap image(720, 1280);
    for (auto _ : state) {
        benchref::DrawReferenceFrame(image);
    }
}
BENCHMARK(BM_ReferenceFrame720x1280ClearAndOneLayer)->Unit(benchmark::kMillisecond);

} // namespace
