#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Plays clips on voices and mixes them into mono samples. The output device pulls from it on the main
// thread, once per frame, so nothing here is shared with another thread.
class AudioMixer {
public:
    using VoiceId = std::uint32_t;

    explicit AudioMixer(int sampleRate = AudioClip::kSampleRate) : _sampleRate(sampleRate) {}

    // Starts a voice after `delaySeconds`; pitch scales the playback speed. Returns 0 for no clip.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop,
                 float delaySeconds = 0.0f);
    void Stop(VoiceId id);
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    // True from Play until the clip ends (never for a loop) or Stop; a delayed voice counts as playing.
    bool IsPlaying(VoiceId id) const;
    // Seconds into the clip, or 0 for a voice that is not playing.
    float Time(VoiceId id) const;

    // The global volume that every voice is multiplied by.
    void SetListenerVolume(float volume) { _listenerVolume = volume; }
    float ListenerVolume() const { return _listenerVolume; }

    // Mixes the next `count` samples (added onto `out`, which the caller clears) and advances all voices.
    void Mix(float* out, int count);
    // Advances all voices without producing sound, for the silent output.
    void Advance(int count) { Mix(nullptr, count); }

    int SampleRate() const { return _sampleRate; }
    int ActiveVoices() const { return static_cast<int>(_voices.size()); }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0; // in clip samples
        double delay = 0.0;    // output samples still to wait
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    int _sampleRate;
    float _listenerVolume = 1.0f;
    VoiceId _nextId = 1;
    std::vector<Voice> _voices;
};

// Where mixed sound goes. The runtime calls Pump once per frame with the frame's real duration.
class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    virtual void Pump(AudioMixer& mixer, double seconds) = 0;
};

// Plays nothing, but keeps the voices moving in step with time, so that clips end when they would.
class SilentAudioOutput final : public IAudioOutput {
public:
    void Pump(AudioMixer& mixer, double seconds) override;

private:
    double _carry = 0.0;
};

} // namespace engine
