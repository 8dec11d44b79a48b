/*
 * Plays sounds through the controller on a fresh runtime for each test and reads the outcome back
 * from the sources, the listener and the stage's voice count. The fixture makes the runtime first,
 * then the stage on it, then the controller's object. A test hands the controller its own sources,
 * so the fields it leaves unset exercise the paths without one.
 */
#include "framework/audio/AudioController.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"

using namespace Assets::Scripts;

namespace {

struct AudioControllerTest : ::testing::Test {
    engine::Runtime runtime;
    engine::Stage stage{runtime};
    AudioController& audio = engine::GameObject::Create("AudioController").AddComponent<AudioController>();
    std::shared_ptr<const engine::AudioClip> clip = engine::AudioClip::Tone("beep", 440, 5.0f);

    engine::AudioSource& Source(const char* name) {
        return engine::GameObject::Create(name, &audio.GetGameObject()).AddComponent<engine::AudioSource>();
    }
};

TEST_F(AudioControllerTest, MuteSetsTheListenerVolume) {
    audio.SetAudioMuteStatus(true);
    EXPECT_EQ(engine::AudioListener::Volume(runtime), 0.0f);
    audio.SetAudioMuteStatus(false);
    EXPECT_EQ(engine::AudioListener::Volume(runtime), 1.0f);
}

TEST_F(AudioControllerTest, StarsClimbInPitchUntilReset) {
    engine::AudioSource& star = Source("Star");
    audio.StarAudioSource = star;
    audio.StarCollectAudioClip = clip;
    for (int i = 0; i < 3; ++i)
        audio.PlayStarCollectSound();
    // Three plays end 0.03 above the reset pitch of 1. Raising it by one percent of itself each
    // time would give 1.030301, outside the tolerance.
    EXPECT_NEAR(star.Pitch(), 1.03f, 1e-6);
    EXPECT_EQ(stage.Audio().ActiveVoices(), 3);
    audio.ResetStarCollectPitch();
    EXPECT_EQ(star.Pitch(), 1.0f);
}

TEST_F(AudioControllerTest, SoundsReplaceEachOtherAndFadeOutOverTwoSeconds) {
    engine::AudioSource& sound = Source("Sound");
    audio.SoundAudioSource = sound;
    audio.PlaySound(clip, true, 0.5f);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_TRUE(sound.Loop);
    audio.PlaySound(clip, false, 0.0f);
    EXPECT_EQ(stage.Audio().ActiveVoices(), 1) << "the earlier sound was stopped";

    audio.StopSoundWithFade();
    for (int i = 0; i < 60; ++i)
        runtime.Tick(1.0 / 60.0);
    EXPECT_NEAR(sound.Volume(), 0.25f, 0.02f) << "out-quad: a quarter left halfway";
    // One frame more than the second that is left, so that rounding in the summed steps of 1/60
    // cannot leave the fade unfinished.
    for (int i = 0; i < 61; ++i)
        runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(sound.Volume(), 0.0f);
    EXPECT_TRUE(sound.IsPlaying()) << "it keeps playing, silently";

    audio.StopSound();
    EXPECT_FALSE(sound.IsPlaying());
    // Without sources or clips nothing happens.
    audio.PlayButtonClickSound();
    audio.PlayMusic();
}

} // namespace
