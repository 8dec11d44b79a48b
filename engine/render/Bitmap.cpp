/*
 * Sizes, fills and samples a picture kept as one vector of pixels, row after row.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace engine {

Bitmap::Bitmap(int width, int height, Color32 fill) {
    Resize(width, height), Fill(fill);
}

void Bitmap::Resize(int width, int height) {
    _width = std::max(0, width);
    _height = std::max(0, height);
    _pixels.resize(static_cast<std::size_t>(_width) * _height);
}

void Bitmap::Fill(Color32 color) {
    std::fill(_pixels.begin(), _pixels.end(), color);
}

const Color32& Bitmap::AtScreen(float x, float y) const {
    int px = std::clamp(static_cast<int>(std::floor(x)), 0, _width - 1);
    // Screen y runs up and rows run down: at height 100, y 0.5 is row 99. Points outside take the
    // nearest edge pixel.
    int row = std::clamp(_height - 1 - static_cast<int>(std::floor(y)), 0, _height - 1);
    return At(px, row);
}

} // namespace engine
