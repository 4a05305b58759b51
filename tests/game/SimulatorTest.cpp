/*
 * Plays small batches of simulated runs and checks that their figures follow from the seed, that
 * timing or skipping the save checks changes none of them, and that a broken rule ends the batch.
 * playAll returns its records in run order, so two batches can be compared index by index once
 * their sizes match. The tests that play start from fewRuns and change a few options, so a
 * difference can be traced to those. The report tests feed hand-made values to spreadOf and
 * summarize and play nothing.
 */
#include "sim/Simulator.h"
#include "sim/SimReport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace mh::test {
namespace {

// Four runs of at most three floors keep a batch short. Only the number of threads varies, so
// batches made from this share their seed and limits.
sim::SimOptions fewRuns(int jobs)
{
    sim::SimOptions options;
    options.runs = 4;
    options.seed = 11;
    options.jobs = jobs;
    options.maxFloor = 3;
    return options;
}

// The figures depend on the seed alone, not on how many threads played the runs.
TEST(Simulator, TheSameSeedGivesTheSameRunsOnAnyNumberOfThreads)
{
    auto alone = sim::Simulator(fewRuns(1)).playAll();
    // Fewer threads than runs, so at least one thread has to play a second run and would show
    // anything left over from its first.
    auto spread = sim::Simulator(fewRuns(3)).playAll();
    ASSERT_EQ(alone.size(), spread.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(alone[i].seed, spread[i].seed);
        EXPECT_EQ(alone[i].floors, spread[i].floors) << i;
        EXPECT_EQ(alone[i].frames, spread[i].frames) << i;
        EXPECT_EQ(alone[i].killer, spread[i].killer) << i;
        EXPECT_EQ(alone[i].cardsPlayed, spread[i].cardsPlayed) << i;
        EXPECT_EQ(alone[i].turnsPerFloor, spread[i].turnsPerFloor) << i;
    }
    // Runs in one batch must get seeds of their own; four copies of one run would pass the loop
    // above just as well.
    EXPECT_NE(alone[0].seed, alone[1].seed);
}

// Timing the save checks counts the same checks and changes no figure; without the check there is none.
TEST(Simulator, TimedSaveChecksAreTheSameChecks)
{
    sim::SimOptions timed = fewRuns(1);
    timed.timeChecks = true;
    sim::SimOptions unchecked = fewRuns(1);
    unchecked.checkSaves = false;
    auto plain = sim::Simulator(fewRuns(1)).playAll();
    auto withTime = sim::Simulator(timed).playAll();
    auto without = sim::Simulator(unchecked).playAll();
    ASSERT_EQ(plain.size(), withTime.size());
    ASSERT_EQ(plain.size(), without.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].frames, withTime[i].frames) << i;
        EXPECT_EQ(plain[i].frames, without[i].frames) << i;
        // Save checks are on unless switched off. Without this line the next comparison could pass
        // as 0 against 0.
        EXPECT_GT(plain[i].savesChecked, 0u) << i;
        EXPECT_EQ(plain[i].savesChecked, withTime[i].savesChecked) << i;
        // Exactly zero, as no time is added up unless timeChecks is set.
        EXPECT_EQ(plain[i].checkSeconds, 0.0) << i;
        EXPECT_GT(withTime[i].checkSeconds, 0.0) << i;
        EXPECT_EQ(without[i].savesChecked, 0u) << i;
    }
}

// A Slime record whose name ends in a blank, so a feed line naming it has a piece missing: the first
// run that meets one stops there, says where, and no later run is played.
TEST(Simulator, TheFirstBrokenRuleStopsTheSimulationWithWhereItBroke)
{
    TempDir dir;
    const auto assets = dir.path() / "assets";
    // The record is altered in a copy, so the assets that other tests read stay as they are.
    std::filesystem::copy(MURKHOLLOW_ASSETS, assets, std::filesystem::copy_options::recursive);
    const auto slime = assets / "kinds/enemies/Slime.json";
    std::stringstream text;
    // The reading stream is a temporary that closes at the end of this statement. The file has to
    // be read completely before the next line opens it for writing, which empties it.
    text << std::ifstream(slime).rdbuf();
    std::ofstream(slime) << std::regex_replace(text.str(), std::regex(R"("name": "Slime")"), R"("name": "Slime ")");

    sim::SimOptions options = fewRuns(1);
    // Enough runs for a Slime to turn up. If none did, or if the replacement matched nothing, all
    // 20 records would come back and the size check below would fail.
    options.runs = 20;
    options.assets = assets;
    auto records = sim::Simulator(options).playAll();
    ASSERT_FALSE(records.empty());
    ASSERT_LT(records.size(), 20u) << "no run met a Slime";
    const std::string& broken = records.back().violation;
    // Two blanks: the one now ending the name and the one the feed line puts after it.
    EXPECT_NE(broken.find("Slime  "), std::string::npos) << broken;
    // rfind from position 0 tests for a prefix. With 5 records the last has index 4, so the text
    // must start with "run 4 (seed ".
    EXPECT_EQ(broken.rfind("run " + std::to_string(records.size() - 1) + " (seed ", 0), 0u) << broken;
    EXPECT_NE(broken.find(", frame "), std::string::npos) << broken;
    // Written as i + 1 < size to leave out the last record, the only one that may carry a
    // violation.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) EXPECT_EQ(records[i].violation, "") << i;
    EXPECT_EQ(sim::summarize(records).violation, broken);
}

// Runs from the reset a death leaves keep every rule and play otherwise than a new install's first runs.
TEST(Simulator, RunsAfterADeathKeepTheRulesAndPlayTheirOwnWay)
{
    for (const char* bot : {"newcomer", "careful"}) {
        SCOPED_TRACE(bot);
        sim::SimOptions first = fewRuns(2);
        first.bot = bot;
        // Copied from first, so the two batches differ in afterDeath alone.
        sim::SimOptions later = first;
        later.afterDeath = true;
        auto fresh = sim::Simulator(first).playAll();
        auto afterDeath = sim::Simulator(later).playAll();
        ASSERT_EQ(afterDeath.size(), fresh.size());
        bool differ = false;
        for (std::size_t i = 0; i < afterDeath.size(); ++i) {
            EXPECT_EQ(afterDeath[i].violation, "") << i;
            // One differing run is enough, since two different runs can happen to take the same
            // number of frames.
            differ = differ || afterDeath[i].frames != fresh[i].frames;
        }
        EXPECT_TRUE(differ) << "the runs began as a new install's";
    }
}

TEST(Simulator, AnUnknownBotIsRefusedByName)
{
    sim::SimOptions options;
    options.bot = "expert";
    // The constructor itself refuses the name, before anything is played. The braces matter: with
    // parentheses this statement would declare a new variable called options.
    EXPECT_THROW(sim::Simulator{options}, std::invalid_argument);
}

TEST(SimReport, SpreadsTakeTheNearestRank)
{
    struct Case {
        std::vector<int> values;
        sim::Spread expected;
    };
    // Nearest rank picks an existing value and never averages two. Of ten values the median is the
    // 5th, 5, and p90 the 9th, 9; of five, the ranks 2.5 and 4.5 round up to the 3rd and 5th. The
    // third case is unsorted on purpose, and no values at all give zeros.
    const Case cases[] = {
        {{}, {0, 0, 0, 0, 0}},
        {{7}, {7, 7, 7, 7, 7}},
        {{5, 1, 3, 2, 4}, {1, 3, 5, 5, 3}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 5, 9, 10, 5.5}},
    };
    for (const Case& c : cases) {
        auto s = sim::spreadOf(c.values);
        EXPECT_EQ(s.min, c.expected.min);
        EXPECT_EQ(s.median, c.expected.median);
        EXPECT_EQ(s.p90, c.expected.p90);
        EXPECT_EQ(s.max, c.expected.max);
        EXPECT_DOUBLE_EQ(s.mean, c.expected.mean);
    }
}

TEST(SimReport, SharesCountRunsThatReachedAndBeatTheBoss)
{
    std::vector<sim::RunRecord> runs(4);
    runs[0].floors = 3;
    runs[0].died = true;
    runs[0].killer = "Slime";
    runs[1].floors = 8;
    runs[1].died = true;
    runs[1].killer = "Slime";
    runs[2].floors = 19;
    runs[2].reachedBoss = true;
    runs[2].died = true;
    runs[2].killer = "Slertch";
    // The only run that did not die, so it counts towards the shares but not towards deaths or
    // deathsBy.
    runs[3].floors = 25;
    runs[3].reachedBoss = runs[3].beatBoss = true;
    auto s = sim::summarize(runs);
    // Floors 3, 8, 19 and 25: three of four reach floor 8, and a run that ends exactly there
    // counts.
    EXPECT_DOUBLE_EQ(s.reachedFloor8, 0.75);
    EXPECT_DOUBLE_EQ(s.reachedBoss, 0.5);
    EXPECT_DOUBLE_EQ(s.beatBoss, 0.25);
    EXPECT_EQ(s.deaths, 3);
    EXPECT_EQ(s.deathsBy, (std::map<std::string, int>{{"Slertch", 1}, {"Slime", 2}}));
    // The 2nd of four values by nearest rank, not 13.5, the mean of the middle two.
    EXPECT_EQ(s.floors.median, 8);
}

}  // namespace
}  // namespace mh::test
