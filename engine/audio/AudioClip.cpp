/*
 * Generates clips sample by sample at kSampleRate: a waveform or random value is scaled by the
 * volume and by a short edge envelope, and the finished buffer is moved into a shared clip.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace engine {

namespace {
// Linear fade-in and fade-out of a few milliseconds.
float Edges(std::size_t i, std::size_t n, int rate) {
    // The ramp in samples: 176.4 at 44100 Hz.
    const float ramp = 0.004f * static_cast<float>(rate);
    const float fromStart = static_cast<float>(i) / ramp;
    const float toEnd = static_cast<float>(n - i) / ramp;
    // The smaller ramp wins, so a clip shorter than two ramps never reaches full level: 100
    // samples peak at about 0.28. Callers keep i below n, as n - i is unsigned.
    return std::min({1.0f, fromStart, toEnd});
}
} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _sampleRate(sampleRate) {}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float startHz, float seconds, Waveform wave,
                                           float volume, float endHz) {
    // An end frequency of zero or less means no glide.
    if (endHz <= 0.0f) {
        endHz = startHz;
    }
    // A negative length becomes an empty clip, which the mixer declines to play.
    const std::size_t n = static_cast<std::size_t>(std::max(0.0f, seconds) * kSampleRate);
    std::vector<float> samples(n);
    double phase = 0.0; // in cycles
    for (std::size_t i = 0; i < n; ++i) {
        // Runs from 0 on the first sample to 1 on the last; the check avoids dividing by zero for
        // a single sample.
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        const double hz = startHz + (endHz - startHz) * t;
        const double f = phase - std::floor(phase);
        float v = 0.0f;
        switch (wave) {
        case Waveform::Sine:
            v = static_cast<float>(std::sin(2.0 * std::numbers::pi * f));
            break;
        case Waveform::Square:
            v = f < 0.5 ? 1.0f : -1.0f;
            break;
        case Waveform::Triangle:
            // Rises from -1 at f = 0 to 1 at f = 0.5, then falls back towards -1.
            v = static_cast<float>(f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f);
            break;
        case Waveform::Saw:
            v = static_cast<float>(2.0 * f - 1.0);
            break;
        }
        samples[i] = v * volume * Edges(i, n, kSampleRate);
        // Adding up the phase keeps the wave continuous while the frequency glides; multiplying
        // the current frequency by the elapsed time would bend the pitch wrongly.
        phase += hz / kSampleRate;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Noise(std::string name, float seconds, float volume, unsigned seed) {
    const std::size_t n = static_cast<std::size_t>(std::max(0.0f, seconds) * kSampleRate);
    std::vector<float> samples(n);
    std::minstd_rand rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        // Falls linearly from 1 to 1/n. An empty clip never enters the loop, so n is not zero
        // here.
        const float decay = 1.0f - static_cast<float>(i) / static_cast<float>(n);
        samples[i] = dist(rng) * volume * decay * Edges(i, n, kSampleRate);
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples));
}

} // namespace engine
