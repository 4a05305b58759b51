// The saved run survives the game being killed at any moment: a short run of the crash-safety
// soak (tests/soak/KillSoak.h, `make soak` for the long one). The real game plays by itself and
// is killed with SIGKILL five times, at moments drawn from a fixed seed, each launch restarting on
// the store the last kill left; every store must be whole, exactly the store at the end of one
// frame of the same run, and restore. Every launch starts on a saved run, so no kill can find
// nothing to check, however slow the machine.

#include "soak/KillSoak.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mh {
namespace {

TEST(SavedRunKill, EveryKillLeavesAStoreThatOneFrameOfTheRunEndedWith)
{
    soak::Options options;
    options.binary = MURKHOLLOW_BINARY;
    options.kills = 5;
    options.seed = 20261223;
    options.dir = ::testing::TempDir();
    std::ostringstream log;
    const soak::Result result = soak::run(options, log);
    EXPECT_EQ(result.kills, 5);
    EXPECT_EQ(result.restored, result.kills) << log.str();
    EXPECT_TRUE(result.failures.empty()) << log.str();
}

}  // namespace
}  // namespace mh
