#include "engine/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>

namespace engine {

namespace {
constexpr double kLeadSeconds = 0.08; // how far ahead of the device the queue is kept

// The sound library of the desktop writes a line of its own to the error output for every device it
// tries and does not find (about eight on a machine without a sound card), before SDL gives up with one
// reason. Those lines go to a handler that drops them while the device opens; the game says "no sound"
// once, with SDL's reason. The library is the one SDL loads itself, so a machine without it has
// nothing to quiet.
void DropSoundLibraryMessage(const char*, int, const char*, int, const char*, ...) {}

class QuietSoundLibrary {
public:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);

    QuietSoundLibrary() {
        _library = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
        if (_library == nullptr) {
            _library = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        }
        if (_library != nullptr) {
            _set = reinterpret_cast<SetHandler>(::dlsym(_library, "snd_lib_error_set_handler"));
        }
        if (_set != nullptr) {
            _set(&DropSoundLibraryMessage);
        }
    }
    ~QuietSoundLibrary() {
        if (_set != nullptr) {
            _set(nullptr); // the library's own handler again
        }
        if (_library != nullptr) {
            ::dlclose(_library);
        }
    }
    QuietSoundLibrary(const QuietSoundLibrary&) = delete;
    QuietSoundLibrary& operator=(const QuietSoundLibrary&) = delete;

private:
    void* _library = nullptr;
    SetHandler _set = nullptr;
};

} // namespace

SdlAudioOutput::~SdlAudioOutput() {
    if (_device) {
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioOutput::Open(int sampleRate, std::string* error) {
    QuietSoundLibrary quiet;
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
