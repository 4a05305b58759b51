/*
 * Checks square icons made from art of another size. Art with distinct pixels goes through
 * squareIcon, and every icon pixel is compared with the art pixel that the case's scale and
 * offsets map it to. The expected scale and offsets stand in the table, so the test does not
 * repeat the rule that finds them.
 */
#include "draw/IconPicture.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

// Art whose every pixel differs from its neighbours, so a smeared or shifted copy shows.
SpritePixels checkered(int width, int height)
{
    SpritePixels art;
    art.width = width;
    art.height = height;
    // Column and row have a byte each, so the first pixel is 0x010100ff; the low 0xff keeps art
    // apart from the 0 expected in the margin.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) art.rgba.push_back(0x01000000u * static_cast<std::uint32_t>(x + 1) + 0x10000u * static_cast<std::uint32_t>(y + 1) + 0xffu);
    return art;
}

struct IconCase {
    const char* name;
    int artWidth, artHeight, size;
    int scale, left, top;  // where the art lands
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

class IconSizes : public testing::TestWithParam<IconCase> {};

TEST_P(IconSizes, EveryArtPixelIsAWholeBlockCentredOnATransparentSquare)
{
    const IconCase& c = GetParam();
    const SpritePixels art = checkered(c.artWidth, c.artHeight);
    const SpritePixels icon = squareIcon(art, c.size);
    ASSERT_EQ(icon.width, c.size);
    ASSERT_EQ(icon.height, c.size);
    for (int y = 0; y < c.size; ++y) {
        for (int x = 0; x < c.size; ++x) {
            const int ax = x - c.left, ay = y - c.top;
            // The signs are tested before any division: -1 / 3 is 0 in C++ and would pass a margin
            // pixel off as art.
            const bool onArt = ax >= 0 && ay >= 0 && ax < c.artWidth * c.scale && ay < c.artHeight * c.scale;
            const std::uint32_t expected = onArt ? art.at(ax / c.scale, ay / c.scale) : 0u;
            ASSERT_EQ(icon.at(x, y), expected) << "at " << x << "," << y;
        }
    }
}

// The last case: 64 / 20 gives scale 3, the art covers 60 x 48, and the margins are (64 - 60) / 2
// = 2 and (64 - 48) / 2 = 8.
INSTANTIATE_TEST_SUITE_P(IconPicture, IconSizes,
                         testing::Values(IconCase{"SameSize", 16, 16, 16, 1, 0, 0},
                                         IconCase{"NoWholeScaleCentresAtOne", 16, 16, 24, 1, 4, 4},
                                         IconCase{"LargestWholeScale", 16, 16, 512, 32, 0, 0},
                                         IconCase{"WideArtCentredBothWays", 20, 16, 64, 3, 2, 8}),
                         [](const testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mh
