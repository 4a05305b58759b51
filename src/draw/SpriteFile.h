#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace mh {

// A sprite is pixel art kept as text (assets/sprites/<name>.txt):
//
//   # a comment
//   fit stretch        (optional: fill the rect; the default keeps the picture's shape)
//   border 2           (optional: a frame whose outer 2 pixels keep their size; the middle stretches)
//   pressed UI/ButtonPressed   (optional: what a button drawn with it shows while pressed)
//   disabled UI/ButtonDisabled (optional: and while it cannot be pressed)
//   palette
//   . transparent
//   k #1b1424
//   g #4caf50cc        (an optional alpha byte)
//   pixels
//   ..kkkk..
//   .kggggk.
//
// Every row has the same width; every character in a row is in the palette.
struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgba;  // row by row from the top, 0xRRGGBBAA
    // Frames, backgrounds and overlays stretch over their rect; pictures keep their shape, centred.
    bool stretch = false;
    // A frame's edge, in sprite pixels: corners keep their size, edges and middle stretch.
    int border = 0;
    // A button's looks while pressed and while it cannot be pressed: sprite names, or empty.
    std::string pressed;
    std::string disabled;

    std::uint32_t at(int x, int y) const
    {
        return rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

class SpriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws SpriteError naming `source` and the line of the first fault.
SpritePixels parseSprite(const std::string& text, const std::string& source);

}  // namespace mh
