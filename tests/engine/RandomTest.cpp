#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace mh {
namespace {

TEST(SeededRandom, IntegerRangeCoversEveryValueAndExcludesTheUpperBound)
{
    struct Case {
        int min;
        int max;
    };
    const Case cases[] = {{0, 1}, {2, 6}, {-3, 3}, {0, 4}, {2147483646, 2147483647}};
    SeededRandom random(99);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST(SeededRandom, EmptyRangesGiveTheirLowerBound)
{
    SeededRandom random(3);
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(7, 3), 7);
    EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.range(4.0f, 1.0f), 4.0f);
}

TEST(SeededRandom, FloatRangeIncludesBothEnds)
{
    SeededRandom random(5);
    // One step wide: only the two ends exist, and both must come up.
    const float low = 1.0f;
    const float high = std::nextafter(low, 2.0f);
    std::map<float, int> seen;
    for (int i = 0; i < 200; ++i) ++seen[random.range(low, high)];
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[low], 0);
    EXPECT_GT(seen[high], 0);

    for (int i = 0; i < 5000; ++i) {
        float v = random.range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST(SeededRandom, SameSeedSameDraws)
{
    auto draws = [](SeededRandom& r) {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) out.push_back(i % 2 ? static_cast<float>(r.range(0, 1000)) : r.range(0.0f, 1.0f));
        return out;
    };
    SeededRandom a(42);
    SeededRandom b(42);
    SeededRandom c(43);
    auto first = draws(a);
    EXPECT_EQ(first, draws(b));
    EXPECT_NE(first, draws(c));
    a.reseed(42);
    EXPECT_EQ(draws(a), first);
}

TEST(ScriptedRandom, GivesQueuedDrawsInOrderThenFallsBackToItsSeed)
{
    ScriptedRandom scripted(11);
    SeededRandom reference(11);
    scripted.pushInt(3);
    scripted.pushInt(0);
    scripted.pushFloat(0.25f);
    scripted.pushFloat(1.0f);
    EXPECT_EQ(scripted.range(0, 4), 3);
    EXPECT_EQ(scripted.range(0.0f, 1.0f), 0.25f);
    EXPECT_EQ(scripted.range(0, 10), 0);
    EXPECT_EQ(scripted.range(0.0f, 1.0f), 1.0f) << "the upper end of a float range is a legal draw";
    EXPECT_EQ(scripted.pendingInts(), 0u);
    EXPECT_EQ(scripted.pendingFloats(), 0u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(scripted.range(0, 100), reference.range(0, 100));
}

TEST(ScriptedRandom, ADrawOutsideTheAskedRangeIsATestBug)
{
    ScriptedRandom scripted;
    scripted.pushInt(4);  // range(0, 4) can never give 4
    EXPECT_THROW(scripted.range(0, 4), std::logic_error);
    scripted.pushFloat(1.5f);
    EXPECT_THROW(scripted.range(0.0f, 1.0f), std::logic_error);
    scripted.pushInt(2);
    EXPECT_EQ(scripted.range(2, 2), 2) << "an empty range accepts its lower bound";
}

}  // namespace
}  // namespace mh
