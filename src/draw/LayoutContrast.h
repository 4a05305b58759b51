#pragma once

#include "draw/DrawList.h"
#include "draw/Letterbox.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mh {

// A frame as it was painted: rows from the top, each pixel 0xAARRGGBB, and where the logical
// screen lies in it.
struct DrawnPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    Letterbox box;
};

// The same frame painted twice: as shown, and with every text line left out, which is what lies
// beneath each text (overlays drawn after it included).
struct DrawnFrames {
    DrawnPicture shown, withoutText;
};

// The contrast a label keeps against what is drawn beneath it; text this large or larger may keep less.
inline constexpr float kMinContrast = 4.5f;
inline constexpr float kMinLargeTextContrast = 3.0f;
inline constexpr float kLargeTextSize = 36;

// The contrast ratio of two colours by their relative luminance, from 1 (the same) to 21.
float contrastRatio(std::uint32_t a, std::uint32_t b);

// The text's letters as the picture shows them against the picture beneath them, at the strongest
// strokes of the letters; nothing when the text's line holds no pixel of the picture.
std::optional<float> measuredContrast(const DrawItem& text, const DrawnFrames& frames);

}  // namespace mh
