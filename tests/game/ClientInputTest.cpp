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

namespace mh::test {
namespace {

// In the fanned hand the cards overlap; a touch where two overlap takes the one drawn on top,
// and a touch on a card's own uncovered corner still takes that card.
TEST(ClientInput, TouchesInTheFannedHandTakeTheCardDrawnOnTop)
{
    Fight game;
    game.begin({"Troll"});
    game.tap("Player/OpenSettings");
    game.tap("Settings/Options/TiledCards");  // off: the fanned arrangement
    game.tap("Settings/Options/Close");
    // Slashes wait for a target, so a touch only selects them and the hand stays as it is.
    for (std::size_t slot = 0; slot < 5; ++slot) game.give(slot, "Slash");
    game.frames(2);
    std::vector<Node*> cards = Fight::living(game.hand());
    ASSERT_EQ(cards.size(), 5u);

    for (std::size_t i = 0; i + 1 < cards.size(); ++i) {
        NodeBox lower = boxOf(*cards[i]), upper = boxOf(*cards[i + 1]);
        // Along the line between the two centres, the first point inside both cards.
        Vec2 a = lower.centre(), b = upper.centre(), both{};
        bool found = false;
        for (int step = 0; step <= 100 && !found; ++step) {
            float t = static_cast<float>(step) / 100.0f;
            Vec2 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            if (lower.contains(p) && upper.contains(p)) {
                both = p;
                found = true;
            }
        }
        ASSERT_TRUE(found) << "cards " << i << " and " << i + 1 << " overlap";
        Vec2 own = lower.corner(0.05f, 0.5f);  // the left edge, which nothing covers from the right
        for (auto [point, expected] : {std::pair{both, cards[i + 1]}, std::pair{own, cards[i]}}) {
            game.attack().ActiveCard = NodeRef{};
            play(game, "touch " + std::to_string(std::lround(point.x)) + " " +
                           std::to_string(std::lround(kScreenHeight - point.y)) + "\nframes 1\n");
            EXPECT_EQ(game.attack().ActiveCard.get(), expected) << "touching near card " << i;
        }
    }
}

}  // namespace
}  // namespace mh::test
