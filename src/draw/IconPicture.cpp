/*
 * Fills each icon pixel from the one art pixel it falls on, blending nothing; empty art leaves the
 * icon blank.
 */
#include "draw/IconPicture.h"

#include <algorithm>

namespace mh {

SpritePixels squareIcon(const SpritePixels& art, int size)
{
    SpritePixels icon;
    icon.width = icon.height = std::max(size, 0);
    icon.rgba.assign(static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height), 0);
    if (art.width <= 0 || art.height <= 0 || size <= 0) return icon;
    // Art of 10 x 12 in 32 gets min(3, 2) = 2, with margins 6 and 4.
    const int scale = std::max(1, std::min(size / art.width, size / art.height));
    const int left = (size - art.width * scale) / 2;
    const int top = (size - art.height * scale) / 2;
    for (int y = 0; y < size; ++y) {
        // The sign is tested first because division truncates towards zero: -1 / 2 would give row
        // 0.
        const int ay = (y - top) >= 0 ? (y - top) / scale : -1;
        if (ay < 0 || ay >= art.height) continue;
        for (int x = 0; x < size; ++x) {
            const int ax = (x - left) >= 0 ? (x - left) / scale : -1;
            if (ax < 0 || ax >= art.width) continue;
            icon.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
                art.at(ax, ay);
        }
    }
    return icon;
}

}  // namespace mh
