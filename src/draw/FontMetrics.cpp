/*
 * Turns font files into text sizes: a Face loads a whole font file and adds up glyph advances in
 * font units, and the FontMetrics methods divide by the units per em and multiply by the size
 * asked for. Widths are remembered per text and boldness at size 1, so one entry serves all sizes.
 */
#include "draw/FontMetrics.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace mh {

struct FontMetrics::Face {
    std::vector<unsigned char> bytes;  // stb_truetype reads from here for as long as the face lives
    // Points into `bytes` once initialised, so `bytes` must not be resized or replaced after that.
    stbtt_fontinfo info{};
    float unitsPerEm = 1;
    float lineSkip = 0;  // in font units

    explicit Face(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        if (!in) throw std::runtime_error("cannot read the font " + file.string());
        // Read whole in one call: byte by byte through a stream iterator, the two faces took
        // milliseconds of the window's start-up.
        const std::streamoff size = in.tellg();
        bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            throw std::runtime_error("cannot read the font " + file.string());
        // An empty file passes the zero-byte read above, so it is turned away here before
        // stb_truetype looks at it.
        const int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset))
            throw std::runtime_error(file.string() + " is not a TrueType font");
        unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        // The descent is normally negative, so subtracting it adds: 1900 - (-480) + 0 = 2380.
        lineSkip = static_cast<float>(ascent - descent + lineGap);
    }

    // The advance of the whole line in font units.
    float advance(std::string_view text) const
    {
        float total = 0;
        // nextCodepoint() moves `i` on by at least one byte, even on broken input, so the loop
        // ends.
        for (std::size_t i = 0; i < text.size();) {
            int advanceWidth = 0, leftBearing = 0;
            stbtt_GetCodepointHMetrics(&info, nextCodepoint(text, i), &advanceWidth, &leftBearing);
            total += static_cast<float>(advanceWidth);
        }
        return total;
    }

    // Decodes the UTF-8 sequence at `i` and steps past it; a broken one reads as U+FFFD.
    static int nextCodepoint(std::string_view text, std::size_t& i)
    {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xe  ? 3
                           : (lead >> 3) == 0x1e ? 4
                                                 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            ++i;
            return 0xfffd;
        }
        // Keeps the lead's payload bits: for C3 A9 the mask is 0x1f, leaving 3, and the next byte
        // makes it (3 << 6) | 0x29 = 0xe9.
        int codepoint = length == 1 ? lead : lead & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const unsigned char next = byte(i + static_cast<std::size_t>(k));
            // Only the lead is skipped, so the byte that broke the sequence is read afresh: C3 41
            // gives U+FFFD, then 'A'.
            if ((next & 0xc0) != 0x80) {
                ++i;
                return 0xfffd;
            }
            codepoint = (codepoint << 6) | (next & 0x3f);
        }
        i += static_cast<std::size_t>(length);
        return codepoint;
    }
};

FontMetrics::FontMetrics(const std::filesystem::path& regular, const std::filesystem::path& bold)
{
    faces_[0] = std::make_unique<Face>(regular);
    faces_[1] = std::make_unique<Face>(bold);
}

FontMetrics::~FontMetrics() = default;

float FontMetrics::width(std::string_view text, float size, bool bold) const
{
    auto it = emWidths_.find(std::make_tuple(text, bold));
    if (it == emWidths_.end()) {
        const Face& face = *faces_[bold ? 1 : 0];
        // Bounds the cache by dropping it whole, before the insertion so that `it` stays valid.
        if (emWidths_.size() > 8192) emWidths_.clear();
        it = emWidths_.emplace(std::make_tuple(std::string(text), bold), face.advance(text) / face.unitsPerEm).first;
    }
    return it->second * size;
}

float FontMetrics::lineHeight(float size) const
{
    // The regular face sets the line height for bold text too.
    const Face& face = *faces_[0];
    return face.lineSkip / face.unitsPerEm * size;
}

std::unique_ptr<TextMeasure> makeTextMeasure(const std::filesystem::path& folder)
{
    return std::make_unique<FontMetrics>(folder / "DejaVuSans.ttf", folder / "DejaVuSans-Bold.ttf");
}

}  // namespace mh
