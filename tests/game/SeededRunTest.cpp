#include "RunBot.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mh::test {
namespace {

TEST(SeededRun, DescendsNineFloorsThenDiesAndStartsOver)
{
    Fight game;
    // On seed 2's ninth floor the enemies can kill a player who only waits; on some floors they
    // cannot, and the wait below would never end.
    game.random().reseed(2);
    game.frames(1);
    Bot bot(game);
    int deepest = game.stats().FloorCount;
    for (int step = 0; step < 200000 && deepest < 9; ++step) {
        bot.step();
        deepest = std::max(deepest, game.stats().FloorCount);
    }
    ASSERT_GE(deepest, 9) << "stuck in " << game.fm().CurrentTurn << " on floor " << game.stats().FloorCount;

    auto any = [&game](auto match) { return std::any_of(game.feed.begin(), game.feed.end(), match); };
    EXPECT_TRUE(any([](const std::string& l) { return l == "Spawning new dungeon..."; }));
    EXPECT_TRUE(any([](const std::string& l) { return l.ends_with(" has died!"); }));
    EXPECT_TRUE(any([](const std::string& l) { return l.starts_with("You've waited and regained "); }));
    EXPECT_GE(game.prefs().getInt("BETA_Highscore"), 9);

    // Now it only waits until the enemies win; the frame after that starts the run over.
    bot.fighting = false;
    const int floorAtDeath = game.stats().FloorCount;
    for (int step = 0; step < 200000 && game.stats().FloorCount >= floorAtDeath; ++step) bot.step();
    PlayerStats& s = game.stats();
    ASSERT_LT(s.FloorCount, floorAtDeath) << "the bot never died";
    EXPECT_EQ((std::vector<int>{s.FloorCount, s.Health, s.MaxHealth, s.MaxWillpower, s.Level, s.Shield}),
              (std::vector<int>{1, 10, 10, 20, 1, 2}));
    EXPECT_FLOAT_EQ(s.Experience, 0);
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_GE(game.prefs().getInt("BETA_Highscore"), 9) << "a death keeps the highscore";

    // The new run's first floor is dealt and the death advert shows once it is ready.
    bot.fighting = true;
    for (int i = 0; i < 300 && Fight::living(game.row()).empty(); ++i) game.frames(1);
    EXPECT_FALSE(Fight::living(game.row()).empty());
    EXPECT_EQ(game.session->ads().lastShown(), "OnDeathAdvertisement");
}

}  // namespace
}  // namespace mh::test
