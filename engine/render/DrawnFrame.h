#pragma once

#include "engine/Color.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {

// Are two draw lists the same drawing: the same commands with the same values, bit for bit, and the
// same texts?
bool SameDrawing(const DrawList& a, const DrawList& b);

// The picture a front end shows, drawn again only when it would change. A software-drawn picture
// depends on nothing but its draw list, its size and the clear colour, so a frame whose list matches
// the last one drawn (nothing moved, faded, changed text or size) shows exactly what is shown already.
class DrawnFrame {
public:
    explicit DrawnFrame(SoftwareRenderer& renderer) : _renderer(renderer) {}

    // Draws the frame into the picture unless it would come out as the one there now; true when it drew.
    bool Draw(const DrawList& list, int width, int height, Color clearColor = Color::Black());
    // The next frame is drawn whatever it holds.
    void Invalidate() { _valid = false; }
    const Bitmap& Image() const { return _image; }

private:
    SoftwareRenderer& _renderer;
    Bitmap _image;
    DrawList _drawn; // the list the picture was drawn from
    Color _clear;
    bool _valid = false;
};

} // namespace engine
