/*
 * Turns one 64-bit draw into a float between two bounds, working in double until the last step.
 */
#include "platform/RangeMapping.h"

#include <algorithm>

namespace mh {

float mapToFloatRange(std::uint64_t draw, float minInclusive, float maxInclusive)
{
    if (maxInclusive <= minInclusive) return minInclusive;
    constexpr double steps = static_cast<double>((std::uint64_t{1} << 53) - 1);
    const double u = static_cast<double>(draw >> 11) / steps;
    const double low = minInclusive;
    const double high = maxInclusive;
    // In double the span of two finite floats cannot overflow; in float, -3e38 to 3e38 would give
    // infinity.
    const double span = high - low;
    const double scaled = u * span;
    return static_cast<float>(std::clamp(low + scaled, low, high));
}

}  // namespace mh
