#include "FightFixture.h"

#include "platform/Preferences.h"

namespace mh::test {
namespace {

TEST(NewRun, DealsFloorZeroOnTheFirstFrame)
{
    Fight game;
    game.frames(1);
    EXPECT_EQ(game.stats().FloorCount, 0);
    EXPECT_TRUE(game.fm().Spawning);
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_FLOAT_EQ(game.prefs().getFloat("BETA_BabyMode"), 1.0f);
    EXPECT_EQ(Fight::living(game.hand()).size(), 5u);

    game.random().pushInt(3);  // three enemies
    for (int c : {1, 9, 29}) game.random().pushInt(c);
    game.seconds(2.05);
    std::vector<std::string> kinds;
    for (Node* card : Fight::living(game.row())) kinds.push_back(card->name());
    EXPECT_EQ(kinds, (std::vector<std::string>{"Slime", "Skeleton", "HugeRat"}));
    EXPECT_FALSE(game.fm().Spawning);
    EXPECT_EQ(game.stats().Willpower, 20);
    EXPECT_FALSE(game.prefs().hasKey("BETA_Highscore"));
}

}  // namespace
}  // namespace mh::test
