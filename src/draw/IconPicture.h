#pragma once

#include "draw/SpriteFile.h"

namespace mh {

// Pixel art made into a square icon of `size` pixels: every art pixel becomes a block of the largest
// whole number of pixels that fits, so the edges stay crisp, centred on a transparent square. Art
// larger than the square is drawn at one pixel per pixel, cut at the edges.
SpritePixels squareIcon(const SpritePixels& art, int size);

}  // namespace mh
