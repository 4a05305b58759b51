#pragma once

#include "draw/DrawList.h"
#include "draw/Letterbox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mh {

// The frame's draw list as the page reads it: one block of little-endian 32-bit words in the
// module's memory, already placed in canvas pixels by the letterbox, so the page only paints.
//
//   header, 9 words:  magic "MHD1", item count, byte offset of the strings, their byte length,
//                     then floats: the screen's left, top, width and height on the canvas, and
//                     the canvas pixels per logical pixel
//   each item, 16 words:
//     0   kind (0 quad, 1 ellipse, 2 sprite, 3 text line) | bold << 8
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
    static constexpr std::size_t kHeaderWords = 9;
    static constexpr std::size_t kItemWords = 16;

    void encode(const std::vector<DrawItem>& items, const Letterbox& box);
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace mh
