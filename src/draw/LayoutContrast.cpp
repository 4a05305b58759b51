/*
 * Measures how clearly a label's letters stand out by comparing two paintings of one frame, with
 * and without text. measuredContrast narrows the label to a band, maps it to output pixels and
 * gathers those inside it. The pixels that changed most count as letters; their averages in both
 * pictures go to contrastRatio. The minimums from the header are not applied here, and nothing is
 * kept between calls.
 */
#include "draw/LayoutContrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mh {

namespace {

float channel(std::uint32_t pixel, int shift) { return static_cast<float>((pixel >> shift) & 0xFFu) / 255.0f; }

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float luminance(std::uint32_t p)
{
    return 0.2126f * linear(channel(p, 16)) + 0.7152f * linear(channel(p, 8)) + 0.0722f * linear(channel(p, 0));
}

// The largest change in a single channel, not a sum: 0xFF102030 against 0xFF104030 gives 32.
int difference(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift : {16, 8, 0}) {
        const int d = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
        most = std::max(most, std::abs(d));
    }
    return most;
}

// Needs a count above zero.
std::uint32_t mean(const std::array<double, 3>& sum, double count)
{
    std::uint32_t out = 0xFF000000u;
    for (int i = 0; i < 3; ++i)
        out |= static_cast<std::uint32_t>(std::lround(sum[static_cast<std::size_t>(i)] / count)) << (16 - 8 * i);
    return out;
}

void add(std::array<double, 3>& sum, std::uint32_t p)
{
    sum[0] += (p >> 16) & 0xFFu;
    sum[1] += (p >> 8) & 0xFFu;
    sum[2] += p & 0xFFu;
}

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// A point is inside when it lies on the same side of all four edges, so either winding works; a
// point on an edge counts as inside.
bool inside(const std::array<Vec2, 4>& quad, Vec2 p)
{
    bool positive = false, negative = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const float side = cross(quad[i], quad[(i + 1) % 4], p);
        positive = positive || side > 0;
        negative = negative || side < 0;
    }
    return !(positive && negative);
}

// The middle of the line's height, where the letters' strokes are; a quad from the bottom-left.
std::array<Vec2, 4> letterBand(const DrawItem& text)
{
    const auto& c = text.corners;
    auto at = [&](int bottom, int top, float v) {
        return Vec2{c[bottom].x + (c[top].x - c[bottom].x) * v, c[bottom].y + (c[top].y - c[bottom].y) * v};
    };
    // The corners stay in order around the quad, as inside() needs. An upright label from y 100 to
    // 140 gives a band from 108 to 132.
    return {at(0, 3, 0.2f), at(1, 2, 0.2f), at(1, 2, 0.8f), at(0, 3, 0.8f)};
}

}  // namespace

float contrastRatio(std::uint32_t a, std::uint32_t b)
{
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::optional<float> measuredContrast(const DrawItem& text, const DrawnFrames& frames)
{
    const DrawnPicture& shown = frames.shown;
    const DrawnPicture& beneath = frames.withoutText;
    // One index reads both pictures below, so their sizes must match.
    if (shown.width != beneath.width || shown.height != beneath.height || shown.width <= 0) return std::nullopt;
    const auto band = letterBand(text);
    // Starts inside out so the first corner sets all four bounds.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 corner : band) {
        const Vec2 p = shown.box.toOutput(corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Clamping keeps the pixel index in range; a label outside the picture leaves an empty range
    // and so no result.
    const int left = std::max(0, static_cast<int>(std::floor(x0))), right = std::min(shown.width, static_cast<int>(std::ceil(x1)));
    const int top = std::max(0, static_cast<int>(std::floor(y0))), bottom = std::min(shown.height, static_cast<int>(std::ceil(y1)));

    struct Spot {
        std::uint32_t shown, beneath;
        int change;
    };
    std::vector<Spot> spots;
    int strongest = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            // The bounding box of a tilted label also holds pixels outside the band, so each
            // pixel's centre is tested in logical space.
            const Vec2 logical = shown.box.toLogical({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            if (!inside(band, logical)) continue;
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(shown.width) + static_cast<std::size_t>(x);
            const Spot spot{shown.pixels[at], beneath.pixels[at], difference(shown.pixels[at], beneath.pixels[at])};
            strongest = std::max(strongest, spot.change);
            spots.push_back(spot);
        }
    }
    if (spots.empty()) return std::nullopt;
    // Letters the picture does not tell from their ground at all read as the ground itself.
    if (strongest < 4) return 1.0f;
    // The strokes' cores, not their smoothed edges, against what lies right under them.
    std::array<double, 3> letters{}, ground{};
    double count = 0;
    for (const Spot& s : spots) {
        // Keeps changes of at least three quarters of the strongest: with 200, 150 stays and 149
        // goes. The strongest spot itself passes, so count is at least 1.
        if (s.change * 4 < strongest * 3) continue;
        add(letters, s.shown);
        add(ground, s.beneath);
        ++count;
    }
    return contrastRatio(mean(letters, count), mean(ground, count));
}

}  // namespace mh
