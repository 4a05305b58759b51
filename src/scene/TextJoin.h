#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace mh {

namespace detail {
inline void appendPiece(std::string& out, std::string_view piece) { out += piece; }
inline void appendPiece(std::string& out, std::integral auto number)
{
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}
}  // namespace detail

// Sets `out` to the pieces joined, integers in plain decimal, in the memory it already has: a label
// written every frame allocates only when its text grows.
template <typename... Pieces>
void setJoined(std::string& out, const Pieces&... pieces)
{
    out.clear();
    (detail::appendPiece(out, pieces), ...);
}

}  // namespace mh
