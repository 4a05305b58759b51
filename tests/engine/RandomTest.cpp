/*
 * Checks what random draws can give, that a seed fixes them exactly, and how raw 64-bit outputs
 * are turned into ints and floats. SeededRandom is tested through many draws and against a table
 * of expected values for seed 7. The two mapping functions get hand-picked raw outputs instead,
 * which reaches edge cases a seeded run would practically never meet. ScriptedRandom is tested for
 * giving queued values, refusing those outside the range asked for, and then drawing like a
 * SeededRandom of the same seed.
 */
#include "platform/Random.h"

#include "platform/RangeMapping.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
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
    // The last two ranges lie at the top and bottom of int. The lowest int is written as
    // -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {{0, 1}, {2, 6}, {-3, 3}, {0, 4}, {2147483646, 2147483647}, {-2147483647 - 1, -2147483646}};
    SeededRandom random(99);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // The widest range has six values, so 2000 draws leave practically no chance of missing
        // one, and the fixed seed makes the outcome the same on every run.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST(SeededRandom, EmptyRangesGiveTheirLowerBound)
{
    SeededRandom random(3);
    EXPECT_EQ(random.range(5, 5), 5);
    // With the bounds reversed the first argument comes back, not the smaller one: range(7, 3) is
    // 7.
    EXPECT_EQ(random.range(7, 3), 7);
    EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.range(4.0f, 1.0f), 4.0f);
}

TEST(SeededRandom, FloatRangeIncludesBothEnds)
{
    SeededRandom random(5);
    // One step wide: only the two ends exist, and both must come up.
    const float low = 1.0f;
    // The next float above 1, so no other float lies between the two ends and each draw has to be
    // one of them.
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

// The draws of seed 7, worked out by tools/draws_reference.py (its own MT19937-64, checked against the
// standard's 10000th output for seed 5489, and the mapping written out again). By hand: the first raw output of seed 7 is
// 13915952638675311015, odd with digit sum 81, so it is 3 mod 6 (range(1, 7) gives 4) and 15 mod 1000.
TEST(SeededRandom, SeedSevenDrawsTheSameOnEveryStandardLibrary)
{
    struct IntCase {
        int min;
        int max;
        std::vector<int> draws;
    };
    const IntCase intCases[] = {
        {1, 7, {4, 1, 1, 1, 2, 1, 4, 5}},
        {0, 1000, {15, 250, 878, 46}},
        {INT_MIN, INT_MAX, {746995417, -314955593, -1099414385}},
    };
    for (const auto& c : intCases) {
        // A new generator for each row, so every row starts from the first raw output of seed 7.
        // The number of expected draws sets how many are taken.
        SeededRandom random(7);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.draws.size(); ++i) got.push_back(random.range(c.min, c.max));
        EXPECT_EQ(got, c.draws) << "range(" << c.min << ", " << c.max << ")";
    }

    struct FloatCase {
        float min;
        float max;
        std::vector<float> draws;
    };
    // Hexadecimal floats name exact values, so the draws must match to the last bit. Both rows use
    // the same raw outputs: 0x1.823ecap-1 is about 0.7544, and -2 + 5 * 0.7544 is about 1.772, the
    // first draw of the upper row.
    const FloatCase floatCases[] = {
        {-2.0f, 3.0f, {0x1.c59cfap+0f, 0x1.5f8d82p+1f, -0x1.69b5b0p+0f, 0x1.3ad30ep+1f}},
        {0.0f, 1.0f, {0x1.823ecap-1f, 0x1.e60acep-1f, 0x1.e0edccp-4f}},
    };
    for (const auto& c : floatCases) {
        SeededRandom random(7);
        std::vector<float> got;
        for (std::size_t i = 0; i < c.draws.size(); ++i) got.push_back(random.range(c.min, c.max));
        EXPECT_EQ(got, c.draws) << "range(" << c.min << "f, " << c.max << "f)";
    }
}

TEST(RangeMapping, DrawsAboveTheLastWholeSpanAreRejected)
{
    // 2^64 mod 6 is 4: the four highest outputs would favour 0..3, so they are drawn again.
    std::vector<std::uint64_t> raw = {UINT64_MAX, UINT64_MAX - 3, UINT64_MAX - 4};
    std::size_t taken = 0;
    // Holds raw and taken by reference, so both can be set anew for the second part. at() throws
    // if the mapping asks for more outputs than are listed.
    auto next = [&] { return raw.at(taken++); };
    EXPECT_EQ(mapToIntRange(next, 10, 16), 10 + 5) << "(2^64 - 5) mod 6 is 5";
    // Two outputs were rejected and the third was used.
    EXPECT_EQ(taken, 3u);

    // Over the whole int range the span is 2^32 - 1 and only the very highest output is rejected.
    raw = {UINT64_MAX, UINT64_MAX - 1, 0};
    taken = 0;
    // 2^64 mod (2^32 - 1) is 1, so UINT64_MAX is skipped. The next output, 2^64 - 2, leaves 2^32 -
    // 2, and INT_MIN plus that is INT_MAX - 1.
    EXPECT_EQ(mapToIntRange(next, INT_MIN, INT_MAX), INT_MAX - 1);
    EXPECT_EQ(mapToIntRange(next, INT_MIN, INT_MAX), INT_MIN);
    EXPECT_EQ(taken, 3u);
}

TEST(RangeMapping, TheLowestAndHighestDrawsGiveTheEndsOfAFloatRange)
{
    struct Case {
        float min;
        float max;
    };
    // The width of -FLT_MAX to FLT_MAX is too large for a float, so this row fails if the mapping
    // subtracts the bounds in float.
    const Case cases[] = {{-2.0f, 3.0f}, {0.0f, 1.0f}, {-FLT_MAX, FLT_MAX}, {1e-30f, 1e30f}, {75.0f, 100.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(mapToFloatRange(0, c.min, c.max), c.min);
        // 0x7FF sets exactly the low 11 bits. The other 53 are as many as a double holds exactly.
        EXPECT_EQ(mapToFloatRange(0x7FF, c.min, c.max), c.min) << "the low 11 bits take no part";
        EXPECT_EQ(mapToFloatRange(UINT64_MAX, c.min, c.max), c.max);
        const float mid = mapToFloatRange(UINT64_C(1) << 63, c.min, c.max);
        EXPECT_GT(mid, c.min);
        EXPECT_LT(mid, c.max);
    }
}

TEST(SeededRandom, SameSeedSameDraws)
{
    auto draws = [](SeededRandom& r) {
        std::vector<float> out;
        // Floats and ints take turns, so the test also covers both kinds of draw sharing one
        // sequence.
        for (int i = 0; i < 20; ++i) out.push_back(i % 2 ? static_cast<float>(r.range(0, 1000)) : r.range(0.0f, 1.0f));
        return out;
    };
    SeededRandom a(42);
    SeededRandom b(42);
    SeededRandom c(43);
    auto first = draws(a);
    EXPECT_EQ(first, draws(b));
    EXPECT_NE(first, draws(c));
    // a has already given 20 draws, so reseeding must take it back to the very start of the
    // sequence.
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
    // Ints and floats wait in separate queues: both ints were pushed first, yet a float can be
    // drawn between them.
    EXPECT_EQ(scripted.range(0, 4), 3);
    EXPECT_EQ(scripted.range(0.0f, 1.0f), 0.25f);
    EXPECT_EQ(scripted.range(0, 10), 0);
    EXPECT_EQ(scripted.range(0.0f, 1.0f), 1.0f) << "the upper end of a float range is a legal draw";
    EXPECT_EQ(scripted.pendingInts(), 0u);
    EXPECT_EQ(scripted.pendingFloats(), 0u);
    // Matches a fresh generator from its first draw, so the queued draws must not have used up
    // anything of the seeded sequence.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(scripted.range(0, 100), reference.range(0, 100));
}

TEST(ScriptedRandom, ADrawOutsideTheAskedRangeIsATestBug)
{
    ScriptedRandom scripted;
    scripted.pushInt(4);  // range(0, 4) can never give 4
    EXPECT_THROW(scripted.range(0, 4), std::logic_error);
    scripted.pushFloat(1.5f);
    EXPECT_THROW(scripted.range(0.0f, 1.0f), std::logic_error);
    // The refused 4 must have left the queue by now, or it would be drawn here ahead of the 2.
    scripted.pushInt(2);
    EXPECT_EQ(scripted.range(2, 2), 2) << "an empty range accepts its lower bound";
}

}  // namespace
}  // namespace mh
