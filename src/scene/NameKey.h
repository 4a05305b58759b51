#pragma once

#include <cstdint>
#include <string_view>

namespace mh {

// A short fingerprint of a node's name or tag. Lookups compare it before the letters, so a sibling
// that differs costs one comparison; equal keys only hint, the letters still decide. Constant
// for a literal, so child("HUD") pays nothing to make it.
constexpr std::uint32_t nameKey(std::string_view text)
{
    std::uint32_t key = 2166136261u;  // FNV-1a
    for (char c : text) key = (key ^ static_cast<unsigned char>(c)) * 16777619u;
    return key;
}

}  // namespace mh
