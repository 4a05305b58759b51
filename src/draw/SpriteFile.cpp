/*
 * Reads a sprite's text into pixels and display options, line by line. parseSprite() is a small
 * state machine: options come first, then the palette, then the rows, and a keyword in the wrong
 * section is an error. trim() cleans each line, parseColour() turns a palette entry into a number,
 * and the characters of each row are looked up in the palette. The size comes from the rows
 * themselves, so the checks that need it wait until the end.
 */
#include "draw/SpriteFile.h"

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>

namespace mh {

namespace {

// A line of nothing but blanks gives an empty string. '\r' counts as a blank, so files with
// Windows line ends read the same.
std::string trim(const std::string& s)
{
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Gives 0xRRGGBBAA: "#ff0000" is shifted up one byte and gets full alpha, 0xff0000ff, while eight
// digits already hold theirs. An empty optional means a bad word; 0 is the valid transparent
// colour.
std::optional<std::uint32_t> parseColour(const std::string& word)
{
    if (word == "transparent") return 0u;
    if (word.size() != 7 && word.size() != 9) return std::nullopt;
    if (word[0] != '#') return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < word.size(); ++i) {
        char c = word[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return word.size() == 7 ? (value << 8) | 0xFFu : value;
}

}  // namespace

SpritePixels parseSprite(const std::string& text, const std::string& source)
{
    enum class Section { None, Palette, Pixels } section = Section::None;
    // Indexed by character. The optional tells a character that is not in the palette from one
    // that is transparent, whose value is 0.
    std::array<std::optional<std::uint32_t>, 256> palette{};
    SpritePixels sprite;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        throw SpriteError(source + ":" + std::to_string(lineNumber) + ": " + why);
    };

    while (std::getline(in, raw)) {
        ++lineNumber;
        std::string line = trim(raw);
        // '#' starts a comment in every section, so it cannot be a palette key and no pixel row
        // can begin with it.
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("fit ", 0) == 0) {
            if (section != Section::None) fail("'fit' must come before the palette");
            std::string how = trim(line.substr(4));
            if (how != "stretch" && how != "keep") fail("'fit' takes stretch or keep, found '" + how + "'");
            sprite.stretch = how == "stretch";
            continue;
        }
        if (line.rfind("border ", 0) == 0) {
            if (section != Section::None) fail("'border' must come before the palette");
            std::string n = trim(line.substr(7));
            // At most two digits get through, so stoi below cannot throw and the border is 0 to
            // 99.
            if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos)
                fail("'border' takes a number of pixels, found '" + n + "'");
            sprite.border = std::stoi(n);
            // Options apply in file order, so a 'fit' line further down has the last word on
            // stretching.
            sprite.stretch = true;
            continue;
        }
        if (line.rfind("pressed ", 0) == 0 || line.rfind("disabled ", 0) == 0) {
            const bool pressed = line[0] == 'p';
            if (section != Section::None) fail("'" + line.substr(0, line.find(' ')) + "' must come before the palette");
            std::string name = trim(line.substr(line.find(' ') + 1));
            if (name.empty() || name.find_first_of(" \t") != std::string::npos) fail("expected one sprite name");
            (pressed ? sprite.pressed : sprite.disabled) = std::move(name);
            continue;
        }
        // The keywords are tested before the section's own lines, so a pixel row cannot spell one
        // of them.
        if (line == "palette") {
            if (section != Section::None) fail("'palette' must come first, once");
            section = Section::Palette;
            continue;
        }
        if (line == "pixels") {
            if (section != Section::Palette) fail("'pixels' must follow the palette");
            section = Section::Pixels;
            continue;
        }
        if (section == Section::Palette) {
            std::istringstream words(line);
            std::string key, colour, extra;
            words >> key >> colour;
            // A third word is refused, so a palette line cannot carry a comment at its end.
            if (key.size() != 1 || colour.empty() || (words >> extra))
                fail("a palette line is one character and a colour (#rrggbb, #rrggbbaa or transparent)");
            auto value = parseColour(colour);
            if (!value) fail("'" + colour + "' is not a colour (#rrggbb, #rrggbbaa or transparent)");
            // A plain char may be negative for bytes above 127, which would index outside the
            // array; hence the cast.
            auto& slot = palette[static_cast<unsigned char>(key[0])];
            if (slot) fail("'" + key + "' is in the palette twice");
            slot = value;
        } else if (section == Section::Pixels) {
            // The first row sets the width. It is at least 1, because empty lines were skipped
            // above.
            if (sprite.width == 0) sprite.width = static_cast<int>(line.size());
            if (static_cast<int>(line.size()) != sprite.width)
                fail("this row is " + std::to_string(line.size()) + " wide, the first was " +
                     std::to_string(sprite.width));
            for (char c : line) {
                const auto& colour = palette[static_cast<unsigned char>(c)];
                if (!colour) fail(std::string("'") + c + "' is not in the palette");
                sprite.rgba.push_back(*colour);
            }
            ++sprite.height;
        } else {
            fail("expected 'palette'");
        }
    }
    if (sprite.height == 0) throw SpriteError(source + ": no pixel rows");
    // The shorter side must keep at least one pixel between the two edges: a border of 2 is
    // refused at 4 pixels and accepted at 5.
    if (2 * sprite.border >= std::min(sprite.width, sprite.height))
        throw SpriteError(source + ": a border of " + std::to_string(sprite.border) + " leaves no middle in " +
                          std::to_string(sprite.width) + " x " + std::to_string(sprite.height) + " pixels");
    return sprite;
}

}  // namespace mh
