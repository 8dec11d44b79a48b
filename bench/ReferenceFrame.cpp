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
    // One reference frame in four frames: often enough to see the same load as the frames around it.
    if (++_frameCount % 4 != 1) {
        return;
    }
    state.PauseTiming();
    // The reference runs warm, as a loop of such frames would: its picture is drawn once untimed first.
    auto time = [](engine::Bitmap& image, Clock::duration& total) {
        DrawReferenceFrame(image);
        const Clock::time_point start = Now();
        DrawReferenceFrame(image);
        total += Now() - start;
    };
    time(_image, _reference);
    if (_imageOwn.Width() > 0) {
        time(_imageOwn, _referenceOwn);
    }
    ++_referenceCount;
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
