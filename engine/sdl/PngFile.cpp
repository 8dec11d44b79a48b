#include "engine/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

bool SavePng(const Bitmap& image, const std::string& path, std::string* error) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(image.Data()), image.Width(), image.Height(),
                                           32, static_cast<int>(image.PitchBytes()), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) {
            *error = SDL_GetError();
        }
        return false;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    if (!file) {
        if (error) {
            *error = SDL_GetError();
        }
        SDL_FreeSurface(surface);
        return false;
    }
    // The close flushes the file: a full disk shows there, so its result counts too.
    bool ok = IMG_SavePNG_RW(surface, file, 0) == 0;
    if (!ok && error) {
        *error = IMG_GetError();
    }
    if (SDL_RWclose(file) != 0 && ok) {
        ok = false;
        if (error) {
            *error = SDL_GetError();
        }
    }
    SDL_FreeSurface(surface);
    return ok;
}

std::optional<Bitmap> LoadPng(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) {
            *error = IMG_GetError();
        }
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) {
            *error = SDL_GetError();
        }
        return std::nullopt;
    }
    Bitmap image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(image.Row(row), static_cast<const Uint8*>(rgba->pixels) + row * rgba->pitch,
                    image.PitchBytes());
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace engine
