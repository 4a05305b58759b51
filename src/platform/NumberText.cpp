/*
 * Reads floating-point numbers from a character range in the style of std::from_chars, and words a
 * count with its noun. A scan first marks where the number ends, then the C library converts a
 * copy of exactly that stretch. The scan therefore sets the grammar: no leading blanks or plus
 * sign, and "0x10" reads as 0 with the rest left over. On failure the caller's value is untouched.
 */
#include "platform/NumberText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace mh {
namespace {

// `word` must be in lower case, as only the text's letters are folded.
bool startsWithWord(const char* at, const char* last, const char* word)
{
    for (; *word; ++word, ++at)
        if (at == last || std::tolower(static_cast<unsigned char>(*at)) != *word) return false;
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the longest number at `first` ends, or `first` when there is none.
const char* numberEnd(const char* first, const char* last)
{
    const char* at = first;
    if (at != last && *at == '-') ++at;
    // The longer word is tried first, or "infinity" would end after "inf".
    if (startsWithWord(at, last, "infinity")) return at + 8;
    if (startsWithWord(at, last, "inf")) return at + 3;
    if (startsWithWord(at, last, "nan")) return at + 3;
    const char* digits = at;
    while (at != last && isDigit(*at)) ++at;
    bool any = at != digits;
    if (at != last && *at == '.') {
        const char* fraction = ++at;
        while (at != last && isDigit(*at)) ++at;
        // One digit on either side of the point is enough: "5." and ".5" are numbers, "." and "-"
        // are not.
        any = any || at != fraction;
    }
    if (!any) return first;
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        const char* exponentDigits = exponent;
        while (exponent != last && isDigit(*exponent)) ++exponent;
        if (exponent != exponentDigits) at = exponent;  // "1e" is the number 1 followed by "e"
    }
    return at;
}

template <typename T>
std::from_chars_result read(const char* first, const char* last, T& value, T (*convert)(const char*, char**))
{
    const char* end = numberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // The C library converts, with the correct rounding; its locale is "C", the game never sets one.
    const std::string text(first, end);
    // strtof and strtod set errno on a range error but never clear it, so a stale ERANGE has to go
    // first.
    errno = 0;
    const T converted = convert(text.c_str(), nullptr);
    // ERANGE can also come with a tiny but nonzero result, which is kept; only overflow to
    // infinity or underflow to zero is refused.
    if (errno == ERANGE && (std::isinf(converted) || converted == 0)) return {end, std::errc::result_out_of_range};
    value = converted;
    return {end, std::errc{}};
}

}  // namespace

std::from_chars_result readNumber(const char* first, const char* last, float& value)
{
    return read<float>(first, last, value, std::strtof);
}

std::from_chars_result readNumber(const char* first, const char* last, double& value)
{
    return read<double>(first, last, value, std::strtod);
}

// Only exactly 1 takes `one`; 0 and negative numbers take `many`.
std::string counted(long long n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace mh
