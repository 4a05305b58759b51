#pragma once

#include <cstdint>

namespace mh {

// The game's own mapping from 64-bit engine output to a range, so a seed plays the same game whatever
// standard library built it (the library's distributions are not specified draw for draw).

// min + x mod span for the first draw x below the largest multiple of span that fits in 2^64; the draws
// above it are rejected, so every value is equally likely. An empty range (max <= min) draws nothing.
template <class NextDraw>
int mapToIntRange(NextDraw&& next, int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint64_t rejectedCount = (0 - span) % span;  // 2^64 mod span
    const std::uint64_t lastAccepted = UINT64_MAX - rejectedCount;
    std::uint64_t x = next();
    while (x > lastAccepted) x = next();
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(x % span));
}

// The top 53 bits of one draw over 2^53 - 1 give u in [0, 1] with both ends reachable; the result is
// min + u * (max - min) worked in double and held inside [min, max]. An empty range gives min.
float mapToFloatRange(std::uint64_t draw, float minInclusive, float maxInclusive);

}  // namespace mh
