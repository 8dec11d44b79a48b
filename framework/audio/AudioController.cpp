/*
 * Plays interface sounds, music and star sounds through audio sources held by handle, resolved
 * again at each call. One-shots, PlaySound and its fade all work on the same SoundAudioSource.
 * Fades change a source's own volume while muting changes the listener's, so neither overwrites
 * the other.
 */
#include "framework/audio/AudioController.h"

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/tween/TweenManager.h"

namespace Assets::Scripts {

void AudioController::PlayButtonClickSound() {
    if (engine::AudioSource* source = ButtonAudioSource.Get(); source != nullptr && ButtonAudioClip) {
        source->PlayOneShot(ButtonAudioClip);
    }
}

void AudioController::SetAudioMuteStatus(bool mute) {
    engine::AudioListener::SetVolume(GetRuntime(), mute ? 0.0f : 1.0f);
}

void AudioController::PlaySoundOneShot(std::shared_ptr<const engine::AudioClip> clip) {
    if (engine::AudioSource* source = SoundAudioSource.Get(); source != nullptr && clip) {
        source->PlayOneShot(std::move(clip));
    }
}

void AudioController::PlaySound(std::shared_ptr<const engine::AudioClip> clip, bool repeat, float delay) {
    engine::AudioSource* source = SoundAudioSource.Get();
    if (source == nullptr) {
        return;
    }
    // Stopped first, so that the old sound does not run on through the new one's delay.
    StopSound();
    source->Clip = std::move(clip);
    source->Loop = repeat;
    source->PlayDelayed(delay);
}

void AudioController::StopSound() {
    if (engine::AudioSource* source = SoundAudioSource.Get(); source != nullptr && source->IsPlaying()) {
        source->Stop();
    }
}

void AudioController::PlayMusic() {
    // Starting only an idle source keeps a repeated call from restarting the music.
    if (engine::AudioSource* source = MusicAudioSource.Get(); source != nullptr && !source->IsPlaying()) {
        source->Play();
    }
}

void AudioController::StopMusic() {
    if (engine::AudioSource* source = MusicAudioSource.Get(); source != nullptr && source->IsPlaying()) {
        source->Stop();
    }
}

void AudioController::PlayStarCollectSound() {
    if (engine::AudioSource* source = StarAudioSource.Get(); source != nullptr && StarCollectAudioClip) {
        source->PlayOneShot(StarCollectAudioClip);
        // Raised after playing, so the first star sounds at the current pitch: from 1, the third
        // star is started at 1.02. Nothing here caps the rise; it lasts until
        // ResetStarCollectPitch.
        source->SetPitch(source->Pitch() + kStarCollectPitchStep);
    }
}

void AudioController::ResetStarCollectPitch() {
    if (engine::AudioSource* source = StarAudioSource.Get()) {
        source->SetPitch(1.0f);
    }
}

void AudioController::StopSoundWithFade() {
    FadeOut(SoundAudioSource.Get());
}
void AudioController::StopMusicWithFade() {
    FadeOut(MusicAudioSource.Get());
}

void AudioController::FadeOut(engine::AudioSource* source) {
    if (source == nullptr) {
        return;
    }
    // The tween runs on after this method returns, so its callbacks hold a handle and check it on
    // each use instead of keeping the raw pointer.
    engine::Handle<engine::AudioSource> target(source);
    // The fade starts from the source's current volume, whatever it is, and is linked to the
    // source's life.
    GetRuntime()
        .Tweens()
        .To<float>([target] { return target.Get() != nullptr ? target->Volume() : 0.0f; },
                   [target](float volume) {
                       if (engine::AudioSource* live = target.Get())
                           live->SetVolume(volume);
                   },
                   0.0f, kFadeOutSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetLink(source->LifeToken());
}

} // namespace Assets::Scripts
