#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mh {

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view text);

// A name from a store, a file or the command line, made safe for a one-line message: control
// characters and bytes that are not UTF-8 are written as \xNN (a backslash as \\), and anything
// past `limit` bytes is cut, saying how long the whole was.
std::string printable(std::string_view text, std::size_t limit = 80);

// The same for a whole message whose parts may be printable already: only control characters
// (C0, DEL and, as UTF-8, C1) are written as \xNN, so printable text passes unchanged.
std::string controlsEscaped(std::string_view text);

}  // namespace mh
