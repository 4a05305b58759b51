#pragma once

#include "draw/TextFit.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace mh {

// Text sizes from the font files' own metrics (the letters' advances, read with stb_truetype), with
// no rasteriser in the way: the desktop and the page measure alike, so a screen is laid out the
// same on both whatever draws the letters. A size is the em in logical pixels. No kerning: SDL_ttf
// draws DejaVu unkerned (its pairs are in GPOS, which SDL_ttf does not read), and the page's canvas
// draws with fontKerning "none" to match.
class FontMetrics final : public TextMeasure {
public:
    // Throws std::runtime_error when a file cannot be read or holds no font.
    FontMetrics(const std::filesystem::path& regular, const std::filesystem::path& bold);
    ~FontMetrics() override;
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    float width(std::string_view text, float size, bool bold) const override;
    float lineHeight(float size) const override;

private:
    struct Face;
    std::unique_ptr<Face> faces_[2];  // regular, bold
    // By the text and boldness, looked up without copying the text.
    mutable std::map<std::tuple<std::string, bool>, float, std::less<>> emWidths_;
};

// The two DejaVu Sans faces of `folder`: DejaVuSans.ttf and DejaVuSans-Bold.ttf.
std::unique_ptr<TextMeasure> makeTextMeasure(const std::filesystem::path& folder);

}  // namespace mh
