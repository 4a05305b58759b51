/*
 * Flattens one frame's draw items into a single block of words and floats, ready for the page to
 * paint from. encode sizes the block once, fills the header, then walks the items in order,
 * writing each fixed-size record and appending its name to the string area behind the records.
 * Positions and text sizes pass through the letterbox on the way, and the FrameChange decides
 * which items are flagged for repainting.
 */
#include "web/DrawListBuffer.h"

#include "scene/RectMath.h"

#include <cmath>
#include <cstring>

namespace mh {

namespace {

// Rounds each channel to a byte and packs red lowest: 0.5 gives 127.5, which lround takes to 128.
std::uint32_t colourBytes(Color c)
{
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255.0f)) & 0xFFu; };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// Copying the bytes avoids any alignment or aliasing demand on the target address.
void putWord(std::uint8_t* at, std::uint32_t word) { std::memcpy(at, &word, sizeof word); }
void putFloat(std::uint8_t* at, float value) { std::memcpy(at, &value, sizeof value); }

}  // namespace

void DrawListBuffer::encode(const std::vector<DrawItem>& items, const FrameChange& change)
{
    const Letterbox& box = change.box;
    // With two items the strings start at byte (14 + 16 * 2) * 4 = 184.
    const std::size_t stringsAt = (kHeaderWords + kItemWords * items.size()) * 4;
    std::size_t stringBytes = 0;
    for (const DrawItem& item : items) stringBytes += item.name.size();
    // Sized in full before any pointer into it is taken. This may reallocate, so a pointer from
    // data() must be fetched again after each encode.
    bytes_.assign(stringsAt + stringBytes, 0);

    const Vec2 screenTopLeft = box.toOutput({0, box.height});
    std::uint8_t* header = bytes_.data();
    putWord(header, kMagic);
    putWord(header + 4, static_cast<std::uint32_t>(items.size()));
    putWord(header + 8, static_cast<std::uint32_t>(stringsAt));
    putWord(header + 12, static_cast<std::uint32_t>(stringBytes));
    putFloat(header + 16, screenTopLeft.x);
    putFloat(header + 20, screenTopLeft.y);
    putFloat(header + 24, kScreenWidth * box.scale);
    putFloat(header + 28, box.height * box.scale);
    putFloat(header + 32, box.scale);
    putWord(header + 36, change.whole ? 1u : 0u);
    const int area[4] = {change.area.left, change.area.top, change.area.right, change.area.bottom};
    // A negative edge keeps its two's complement bits through the cast, so it can be read back as
    // signed.
    for (int i = 0; i < 4; ++i) putWord(header + 40 + 4 * i, static_cast<std::uint32_t>(change.whole ? 0 : area[i]));

    std::size_t nextString = stringsAt;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        std::uint8_t* at = bytes_.data() + (kHeaderWords + kItemWords * i) * 4;
        const bool repaint = change.whole || pixelsOf(item, box).meets(change.area);
        putWord(at, static_cast<std::uint32_t>(item.kind) | (item.bold ? 1u << 8 : 0u) | (repaint ? 1u << 9 : 0u) |
                        (item.lettered ? 1u << 10 : 0u));
        putWord(at + 4, colourBytes(item.color));
        const Vec2 corners[3] = {box.toOutput(item.corners[0]), box.toOutput(item.corners[1]),
                                 box.toOutput(item.corners[3])};
        for (int c = 0; c < 3; ++c) {
            putFloat(at + 8 + 8 * c, corners[c].x);
            putFloat(at + 12 + 8 * c, corners[c].y);
        }
        for (int u = 0; u < 4; ++u) putFloat(at + 32 + 4 * u, item.uv[static_cast<std::size_t>(u)]);
        putFloat(at + 48, item.size * box.scale);
        putFloat(at + 52, item.anchor);
        putWord(at + 56, static_cast<std::uint32_t>(nextString));
        putWord(at + 60, static_cast<std::uint32_t>(item.name.size()));
        std::memcpy(bytes_.data() + nextString, item.name.data(), item.name.size());
        nextString += item.name.size();
    }
}

}  // namespace mh
