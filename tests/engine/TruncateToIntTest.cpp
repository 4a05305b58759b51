#include "enemies/EnemyTurn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mh {
namespace {

// Amounts are cut toward zero; a float out of the integers' range (a damaged save's figures
// multiplied up) saturates instead of being undefined, and NaN counts as nothing.
TEST(TruncateToInt, CutsTowardZeroAndSaturates)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    const struct {
        float value;
        int expected;
    } cases[] = {
        {4.5f, 4},          {-0.5f, 0},          {-2.7f, -2},    {0.0f, 0},
        {1e20f, most - 127}, {-1e20f, least},    {std::nanf(""), 0},
        {std::numeric_limits<float>::infinity(), most - 127},
    };
    for (const auto& c : cases) EXPECT_EQ(truncateToInt(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace mh
