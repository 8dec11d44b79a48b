#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw };

// A mono sound in memory. The game ships no sound files, so its clips are generated tones and noises.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);

    // A tone gliding from startHz to endHz, with short fades at both ends so that it does not click.
    static std::shared_ptr<AudioClip> Tone(std::string name, float startHz, float seconds,
                                           Waveform wave = Waveform::Sine, float volume = 0.5f,
                                           float endHz = 0.0f);
    // White noise fading out over its length; the seed makes it repeatable.
    static std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float volume = 0.3f,
                                            unsigned seed = 1);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const { return _samples; }
    float Length() const { return static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate); }

private:
    std::string _name;
    std::vector<float> _samples;
    int _sampleRate;
};

} // namespace engine
