#include "game/FightFixture.h"

#include "state/StatsManagerScript.h"

#include <gtest/gtest.h>

namespace mh::test {
namespace {

// The inventory button carries a mark while stat points wait, and loses it once they are spent.
TEST(StatPointMark, ShowsWhileStatPointsAreUnspent)
{
    Fight game;
    game.begin({"HugeRat"});
    Node* mark = game.node("Player/HUD/OpenInventory/Mark");
    EXPECT_FALSE(mark->activeSelf()) << "a new run has none";

    game.node("Inventory/Stats")->get<StatsManagerScript>()->SP = 1;
    game.frames(1);
    EXPECT_TRUE(mark->activeSelf());

    game.tap("Player/HUD/OpenInventory");
    game.tap("Inventory/Main/StatsCard");
    game.tap("Inventory/Stats/Upgrade/MaxHealth/Level");
    game.tap("Inventory/Stats/Exit");
    game.tap("Inventory/Main/Exit");
    EXPECT_EQ(game.node("Inventory/Stats")->get<StatsManagerScript>()->SP, 0);
    EXPECT_FALSE(mark->activeSelf());
}

}  // namespace
}  // namespace mh::test
