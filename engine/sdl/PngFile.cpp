/*
 * Moves pictures between Bitmap and PNG files by way of SDL surfaces, with pixels as 32-bit RGBA
 * on both sides. Saving lends the bitmap's own pixels to a surface and writes through a stdio
 * stream; loading converts the decoded surface and copies it row by row. Failure exits release
 * what was acquired so far and give the reason if the caller passed a place for it.
 */
#include "engine/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine {

namespace {

// Why a file cannot be made at `path`, in the player's words.
std::string WhyNotWritable(const std::string& path, int error) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    // A bare name such as "shot.png" has no parent, so the current folder stands in for it.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    if (error == EISDIR || fs::is_directory(file, ec)) {
        return path + " is a folder, not a file name";
    }
    if (error == ENOENT && !fs::exists(folder, ec)) {
        return "the folder " + folder.string() + " does not exist";
    }
    if (error == ENOTDIR) {
        return "a part of " + folder.string() + " is a file, not a folder";
    }
    return std::strerror(error);
}

} // namespace

bool SavePng(const Bitmap& image, const std::string& path, std::string* error) {
    // The surface borrows the pixels, so freeing it leaves the bitmap intact; the cast is there
    // because SDL takes a non-const pointer.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(image.Data()), image.Width(), image.Height(),
                                           32, static_cast<int>(image.PitchBytes()), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) {
            *error = SDL_GetError();
        }
        return false;
    }
    std::FILE* opened = std::fopen(path.c_str(), "wb");
    // SDL_TRUE makes SDL_RWclose close the stdio stream too; if the wrapping fails, the stream
    // still has to be closed by hand.
    SDL_RWops* file = opened ? SDL_RWFromFP(opened, SDL_TRUE) : nullptr;
    if (!file) {
        if (error) {
            *error = opened ? std::string(SDL_GetError()) : WhyNotWritable(path, errno);
        }
        if (opened) {
            std::fclose(opened);
        }
        SDL_FreeSurface(surface);
        return false;
    }
    // The close flushes the file: a full disk shows there, so its result counts too.
    bool ok = IMG_SavePNG_RW(surface, file, 0) == 0;
    if (!ok && error) {
        *error = IMG_GetError();
    }
    // The close runs even after a failed write, to release the stream, but its error is kept only
    // when the write succeeded, so the first reason survives.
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
        // Surface rows may be padded, so the source advances by its own pitch while the copy takes
        // only the bitmap's row length.
        std::memcpy(image.Row(row), static_cast<const Uint8*>(rgba->pixels) + row * rgba->pitch,
                    image.PitchBytes());
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace engine
