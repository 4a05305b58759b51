/*
 * Checks text for well-formed UTF-8 and writes bytes unfit for a one-line message as \xNN. One
 * function measures the sequence at the start of a text, and both the validity check and the
 * quoting of names step through their input by its result. The pass over whole messages works byte
 * by byte without it, so there malformed bytes from 0x80 up go through unchanged.
 */
#include "platform/Printable.h"

#include <cstdint>

namespace mh {

namespace {
// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 if there is none.
std::size_t sequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // `text` must not be empty; both callers stop before the end.
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Narrowing this range shuts out overlong forms: E0 9F BF would be U+07FF, which fits in two
    // bytes, so after 0xE0 the second byte starts at 0xA0.
    std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead == 0xED) length = 3, high = 0x9F;  // no surrogates
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead == 0xF4) length = 4, high = 0x8F;  // nothing past U+10FFFF
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else return 0;
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

void appendEscaped(std::string& out, std::uint8_t b)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
}
}  // namespace

bool isValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = sequenceLength(text.substr(i));
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string controlsEscaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        // U+0080 to U+009F, as UTF-8, are control characters too.
        const bool c1Control = b == 0xC2 && i + 1 < text.size() && static_cast<std::uint8_t>(text[i + 1]) >= 0x80 &&
                               static_cast<std::uint8_t>(text[i + 1]) < 0xA0;
        if (b < 0x20 || b == 0x7f) {
            appendEscaped(out, b);
        } else if (c1Control) {
            appendEscaped(out, b);
            // The increment takes the second byte along; otherwise the next pass would write it
            // again, raw.
            appendEscaped(out, static_cast<std::uint8_t>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string printable(std::string_view text, std::size_t limit)
{
    std::string out;
    std::size_t i = 0;
    // The limit counts bytes of input, and a sequence begun before it is kept whole: with limit
    // 80, four bytes starting at 79 end at 83.
    while (i < text.size() && i < limit) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        std::size_t n = sequenceLength(text.substr(i));
        // U+0080 to U+009F are control characters too: some terminals take U+009B for an escape.
        const bool c1Control = n == 2 && b == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) < 0xA0;
        if (n == 0 || b < 0x20 || b == 0x7f || c1Control) {
            for (std::size_t k = 0; k < (c1Control ? 2 : 1); ++k)
                appendEscaped(out, static_cast<std::uint8_t>(text[i + k]));
            // A malformed byte is passed alone, so a good character right after a broken lead byte
            // survives.
            i += c1Control ? 2 : 1;
        } else if (b == '\\') {
            out += "\\\\";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace mh
