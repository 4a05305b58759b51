#include "draw/SpriteFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mh {
namespace {

using Linear = std::array<double, 3>;

double toLinear(std::uint32_t byte)
{
    const double v = static_cast<double>(byte) / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Red and green fold into one axis, as tools/colour-blind.py draws it (Viénot, Brettel and Mollon).
struct Blindness {
    const char* name;
    std::array<Linear, 3> matrix;
};
constexpr Blindness kBlindnesses[] = {
    {"protanopia", {{{0.11238, 0.88762, 0.0}, {0.11238, 0.88762, 0.0}, {0.00401, -0.00401, 1.0}}}},
    {"deuteranopia", {{{0.29275, 0.70725, 0.0}, {0.29275, 0.70725, 0.0}, {-0.02234, 0.02234, 1.0}}}},
};

// What is left to tell two colours apart by: how light, and how blue against yellow.
struct Seen {
    double lightness = 0, blueOverYellow = 0;
};

// The average of a shipped sprite's opaque pixels as a person with `blindness` sees it.
Seen seenAs(const char* sprite, const Blindness& blindness)
{
    const std::filesystem::path file = std::filesystem::path(MURKHOLLOW_ASSETS) / "sprites" / (std::string(sprite) + ".txt");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const SpritePixels art = parseSprite(text.str(), file.string());
    Linear sum{};
    int count = 0;
    for (std::uint32_t p : art.rgba) {
        if ((p & 0xffu) == 0) continue;
        const Linear rgb{toLinear(p >> 24), toLinear((p >> 16) & 0xffu), toLinear((p >> 8) & 0xffu)};
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) sum[i] += blindness.matrix[i][j] * rgb[j];
        ++count;
    }
    EXPECT_GT(count, 0) << sprite;
    for (double& v : sum) v /= count;
    return {0.2126 * sum[0] + 0.7152 * sum[1] + 0.0722 * sum[2], sum[2] - (sum[0] + sum[1]) / 2};
}

// An enemy can burn and be poisoned at once, the two overlays on one picture: without red and
// green they must still differ in lightness and in hue (the flames yellow, the drips blue).
TEST(ColourBlindCues, FireAndPoisonOverlaysDifferInLightnessAndHueWithoutRedAndGreen)
{
    for (const Blindness& blindness : kBlindnesses) {
        SCOPED_TRACE(blindness.name);
        const Seen fire = seenAs("Overlays/Fire", blindness);
        const Seen poison = seenAs("Overlays/Poison", blindness);
        EXPECT_GT(fire.lightness - poison.lightness, 0.25) << "the flames lighter than the drips";
        EXPECT_LT(fire.blueOverYellow, -0.2) << "the flames yellow";
        EXPECT_GT(poison.blueOverYellow, -0.05) << "the drips not yellow";
    }
}

}  // namespace
}  // namespace mh
