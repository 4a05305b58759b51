#include "scene/Value.h"

#include <gtest/gtest.h>

#include <limits>

namespace mh {
namespace {

// A bound call's argument read as an int: cut toward zero, and a float beyond int's range (which a
// scene file can write) saturates instead of being undefined.
TEST(BoundArgument, FloatReadAsIntCutsTowardZeroAndSaturates)
{
    const struct {
        float given;
        int read;
    } cases[] = {{2.9f, 2},
                 {-2.9f, -2},
                 {1e20f, std::numeric_limits<int>::max()},
                 {-1e20f, std::numeric_limits<int>::min()},
                 {2147483648.0f, std::numeric_limits<int>::max()},
                 {-2147483648.0f, std::numeric_limits<int>::min()},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) EXPECT_EQ(valueAsInt(Value{c.given}), c.read) << c.given;
}

}  // namespace
}  // namespace mh
