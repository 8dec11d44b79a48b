#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {

// Sound through the default SDL audio device. The main thread mixes a little ahead once per frame and
// queues the samples, so the device thread never touches the mixer.
class SdlAudioOutput final : public IAudioOutput {
public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // False (with the reason) when there is no audio device; the caller then uses the silent output.
    bool Open(int sampleRate, std::string* error = nullptr);
    void Pump(AudioMixer& mixer, double seconds) override;

private:
    unsigned _device = 0;
    int _sampleRate = 0;
    std::vector<float> _buffer;
};

} // namespace engine
