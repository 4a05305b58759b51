#include "run/SeedCode.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

// Worked out apart from the game (1 + splitmix64 of yyyymmdd modulo 10^9 - 1, in a few lines of Python): a
// change here would give every player a different daily dungeon from yesterday's build.
TEST(DailySeed, EachDateHasItsOwnFixedSeed)
{
    struct Case {
        CalendarDate date;
        const char* code;
    };
    const Case cases[] = {
        {{2026, 12, 24}, "538-099-145"}, {{2026, 12, 25}, "944-758-862"}, {{2027, 1, 1}, "835-132-509"},
        {{2024, 2, 29}, "678-657-190"},  {{1999, 12, 31}, "456-881-964"}, {{2100, 3, 1}, "320-300-791"},
    };
    for (const auto& c : cases) EXPECT_EQ(seedCode(dailySeed(c.date)), c.code) << isoDate(c.date);
}

TEST(SeedCode, ReadsBackWhatItShowsAndRefusesAnythingElse)
{
    for (std::uint64_t seed : {std::uint64_t{1}, std::uint64_t{7}, std::uint64_t{14962352}, kSeedCodeCount - 1}) {
        ASSERT_EQ(parseSeedCode(seedCode(seed)), seed) << seedCode(seed);
    }
    EXPECT_EQ(seedCode(0), "000-000-000");
    EXPECT_EQ(parseSeedCode("014962352"), 14962352u) << "the dashes are optional";
    EXPECT_EQ(parseSeedCode("014 962 352"), 14962352u);
    for (const char* bad : {"", "12345678", "1234567890", "12a-456-789", "123-456-78-", "-1-234-567", "000-000-000"})
        EXPECT_EQ(parseSeedCode(bad), std::nullopt) << '"' << bad << '"';
}

}  // namespace
}  // namespace mh
