/*
 * Draws numbers from a seeded engine, or from queued values while there are some. A scripted draw
 * takes from the queue of its own type and passes to the seeded version once that queue is empty,
 * so scripted and engine draws can mix.
 */
#include "platform/Random.h"

#include "platform/RangeMapping.h"

#include <stdexcept>
#include <string>

namespace mh {

int SeededRandom::range(int minInclusive, int maxExclusive)
{
    return mapToIntRange(engine_, minInclusive, maxExclusive);
}

float SeededRandom::range(float minInclusive, float maxInclusive)
{
    // Tested here because engine_() runs before mapToFloatRange can look at the range: an empty
    // one would still advance the engine and shift later draws.
    if (maxInclusive <= minInclusive) return minInclusive;  // an empty range draws nothing
    return mapToFloatRange(engine_(), minInclusive, maxInclusive);
}

int ScriptedRandom::range(int minInclusive, int maxExclusive)
{
    if (ints_.empty()) return SeededRandom::range(minInclusive, maxExclusive);
    int v = ints_.front();
    ints_.pop_front();
    // An empty range accepts only what the seeded source would give: range(3, 3) takes 3, while
    // range(0, 3) takes 0 to 2.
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
