/*
 * Keeps a list of playing voices and advances them by output samples, adding their sound to a
 * buffer or, with no buffer, only moving their positions. Callers hold ids rather than pointers,
 * because the list moves its elements as voices come and go; an id whose voice has ended simply
 * finds nothing. The silent output drives the same path from elapsed time.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                                     bool loop, float delaySeconds) {
    if (!clip || clip->Samples().empty()) {
        // Ids start at 1, so 0 can stand for no voice.
        return 0;
    }
    Voice v;
    v.id = _nextId++;
    v.clip = std::move(clip);
    // Kept in output samples: 0.5 s at 44100 Hz is 22050. A negative delay starts at once.
    v.delay = std::max(0.0, static_cast<double>(delaySeconds) * _sampleRate);
    v.volume = volume;
    v.pitch = pitch;
    v.loop = loop;
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == id; });
    return it == _voices.end() ? nullptr : &*it;
}
const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

void AudioMixer::Stop(VoiceId id) {
    std::erase_if(_voices, [&](const Voice& v) { return v.id == id; });
}
void AudioMixer::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) {
        v->volume = volume;
    }
}
void AudioMixer::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) {
        v->pitch = pitch;
    }
}
void AudioMixer::SetLoop(VoiceId id, bool loop) {
    if (Voice* v = Find(id)) {
        v->loop = loop;
    }
}
bool AudioMixer::IsPlaying(VoiceId id) const {
    return id != 0 && Find(id) != nullptr;
}

float AudioMixer::Time(VoiceId id) const {
    const Voice* v = Find(id);
    // Measured in the clip's own time, so at pitch 2 it runs twice as fast as real time.
    return v ? static_cast<float>(v->position / v->clip->SampleRate()) : 0.0f;
}

void AudioMixer::Mix(float* out, int count) {
    for (Voice& v : _voices) {
        const std::vector<float>& s = v.clip->Samples();
        const double n = static_cast<double>(s.size());
        // Clip samples per output sample: a 22050 Hz clip at pitch 1 on a 44100 Hz output steps by
        // 0.5. A negative pitch counts as 0 and holds the position.
        const double step = std::max(0.0f, v.pitch) * v.clip->SampleRate() / _sampleRate;
        const float gain = v.volume * _listenerVolume;
        int i = 0;
        if (v.delay > 0.0) {
            // Rounded up to whole samples and limited to this block; a longer delay carries over
            // to the next call.
            const int wait = static_cast<int>(std::min<double>(count, std::ceil(v.delay)));
            v.delay -= wait;
            i = wait;
        }
        if (!out) { // silent: jump ahead
            v.position += step * (count - i);
            if (v.loop && n > 0) {
                v.position = std::fmod(v.position, n);
            }
            continue;
        }
        for (; i < count && v.position < n; ++i) {
            // Takes the sample at or before the position, without interpolation. The sum is not
            // clamped, so overlapping voices may exceed 1.
            out[i] += s[static_cast<std::size_t>(v.position)] * gain;
            v.position += step;
            if (v.loop && v.position >= n) {
                // Subtracting the length rather than resetting to 0 keeps the fraction, so the
                // loop does not drift.
                v.position -= n;
            }
        }
    }
    // Done after the loop, since erasing inside it would invalidate the iteration. Looping voices
    // stay until Stop, or until SetLoop turns looping off and they reach the end.
    std::erase_if(_voices, [](const Voice& v) {
        return !v.loop && v.delay <= 0.0 && v.position >= static_cast<double>(v.clip->Samples().size());
    });
}

void SilentAudioOutput::Pump(AudioMixer& mixer, double seconds) {
    _carry += seconds * mixer.SampleRate();
    const int whole = static_cast<int>(_carry);
    // Keeps the fraction for the next frame: 0.0125 s at 44100 Hz is 551.25, so 551 samples
    // advance and 0.25 remains.
    _carry -= whole;
    if (whole > 0) {
        mixer.Advance(whole);
    }
}

} // namespace engine
