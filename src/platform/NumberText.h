#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace mh {

// Reads a decimal number as std::from_chars does: an optional '-', digits with an optional point and
// exponent, or "inf", "infinity", "nan"; no leading space, '+' or hex. The same on every target
// (libc++ has no floating-point std::from_chars), rounded to the nearest value of the type.
std::from_chars_result readNumber(const char* first, const char* last, float& value);
std::from_chars_result readNumber(const char* first, const char* last, double& value);

// A count with its noun, singular for one: "1 turn", "3 turns", "0 runs".
std::string counted(long long n, std::string_view one, std::string_view many);

}  // namespace mh
