#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Assets::Scripts {

// The interface sounds and the global mute. The clips and the five sources come from the scene; an
// operation whose source or clip is missing does nothing.
class AudioController : public engine::Component {
public:
    static constexpr double kFadeOutSeconds = 2.0;
    static constexpr float kStarCollectPitchStep = 0.01f;

    std::shared_ptr<const engine::AudioClip> ButtonAudioClip;
    std::shared_ptr<const engine::AudioClip> PopAudioClip;
    std::shared_ptr<const engine::AudioClip> StarCollectAudioClip;

    engine::Handle<engine::AudioSource> SoundAudioSource;
    engine::Handle<engine::AudioSource> ButtonAudioSource;
    engine::Handle<engine::AudioSource> MusicAudioSource;
    engine::Handle<engine::AudioSource> PopAudioSource;
    engine::Handle<engine::AudioSource> StarAudioSource;

    void PlayButtonClickSound();
    // Global listener volume 0 when muted, 1 otherwise.
    virtual void SetAudioMuteStatus(bool mute);

    void PlaySoundOneShot(std::shared_ptr<const engine::AudioClip> clip);
    // Replaces what the sound source plays: the clip, once or repeating, after `delay` seconds.
    void PlaySound(std::shared_ptr<const engine::AudioClip> clip, bool repeat, float delay);
    void StopSound();
    void PlayMusic();
    void StopMusic();
    // Each star plays a little higher than the one before, until the pitch is reset.
    void PlayStarCollectSound();
    void ResetStarCollectPitch();
    // Turns the source's volume down to 0 over two seconds; the source keeps playing silently.
    void StopSoundWithFade();
    void StopMusicWithFade();
    void ResetPopPitch() {}

private:
    void FadeOut(engine::AudioSource* source);
};

} // namespace Assets::Scripts
