#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

// Plays clips at its object: its own clip (once, delayed or looping) and any number of one-shots over it.
// Volume and pitch changes reach the sound that is playing.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> Clip;
    bool Loop = false;
    bool PlayOnAwake = false;
    bool Mute = false;

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);

    void Play() { PlayDelayed(0.0f); }
    // Replaces what the clip was playing, after `delay` seconds.
    void PlayDelayed(float delay);
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Stops the clip and the one-shots.
    void Stop();
    // Whether its own clip plays (or waits for its delay); one-shots do not count.
    bool IsPlaying() const;
    // Seconds into its own clip.
    float PlaybackTime() const;

protected:
    void Awake() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    AudioMixer* Mixer() const;
    float Gain() const { return Mute ? 0.0f : _volume; }

    float _volume = 1.0f;
    float _pitch = 1.0f;
    AudioMixer::VoiceId _voice = 0;
    std::vector<AudioMixer::VoiceId> _oneShots;
    std::vector<float> _oneShotScales;
};

// The global volume that every sound is multiplied by (the player's mute switch sets it to 0).
class AudioListener {
public:
    static float Volume(const Runtime& runtime);
    static void SetVolume(const Runtime& runtime, float volume);
};

} // namespace engine
