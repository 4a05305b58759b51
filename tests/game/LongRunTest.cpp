// A long seeded run through the real scene, played by pressing buttons only: thirty floors through
// doors, the shop entered and left twice, a boss floor and a death, and nothing thrown on the way.

#include "RunBot.h"

namespace mh::test {
namespace {

TEST(LongRun, ThirtyFloorsTwoShopVisitsABossFloorAndADeath)
{
    Fight game;
    game.records().chooseNextSeed({20261223, ""});  // the run's own seed, as the code 020-261-223 gives it
    game.frames(1);
    // The easy mode, as a newcomer might choose it in the settings.
    game.tap("Player/OpenSettings");
    game.tap("Settings/Options/EasyMode");
    game.tap("Settings/Options/Close");
    Bot bot(game);
    bot.careful = true;

    int shopsEntered = 0;
    int shopsLeft = 0;
    int deaths = 0;
    bool bossMet = false;
    bool shopWasOpen = false;
    int lastFloor = game.stats().FloorCount;
    auto seenEverything = [&] { return bot.doorsTaken >= 30 && shopsLeft >= 2 && bossMet; };
    for (int step = 0; step < 400000 && !(seenEverything() && deaths > 0); ++step) {
        // Once all else has been seen, it stops fighting back until the enemies win.
        bot.fighting = !seenEverything();
        bot.step();

        bool shopOpen = game.node("Shop")->activeSelf();
        shopsEntered += shopOpen && !shopWasOpen;
        shopsLeft += !shopOpen && shopWasOpen;
        shopWasOpen = shopOpen;
        for (Node* enemy : Fight::living(game.row())) bossMet = bossMet || enemy->get<EnemyStats>()->Boss;
        deaths += game.stats().FloorCount < lastFloor;
        lastFloor = game.stats().FloorCount;
    }
    EXPECT_GE(bot.doorsTaken, 30);
    EXPECT_GE(shopsEntered, 2);
    EXPECT_GE(shopsLeft, 2);
    EXPECT_TRUE(bossMet);
    EXPECT_GE(deaths, 1);
    EXPECT_EQ(game.tree().errorCount(), 0);
}

}  // namespace
}  // namespace mh::test
