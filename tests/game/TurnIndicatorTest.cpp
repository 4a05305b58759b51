#include "game/FightFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace mh::test {
namespace {

const char* const kWillBar = "Player/HUD/Willpower/Card";

std::string indicator(Fight& game) { return game.node("Player/TurnIndicator")->text()->text; }

void untilTurn(Fight& game, const std::string& turn)
{
    for (int i = 0; i < 600 && game.fm().CurrentTurn != turn; ++i) game.frames(1);
    ASSERT_EQ(game.fm().CurrentTurn, turn);
}

// The enemies' turn shows, and a tap on a card or the will bar meanwhile flashes the line instead
// of vanishing; it still does nothing.
TEST(TurnIndicator, ShowsTheEnemiesTurnAndATapItCannotTake)
{
    Fight game;
    game.begin({"HugeRat"});
    EXPECT_EQ(indicator(game), "Your turn");
    game.tap(kWillBar);
    untilTurn(game, "Enemy1");
    game.frames(1);
    EXPECT_EQ(indicator(game), "Enemies' turn");

    const int will = game.stats().Willpower;
    game.tap(kWillBar);
    EXPECT_EQ(indicator(game), "Wait: the enemies are acting");
    EXPECT_EQ(game.stats().Willpower, will) << "the will bar does nothing in the enemies' turn";
    game.seconds(0.9);
    EXPECT_EQ(indicator(game), "Enemies' turn") << "the flash passes";
    game.tap(Fight::living(game.hand()).at(0));
    EXPECT_EQ(indicator(game), "Wait: the enemies are acting");
    EXPECT_FALSE(game.attack().ActiveCard) << "the card is not selected";

    untilTurn(game, "Player");
    game.frames(1);
    EXPECT_EQ(indicator(game), "Your turn");
}

// A bolt that kills the last enemy leaves the turn with the player: the hint shows at once, and
// the will bar then opens the map as before.
TEST(TurnIndicator, ACrossbowKillOfTheLastEnemySaysHowToGoOn)
{
    Fight game;
    game.begin({"HugeRat"});
    game.enemy(0).Health = 1;
    game.tap("Player/HUD/Crossbow");
    game.tap(game.enemyNode(0));
    game.frames(2);
    ASSERT_TRUE(Fight::living(game.row()).empty());
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_EQ(indicator(game), "Tap the will bar to go on");

    game.tap(kWillBar);
    untilTurn(game, "ChoosingMap");
    game.frames(1);
    EXPECT_EQ(indicator(game), "");
}

}  // namespace
}  // namespace mh::test
