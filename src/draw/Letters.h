#pragma once

#include "draw/SpriteFile.h"
#include "draw/TextFit.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mh {

// The game's own pixel letters, kept as text beside the sprites (assets/sprites/UI/Letters.txt):
//
//   letters            (first: tells the file from a sprite)
//   em 10              (rows of every letter; a text size is this many rows)
//   ascent 8           (rows above the baseline)
//   line 12            (rows from one line's top to the next)
//   glyph A            (then `em` rows of '#' and '.', all of one width; "glyph space" for the blank)
//
// Printable ASCII only; what the file lacks is drawn in the fallback font.
struct Letters {
    struct Glyph {
        int x = 0;      // first column in the atlas
        int width = 0;  // in letter pixels, without the gap after it
    };
    int em = 10;
    int ascent = 8;
    int line = 12;
    std::array<std::optional<Glyph>, 128> glyphs{};
    // White letters on clear: the regular ones in the top `em` rows, the bold ones under them.
    SpritePixels atlas;

    const Glyph* find(unsigned char c) const { return c < 128 && glyphs[c] ? &*glyphs[c] : nullptr; }
};

// The sprite name the atlas is drawn under.
inline constexpr const char* kLettersSprite = "UI/Letters";

bool isLettersFile(const std::string& text);
// Throws SpriteError naming `source` and the line of the first fault.
Letters parseLetters(const std::string& text, const std::string& source);

// Measures with the letters, and with `fallback` the characters they lack; without letters (the
// file would not load) it is the fallback alone.
class LetteredMeasure final : public TextMeasure {
public:
    // One stretch of a line: a letter of the atlas, or a run the fallback font draws.
    struct Piece {
        float x = 0;      // from the line's start, in logical pixels at the size asked
        float width = 0;  // the fallback run's width; a letter's is its columns
        const Letters::Glyph* glyph = nullptr;
        int columns = 0;       // of the atlas the letter takes: one more in bold
        std::string_view run;  // the fallback's characters
    };

    LetteredMeasure(std::shared_ptr<const Letters> letters, const TextMeasure& fallback);

    float width(std::string_view text, float size, bool bold) const override;
    float lineHeight(float size) const override;
    const LetteredMeasure* lettered() const override { return letters_ ? this : nullptr; }

    const Letters& letters() const { return *letters_; }
    // The line cut into pieces, in order; `text` must outlive them.
    std::vector<Piece> pieces(std::string_view text, float size, bool bold) const;
    // The same into `out` (emptied first), whose room is reused.
    void pieces(std::string_view text, float size, bool bold, std::vector<Piece>& out) const;

private:
    std::shared_ptr<const Letters> letters_;
    const TextMeasure& fallback_;
};

// The letters in `spritesFolder`, or none (reported once on stderr) when the file is missing or damaged.
std::shared_ptr<const Letters> loadLetters(const std::filesystem::path& spritesFolder);

}  // namespace mh
