#include "FightFixture.h"

#include "platform/Preferences.h"

#include <string>

namespace mh::test {
namespace {

struct HighscoreCase {
    const char* name;
    int stored;  // -1: no highscore yet
    int floor;   // the floor being dealt
    int storedAfter;
};

class Highscore : public testing::TestWithParam<HighscoreCase> {};

TEST_P(Highscore, KeepsTheBestFloorDealtAndShowsIt)
{
    const HighscoreCase& c = GetParam();
    Fight game;
    game.begin({"HugeRat"});
    game.prefs().deleteKey("BETA_Highscore");
    if (c.stored >= 0) game.prefs().setInt("BETA_Highscore", c.stored);
    game.stats().FloorCount = c.floor - 1;
    game.fm().CurrentTurn = "None";
    game.frames(1);

    EXPECT_EQ(game.prefs().hasKey("BETA_Highscore"), c.stored >= 0 || c.floor > 0);
    EXPECT_EQ(game.prefs().getInt("BETA_Highscore"), c.storedAfter);
    game.seconds(0.1);
    EXPECT_EQ(game.fm().HighscoreText->text, "Highscore: " + std::to_string(c.storedAfter));
}

const HighscoreCase kHighscores[] = {
    {"ANewBest", 5, 7, 7},
    {"BelowTheBest", 12, 3, 12},
    {"FloorZeroWritesNothing", -1, 0, 0},
    {"TheFirstFloorAfterNone", -1, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Floors, Highscore, testing::ValuesIn(kHighscores), [](const auto& i) { return i.param.name; });

// An advertising service that has nothing ready keeps being asked, and the game goes on meanwhile.
TEST(DeathAdvert, PollsUntilTheServiceHasOneReady)
{
    Fight game;
    game.begin({"HugeRat"});
    game.root()->addChild(std::make_unique<Node>("Advertisement"));  // another advert is up
    game.stats().Health = 0;
    game.frames(1);
    EXPECT_TRUE(game.fm().ShownAd);

    game.seconds(5);
    EXPECT_EQ(game.session->ads().shownCount(), 0);
    EXPECT_EQ(game.stats().FloorCount, 1);
    EXPECT_FALSE(Fight::living(game.row()).empty()) << "the new run's floor is dealt while the request waits";

    game.tree().destroy(game.root()->child("Advertisement"));
    game.seconds(0.3);
    EXPECT_EQ(game.session->ads().shownCount(), 1);
    EXPECT_EQ(game.session->ads().lastShown(), "OnDeathAdvertisement");
}

}  // namespace
}  // namespace mh::test
