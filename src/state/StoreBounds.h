#pragma once

#include "platform/Preferences.h"
#include "state/PlayerStats.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

// A store may hold any 32-bit value under any key: a hand edit, a damaged disk or a hostile file.
// Play adds to, subtracts from and multiplies what it reads back, so each value is brought into a
// range that play cannot overflow from (docs/save-format.md lists them). Real runs stay far inside.
namespace mh::storebounds {

struct IntRange {
    std::int32_t low, high;
};
struct FloatRange {
    float low, high;
};

// Every whole number of a run: floors, coins, points, health, shield, will, levels, maxima, bolts,
// turns, items, resistances. Play takes some below 0 (an enemy's drain leaves will and shield there,
// a death health), so the range is as wide below 0 as above: a save restored and saved again is
// the same save.
inline constexpr IntRange Number{-1'000'000, 1'000'000};
static_assert(kMostWaitedWillpower <= Number.high, "waiting must stop within what a restore keeps");
// A door's difficulty and the easy-mode factor, which multiply every enemy's damage and reward.
inline constexpr FloatRange Factor{0.0f, 100.0f};
inline constexpr FloatRange Experience{-1e9f, 1e9f};

inline std::int32_t readInt(const Preferences& prefs, std::string_view key, IntRange range)
{
    return std::clamp(prefs.getInt(key), range.low, range.high);
}

inline float readFloat(const Preferences& prefs, std::string_view key, FloatRange range)
{
    const float v = prefs.getFloat(key);
    return v >= range.low ? std::min(v, range.high) : range.low;
}

}  // namespace mh::storebounds
