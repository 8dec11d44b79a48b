/*
 * Checks generated tones, the mixer's voices and the haptics log without a sound device. A silent
 * output pumps the mixer one frame at a time, so a test can ask whether a voice still plays at a
 * chosen moment; the volume test mixes straight into a buffer and reads a sample instead. Each
 * test builds its own objects, so none depends on another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/haptics/Haptics.h"

using namespace engine;

namespace {
// Runs the silent output for `seconds` in steps of one 60 Hz frame.
void RunFor(SilentAudioOutput& out, AudioMixer& mixer, double seconds) {
    // The tolerance keeps rounding in the summed steps from adding a frame: 0.1 s is six steps
    // even if their sum lands just under 0.1.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) {
        out.Pump(mixer, 1.0 / 60.0);
    }
}
} // namespace

TEST(AudioClip, ToneHasItsLengthAndStaysWithinItsVolume) {
    auto clip = AudioClip::Tone("beep", 440, 0.25f, Waveform::Square, 0.4f);
    EXPECT_NEAR(clip->Length(), 0.25f, 1e-3f);
    float peak = 0;
    for (float s : clip->Samples()) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_NEAR(peak, 0.4f, 1e-3f);
    EXPECT_NEAR(clip->Samples().front(), 0.0f, 1e-3f); // faded in, no click
}

TEST(AudioMixer, VoicesEndWhenTheirClipEndsScaledByPitchAndDelay) {
    auto clip = AudioClip::Tone("t", 300, 0.5f);
    struct Case {
        float pitch, delay;
        bool loop;
        // The clip's length over the pitch, plus the delay: 0.5 / 2 = 0.25 s, and 0.5 + 0.3 = 0.8
        // s.
        double endsAfter; // < 0: never
    } cases[] = {{1, 0, false, 0.5}, {2, 0, false, 0.25}, {1, 0.3f, false, 0.8}, {1, 0, true, -1}};
    for (const Case& c : cases) {
        AudioMixer mixer;
        SilentAudioOutput out;
        auto id = mixer.Play(clip, 1, c.pitch, c.loop, c.delay);
        // A looping voice is checked around 3 s, six times its clip's length.
        const double end = c.endsAfter < 0 ? 3.0 : c.endsAfter;
        RunFor(out, mixer, end - 0.05);
        EXPECT_TRUE(mixer.IsPlaying(id)) << c.pitch << " " << c.delay;
        RunFor(out, mixer, 0.1);
        EXPECT_EQ(mixer.IsPlaying(id), c.endsAfter < 0) << c.pitch << " " << c.delay;
    }
}

TEST(AudioMixer, ListenerVolumeAndVoiceVolumeScaleTheMix) {
    auto clip = std::make_shared<AudioClip>("dc", std::vector<float>(100, 0.5f));
    AudioMixer mixer;
    mixer.Play(clip, 0.5f, 1, false);
    mixer.SetListenerVolume(0.5f);
    std::vector<float> out(10, 0.0f);
    mixer.Mix(out.data(), 10);
    // Sample 0.5 × voice 0.5 × listener 0.5 = 0.125.
    EXPECT_FLOAT_EQ(out[5], 0.125f);
    mixer.SetListenerVolume(0.0f);
    std::fill(out.begin(), out.end(), 0.0f);
    mixer.Mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[5], 0.0f);
}

TEST(AudioMixer, StopEndsAVoiceAndNoClipPlaysNothing) {
    AudioMixer mixer;
    auto id = mixer.Play(AudioClip::Tone("t", 300, 1), 1, 1, true);
    mixer.Stop(id);
    EXPECT_FALSE(mixer.IsPlaying(id));
    // Id 0 stands for no voice, so it never counts as playing.
    EXPECT_EQ(mixer.Play(nullptr, 1, 1, false), 0u);
    EXPECT_FALSE(mixer.IsPlaying(0));
}

TEST(Haptics, RecordsWhatPlaysOnlyWhileSwitchedOn) {
    Haptics haptics;
    haptics.PlayEmphasis(0.02f, 80);
    haptics.SetActive(false);
    haptics.PlayConstant(1, 2, 3);
    haptics.PlayPreset(HapticPresets::Success);
    haptics.Stop();
    // The constant and the preset are dropped while haptics are off, but Stop is still recorded,
    // after the emphasis.
    ASSERT_EQ(haptics.Played().size(), 2u);
    EXPECT_EQ(haptics.Played()[0], (HapticEvent{HapticEvent::Kind::Emphasis, 0.02f, 80}));
    EXPECT_EQ(haptics.Played()[1].kind, HapticEvent::Kind::Stop);
}
