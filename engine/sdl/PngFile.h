#pragma once

#include <optional>
#include <string>

#include "engine/render/Bitmap.h"

namespace engine {

// Writes the image as a PNG file; false (with the reason in *error) when it cannot.
bool SavePng(const Bitmap& image, const std::string& path, std::string* error = nullptr);
// Reads a PNG file as RGBA8.
std::optional<Bitmap> LoadPng(const std::string& path, std::string* error = nullptr);

} // namespace engine
