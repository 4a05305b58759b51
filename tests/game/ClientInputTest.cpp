#include "FightFixture.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "scene/RectMath.h"

#include <cmath>

namespace mh::test {
namespace {

// Plays script lines against the running fight, a frame at a time, the way --script does.
void play(Fight& game, const std::string& text)
{
    ScriptPlayer player(parseScript(text, "client-input"));
    while (!player.finished()) {
        player.beforeFrame(game.tree());
        game.frames(1);
        player.afterFrame(Headless::kFrame);
    }
}

// Where a node shows on the screen, in the script's pixels (from the top-left).
std::string screenPoint(Node* node)
{
    Vec2 centre = boxOf(*node).centre();
    return std::to_string(std::lround(centre.x)) + " " + std::to_string(std::lround(kScreenHeight - centre.y));
}

void waitForPlayersTurn(Fight& game)
{
    for (int i = 0; i < 60 * 20 && game.fm().CurrentTurn != "Player"; ++i) game.frames(1);
    ASSERT_EQ(game.fm().CurrentTurn, "Player");
}

TEST(ClientInput, AScriptPlaysACardByKeyAndByTouchingItsPlaceOnTheScreen)
{
    Fight game;
    game.begin({"Troll"});
    game.stats().Willpower = 40;
    game.stats().Health = 10;
    // Keys count the cards from the left of the screen; the first slot is the leftmost.
    game.give(0, "Slash");

    game.random().pushInt(3);
    play(game, "key Q\nframes 1\nkey 1\nframes 1\n");
    EXPECT_EQ(game.enemy(0).Health, 9) << "Q targets the troll, 1 plays the leftmost card on it";
    ASSERT_FALSE(game.feed.empty());
    EXPECT_EQ(game.feed.front(), "Slash damages Troll for 3 HP!");

    waitForPlayersTurn(game);
    game.feed.clear();
    Node* card = game.give(0, "Slash");
    game.random().pushInt(2);
    play(game, "touch " + screenPoint(game.enemyNode(0)) + "\nframes 1\ntouch " + screenPoint(card) + "\nframes 1\n");
    EXPECT_EQ(game.enemy(0).Health, 7) << "touching the troll and then the card plays it the same way";
    ASSERT_FALSE(game.feed.empty());
    EXPECT_EQ(game.feed.front(), "Slash damages Troll for 2 HP!");
}

}  // namespace
}  // namespace mh::test
