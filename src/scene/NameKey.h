#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace mh {

// A short fingerprint of a node's name or tag. Lookups compare it before the letters, so a sibling
// that differs costs one comparison; equal keys only hint, the letters still decide.
constexpr std::uint32_t nameKey(std::string_view text)
{
    std::uint32_t key = 2166136261u;  // FNV-1a
    // Unrolled, GCC works out the key of a literal while compiling: child("HUD") makes none.
#pragma GCC unroll 32
    for (char c : text) key = (key ^ static_cast<unsigned char>(c)) * 16777619u;
    return key;
}

// Hashes the letters, for hashed maps and sets of strings that are looked up by a string_view.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Whether two names are letter for letter the same, once their keys agree: a word at a time in
// place, without a call to the library (which would cost a short name more than the comparing).
inline bool sameName(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    auto equalAt = [x, y]<typename Word>(std::size_t at, Word) {
        Word u, v;
        std::memcpy(&u, x + at, sizeof u);
        std::memcpy(&v, y + at, sizeof v);
        return u == v;
    };
    // The last word may overlap the one before it, which covers every length from one word up.
    if (n >= 8) {
        for (std::size_t at = 0; at + 8 < n; at += 8)
            if (!equalAt(at, std::uint64_t{})) return false;
        return equalAt(n - 8, std::uint64_t{});
    }
    if (n >= 4) return equalAt(0, std::uint32_t{}) && equalAt(n - 4, std::uint32_t{});
    for (std::size_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return false;
    return true;
}

}  // namespace mh
