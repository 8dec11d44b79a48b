/*
 * Controls voices on the stage's mixer on behalf of one component. The mixer is looked up for each
 * call, and without a stage playback does nothing and queries return defaults. The component holds
 * only voice ids: one for its own clip and a list for one-shots, paired by index with a list of
 * their volume scales.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Stage.h"

namespace engine {

AudioMixer* AudioSource::Mixer() const {
    Stage* stage = Stage::Of(GetRuntime());
    return stage ? &stage->Audio() : nullptr;
}

void AudioSource::Awake() {
    if (PlayOnAwake && Clip) {
        Play();
    }
}

void AudioSource::SetVolume(float volume) {
    // Stored even when there is no mixer, so a later Play uses it.
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioMixer* m = Mixer()) {
        m->SetVolume(_voice, Gain());
        for (std::size_t i = 0; i < _oneShots.size(); ++i) {
            // The scale given to PlayOneShot is applied again; otherwise a change of volume would
            // level all one-shots.
            m->SetVolume(_oneShots[i], Gain() * _oneShotScales[i]);
        }
    }
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (AudioMixer* m = Mixer()) {
        m->SetPitch(_voice, pitch);
        for (AudioMixer::VoiceId id : _oneShots) {
            m->SetPitch(id, pitch);
        }
    }
}

void AudioSource::PlayDelayed(float delay) {
    AudioMixer* m = Mixer();
    if (!m) {
        return;
    }
    // Only the clip's own voice is replaced; one-shots keep sounding. If Clip is null, Play
    // returns 0 and the source then counts as not playing.
    m->Stop(_voice);
    _voice = m->Play(Clip, Gain(), _pitch, Loop, delay);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    AudioMixer* m = Mixer();
    if (!m || !clip) {
        return;
    }
    // Forget one-shots that have ended.
    for (std::size_t i = _oneShots.size(); i-- > 0;) {
        // Runs from the back, so erasing an entry shifts only those already checked. Both lists
        // lose the same index to stay paired.
        if (!m->IsPlaying(_oneShots[i])) {
            _oneShots.erase(_oneShots.begin() + static_cast<std::ptrdiff_t>(i));
            _oneShotScales.erase(_oneShotScales.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Takes the source's current volume and pitch, and never loops, whatever Loop says.
    _oneShots.push_back(m->Play(std::move(clip), Gain() * volumeScale, _pitch, false));
    _oneShotScales.push_back(volumeScale);
}

void AudioSource::Stop() {
    if (AudioMixer* m = Mixer()) {
        m->Stop(_voice);
        for (AudioMixer::VoiceId id : _oneShots) {
            m->Stop(id);
        }
    }
    // Ids are forgotten even without a mixer, which makes repeated calls harmless, such as
    // OnDisable followed by OnDestroy.
    _voice = 0;
    _oneShots.clear();
    _oneShotScales.clear();
}

bool AudioSource::IsPlaying() const {
    const AudioMixer* m = Mixer();
    return m && m->IsPlaying(_voice);
}

float AudioSource::PlaybackTime() const {
    const AudioMixer* m = Mixer();
    return m ? m->Time(_voice) : 0.0f;
}

float AudioListener::Volume(const Runtime& runtime) {
    const Stage* stage = Stage::Of(runtime);
    // Without a stage the volume reads as full.
    return stage ? const_cast<Stage*>(stage)->Audio().ListenerVolume() : 1.0f;
}

void AudioListener::SetVolume(const Runtime& runtime, float volume) {
    if (Stage* stage = Stage::Of(runtime)) {
        stage->Audio().SetListenerVolume(std::clamp(volume, 0.0f, 1.0f));
    }
}

} // namespace engine
