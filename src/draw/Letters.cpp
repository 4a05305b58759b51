/*
 * Turns letters drawn as rows of text into an atlas and measures lines of text with them.
 * parseLetters reads the whole file first, throwing at the first fault, and only then packs the
 * glyphs into the atlas. loadLetters turns a failure into a null pointer, which LetteredMeasure
 * takes as a sign to use the fallback font alone. Both measuring and cutting a line go through
 * pieces(), so widths and piece positions agree.
 */
#include "draw/Letters.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace mh {

namespace {

// Dropping '\r' lets files with Windows line ends parse the same, as loadLetters reads in binary.
std::string trimmed(const std::string& s)
{
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Columns left clear between letters in the atlas, so a scaled letter never picks up its neighbour.
constexpr int kAtlasGap = 2;

// A glyph's rows wait here until all are read, because the atlas width is not known before then.
struct Drawn {
    unsigned char c;
    std::vector<std::string> rows;
};

}  // namespace

// Only the first line that is neither blank nor a comment decides; the rest is not checked.
bool isLettersFile(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        return line == "letters";
    }
    return false;
}

Letters parseLetters(const std::string& text, const std::string& source)
{
    Letters letters;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    // Captures lineNumber by reference, so the message names the line reached at the time of the
    // fault. It always throws, and the code after each call relies on that.
    auto fail = [&](const std::string& why) {
        throw SpriteError(source + ":" + std::to_string(lineNumber) + ": " + why);
    };
    // Digits only, so signs are refused, and at most three of them, so std::stoi cannot overflow.
    auto number = [&](const std::string& word, int low, int high) {
        if (word.empty() || word.size() > 3 || word.find_first_not_of("0123456789") != std::string::npos)
            fail("expected a number, found '" + word + "'");
        const int n = std::stoi(word);
        if (n < low || n > high) fail(word + " is out of " + std::to_string(low) + ".." + std::to_string(high));
        return n;
    };
    bool header = false;
    std::vector<Drawn> drawn;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        if (!header) {
            if (line != "letters") fail("a letters file starts with 'letters'");
            header = true;
        } else if (line.rfind("em ", 0) == 0) {
            letters.em = number(trimmed(line.substr(3)), 1, 64);
        } else if (line.rfind("ascent ", 0) == 0) {
            letters.ascent = number(trimmed(line.substr(7)), 1, 64);
        } else if (line.rfind("line ", 0) == 0) {
            letters.line = number(trimmed(line.substr(5)), 1, 128);
        } else if (line.rfind("glyph ", 0) == 0) {
            // The line is trimmed, so something always follows "glyph " and name[0] exists. A
            // literal blank would be trimmed away, hence the word "space".
            const std::string name = line.substr(6);
            const unsigned char c = name == "space" ? ' ' : static_cast<unsigned char>(name[0]);
            if ((name != "space" && name.size() != 1) || c < 32 || c > 126)
                fail("'" + name + "' is not a printable ASCII character or 'space'");
            // The range check above keeps c within the 128 entries of the table.
            if (letters.glyphs[c]) fail("'" + name + "' is drawn twice");
            Drawn glyph{c, {}};
            // Rows are taken straight from the file, without the skipping of blanks and comments
            // done above: here a leading '#' is ink. The line is counted before it is read, so a
            // file that ends early is reported at the row it lacks.
            for (int r = 0; r < letters.em; ++r) {
                ++lineNumber;
                if (!std::getline(in, raw)) fail("'" + name + "' needs " + std::to_string(letters.em) + " rows");
                std::string row = trimmed(raw);
                if (row.empty() || row.find_first_not_of("#.") != std::string::npos)
                    fail("a row of '" + name + "' holds only '#' and '.'");
                if (!glyph.rows.empty() && row.size() != glyph.rows[0].size())
                    fail("the rows of '" + name + "' differ in width");
                glyph.rows.push_back(std::move(row));
            }
            // Filled in now so a second drawing of the same character is caught; the x of 0 stands
            // only until the atlas is packed.
            letters.glyphs[c] = Letters::Glyph{0, static_cast<int>(glyph.rows[0].size())};
            drawn.push_back(std::move(glyph));
        } else {
            fail("unknown line '" + line + "'");
        }
    }
    // An empty file gets past the loop without a header. The ascent is checked only now because
    // its line and the em line may come in either order.
    if (!header) fail("a letters file starts with 'letters'");
    if (letters.ascent > letters.em) fail("the ascent is taller than the letters");
    if (drawn.empty()) fail("no letters are drawn");

    // Bold letters are one column wider: each stroke is drawn again one column to the right.
    int width = 0;
    // A letter 5 columns wide takes 5 + 1 + 2 = 8. Regular and bold share the same x, so the bold
    // column is reserved in both halves.
    for (const Drawn& d : drawn) width += static_cast<int>(d.rows[0].size()) + 1 + kAtlasGap;
    SpritePixels& atlas = letters.atlas;
    atlas.width = width;
    atlas.height = 2 * letters.em;
    atlas.stretch = true;
    atlas.rgba.assign(static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height), 0u);
    auto ink = [&](int x, int y) {
        atlas.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.width) + static_cast<std::size_t>(x)] =
            0xFFFFFFFFu;
    };
    int x = 0;
    for (const Drawn& d : drawn) {
        letters.glyphs[d.c]->x = x;
        for (int y = 0; y < letters.em; ++y) {
            const std::string& row = d.rows[static_cast<std::size_t>(y)];
            for (int i = 0; i < static_cast<int>(row.size()); ++i) {
                if (row[static_cast<std::size_t>(i)] != '#') continue;
                ink(x + i, y);
                ink(x + i, letters.em + y);
                // The second stroke fills the column to the right, so a row "#.#" becomes "####"
                // in bold. For a letter's last column this lands in the reserved one.
                ink(x + i + 1, letters.em + y);
            }
        }
        x += static_cast<int>(d.rows[0].size()) + 1 + kAtlasGap;
    }
    return letters;
}

// The fallback is held by reference and must outlive this object; the letters are shared.
LetteredMeasure::LetteredMeasure(std::shared_ptr<const Letters> letters, const TextMeasure& fallback)
    : letters_(std::move(letters)),
      fallback_(fallback)
{}

std::vector<LetteredMeasure::Piece> LetteredMeasure::pieces(std::string_view text, float size, bool bold) const
{
    std::vector<Piece> out;
    pieces(text, size, bold, out);
    return out;
}

void LetteredMeasure::pieces(std::string_view text, float size, bool bold, std::vector<Piece>& out) const
{
    out.clear();
    if (!letters_) {
        // Without letters the whole text is a single fallback run, and an empty text gives no
        // pieces.
        if (!text.empty()) out.push_back({0, fallback_.width(text, size, bold), nullptr, 0, text});
        return;
    }
    // The logical size of one letter pixel. At size 20 with an em of 10 it is 2, so a letter 5
    // columns wide measures 10 and the next starts at 12; in bold, 12 and 14.
    const float pixel = size / static_cast<float>(letters_->em);
    float x = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (const Letters::Glyph* glyph = letters_->find(c)) {
            // A bold stroke is one column wider; a blank has no stroke to widen.
            const int columns = glyph->width + (bold && c != ' ' ? 1 : 0);
            const float w = static_cast<float>(columns) * pixel;
            out.push_back({x, w, glyph, columns, {}});
            x += w + pixel;  // the gap after every letter
            ++i;
            continue;
        }
        // Everything up to the next letter the file has (a UTF-8 sequence is never cut).
        std::size_t end = i + 1;
        while (end < text.size() && !letters_->find(static_cast<unsigned char>(text[end]))) ++end;
        // A view into the caller's text, not a copy.
        const std::string_view run = text.substr(i, end - i);
        const float w = fallback_.width(run, size, bold);
        out.push_back({x, w, nullptr, 0, run});
        // Unlike a letter, a fallback run gets no extra gap after it.
        x += w;
        i = end;
    }
}

float LetteredMeasure::width(std::string_view text, float size, bool bold) const
{
    if (!letters_) return fallback_.width(text, size, bold);
    // Kept per thread: every label is measured on every frame.
    thread_local std::vector<Piece> parts;
    pieces(text, size, bold, parts);
    // The end of the last piece, so the gap after a final letter is not counted: two 5-column
    // letters at 2 per column start at 0 and 12 and measure 22, not 24.
    return parts.empty() ? 0 : parts.back().x + parts.back().width;
}

float LetteredMeasure::lineHeight(float size) const
{
    if (!letters_) return fallback_.lineHeight(size);
    return size * static_cast<float>(letters_->line) / static_cast<float>(letters_->em);
}

std::shared_ptr<const Letters> loadLetters(const std::filesystem::path& spritesFolder)
{
    const auto file = spritesFolder / (std::string(kLettersSprite) + ".txt");
    try {
        std::ifstream in(file, std::ios::binary);
        // A stream that fails to open does not throw by itself, so this sends a missing file to
        // the same handler as a damaged one.
        if (!in) throw std::runtime_error(file.string() + ": cannot be read");
        std::stringstream text;
        text << in.rdbuf();
        return std::make_shared<const Letters>(parseLetters(text.str(), file.string()));
    } catch (const std::exception& e) {
        std::cerr << "murkhollow: " << e.what() << "; the text is drawn in DejaVu Sans alone\n";
        return nullptr;
    }
}

}  // namespace mh
