#pragma once

#include "draw/FontMetrics.h"
#include "draw/TextFit.h"

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace mh {

// DejaVu Sans, regular and bold, at every pixel size asked for. The files come from
// $MURKHOLLOW_FONT / $MURKHOLLOW_FONT_BOLD when set, else from the fonts installed with the game,
// else the Debian package's path, else fontconfig.
// SDL_ttf draws the letters; the sizes come from the files' own metrics (FontMetrics), as on the
// web page, so a screen is laid out the same on both.
class FontSet final : public TextMeasure {
public:
    FontSet();  // throws std::runtime_error when no font can be opened
    ~FontSet() override;
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    TTF_Font* at(int pixelSize, bool bold);

    float width(std::string_view text, float size, bool bold) const override;
    float lineHeight(float size) const override;

private:
    std::string regularPath_;
    std::string boldPath_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::unique_ptr<FontMetrics> metrics_;
};

}  // namespace mh
