#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {

// Are two draw lists the same drawing: the same commands with the same values, bit for bit (an icon's
// placing and size as the whole pixels it is drawn on), and the same texts?
bool SameDrawing(const DrawList& a, const DrawList& b);

// The picture a front end shows, drawn again only where it would change. A software-drawn picture
// depends on nothing but its draw list, its size and the clear colour, and each pixel only on the
// commands that reach it: a frame whose list matches the last one drawn shows exactly what is shown
// already, and one where a few commands changed (a drifting icon, a counting label) differs only around
// those commands, before and after the change. Only those areas are drawn again.
class DrawnFrame {
public:
    explicit DrawnFrame(SoftwareRenderer& renderer) : _renderer(renderer) {}

    // Brings the picture up to this frame; true when any pixel had to be drawn.
    bool Draw(const DrawList& list, int width, int height, Color clearColor = Color::Black());
    // The areas the last Draw drew (the whole picture when it drew it whole); none when it drew nothing.
    const std::vector<PixelArea>& Changed() const { return _changed; }
    // The next frame is drawn whole whatever it holds.
    void Invalidate() { _valid = false; }
    const Bitmap& Image() const { return _image; }

private:
    // The areas the commands that differ between the two lists reach in either; false when the whole
    // picture is to be drawn (another clip, another number of commands, or most of the picture).
    bool FindChanges(const DrawList& list);

    SoftwareRenderer& _renderer;
    Bitmap _image;
    DrawList _drawn; // the list the picture was drawn from
    Color _clear;
    bool _valid = false;
    std::vector<PixelArea> _changed;
};

} // namespace engine
