#include "engine/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
constexpr double kLeadSeconds = 0.08; // how far ahead of the device the queue is kept
}

SdlAudioOutput::~SdlAudioOutput() {
    if (_device) {
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioOutput::Open(int sampleRate, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) {
            *error = SDL_GetError();
        }
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_device) {
        if (error) {
            *error = SDL_GetError();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _sampleRate = sampleRate;
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioOutput::Pump(AudioMixer& mixer, double) {
    if (!_device) {
        return;
    }
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(_device) / sizeof(float));
    const int wanted = static_cast<int>(kLeadSeconds * _sampleRate) - queued;
    if (wanted <= 0) {
        return;
    }
    _buffer.assign(static_cast<std::size_t>(wanted), 0.0f);
    mixer.Mix(_buffer.data(), wanted);
    for (float& s : _buffer) {
        s = std::clamp(s, -1.0f, 1.0f);
    }
    SDL_QueueAudio(_device, _buffer.data(), static_cast<Uint32>(_buffer.size() * sizeof(float)));
}

} // namespace engine
