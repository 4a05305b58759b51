#include "platform/Random.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace mh {

int SeededRandom::range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine_);
}

float SeededRandom::range(float minInclusive, float maxInclusive)
{
    if (maxInclusive <= minInclusive) return minInclusive;
    // uniform_real_distribution excludes its upper end; widen it by one ulp to include it.
    std::uniform_real_distribution<double> dist(minInclusive, std::nextafter(static_cast<double>(maxInclusive), 1e300));
    double v = dist(engine_);
    return v > maxInclusive ? maxInclusive : static_cast<float>(v);
}

int ScriptedRandom::range(int minInclusive, int maxExclusive)
{
    if (ints_.empty()) return SeededRandom::range(minInclusive, maxExclusive);
    int v = ints_.front();
    ints_.pop_front();
    bool inRange = maxExclusive <= minInclusive ? v == minInclusive : (v >= minInclusive && v < maxExclusive);
    if (!inRange)
        throw std::logic_error("scripted draw " + std::to_string(v) + " is outside range(" +
                               std::to_string(minInclusive) + ", " + std::to_string(maxExclusive) + ")");
    return v;
}

float ScriptedRandom::range(float minInclusive, float maxInclusive)
{
    if (floats_.empty()) return SeededRandom::range(minInclusive, maxInclusive);
    float v = floats_.front();
    floats_.pop_front();
    if (v < minInclusive || v > maxInclusive)
        throw std::logic_error("scripted draw " + std::to_string(v) + " is outside range(" +
                               std::to_string(minInclusive) + ", " + std::to_string(maxInclusive) + ")");
    return v;
}

}  // namespace mh
