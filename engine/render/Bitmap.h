#pragma once

#include <cstddef>
#include <vector>

#include "engine/Color.h"

namespace engine {

// An RGBA8 picture, rows from the top as image files store them.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color32 fill = {0, 0, 0, 255});

    int Width() const { return _width; }
    int Height() const { return _height; }
    void Resize(int width, int height);
    void Fill(Color32 color);

    Color32& At(int x, int row) { return _pixels[static_cast<std::size_t>(row) * _width + x]; }
    const Color32& At(int x, int row) const { return _pixels[static_cast<std::size_t>(row) * _width + x]; }
    // The pixel under a point of screen space (origin bottom-left, y up).
    const Color32& AtScreen(float x, float y) const;

    Color32* Row(int row) { return _pixels.data() + static_cast<std::size_t>(row) * _width; }
    const Color32* Data() const { return _pixels.data(); }
    std::size_t PitchBytes() const { return static_cast<std::size_t>(_width) * sizeof(Color32); }

private:
    int _width = 0;
    int _height = 0;
    std::vector<Color32> _pixels;
};

} // namespace engine
