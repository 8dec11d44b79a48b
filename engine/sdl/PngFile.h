#pragma once

#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace engine {

// Writes the image as a PNG file; false (with the reason in *error) when it cannot.
bool SavePng(const Image& image, const std::string& path, std::string* error = nullptr);
// Reads a PNG file as RGBA8.
std::optional<Image> LoadPng(const std::string& path, std::string* error = nullptr);

} // namespace engine
