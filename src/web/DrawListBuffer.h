#pragma once

#include "draw/DrawList.h"
#include "draw/FrameChange.h"
#include "draw/Letterbox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mh {

// The frame's draw list as the page reads it: one block of little-endian 32-bit words in the
// module's memory, already placed in canvas pixels by the letterbox, so the page only paints.
//
//   header, 14 words: magic "MHD1", item count, byte offset of the strings, their byte length,
//                     then floats: the screen's left, top, width and height on the canvas, and
//                     the canvas pixels per logical pixel; then what changed since the list before:
//                     1 when the whole canvas is to be painted, else 0 and the changed area's
//                     left, top, right and bottom in whole canvas pixels, signed (an area may
//                     reach past the canvas's edge), right and bottom exclusive
//   each item, 16 words:
//     0   kind (0 quad, 1 ellipse, 2 sprite, 3 text line) | bold << 8 | reaches the changed area << 9
//         | drawn by the letter sprites after it << 10
//     1   colour, bytes r g b a from the lowest
//     2-7 floats: the bottom-left, bottom-right and top-left corners (x, y down); the fourth
//         corner completes the parallelogram
//     8-11 floats: u0 v0 u1 v1 of the sprite's part shown
//     12  float: the text's size in canvas pixels
//     13  float: where the text line is held, 0 left .. 1 right
//     14  byte offset of the name (sprite) or line (text), UTF-8, from the buffer's start
//     15  its byte length
//   then the strings, back to back.
class DrawListBuffer {
public:
    static constexpr std::uint32_t kMagic = 0x3144484D;
    static constexpr std::size_t kHeaderWords = 14;
    static constexpr std::size_t kItemWords = 16;

    // Every item is written, so the page always knows what the screen shows; only those marked as
    // reaching the changed area need painting again.
    void encode(const std::vector<DrawItem>& items, const FrameChange& change);
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace mh
