/*
 * Compares two pairs of icon and percentage for a card: one worked out from describeMoves, the
 * other read from the nodes under the card's Intent child. The test runs a frame after dealing and
 * after changing health, so the badges can catch up before they are read. Two results are also
 * pinned as literals, so not everything rests on describeMoves.
 */
#include "content/KindLibrary.h"
#include "content/MoveIcons.h"
#include "enemies/EnemyMoves.h"
#include "game/FightFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace mh::test {
namespace {

// What the details panel's odds say a card's badge should show: the likeliest move's icon and chance.
std::pair<std::string, std::string> expectedBadge(Fight& game, std::size_t i)
{
    const EnemyStats& self = game.enemy(i);
    const EnemyKind* kind = game.session->services().kinds->enemy(self.Kind);
    const auto moves = describeMoves(*kind, self, game.fm().Strength, game.stats());
    if (moves.empty()) return {"Icons/Wait", "100%"};
    // On equal chances max_element keeps the first, so the order of describeMoves settles ties.
    const auto best = std::max_element(moves.begin(), moves.end(),
                                       [](const MoveOdds& a, const MoveOdds& b) { return a.chance < b.chance; });
    return {std::string(moveIcon(best->move)), std::to_string(std::lround(best->chance * 100)) + "%"};
}

std::pair<std::string, std::string> shownBadge(Fight& game, std::size_t i)
{
    Node* badge = game.enemyNode(i)->child("Intent");
    // The empty pair matches no expected badge, so a missing one fails the comparison.
    if (!badge) return {};
    return {badge->child("Icon")->image()->sprite.str(), badge->child("Chance")->text()->text};
}

TEST(EnemyIntents, EachCardShowsItsLikeliestMoveFromTheDetailsOddsAndFollowsThem)
{
    Fight game;
    game.begin({"Troll", "Slime", "HugeRat"});
    game.frames(1);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(shownBadge(game, i), expectedBadge(game, i)) << i;
    EXPECT_EQ(shownBadge(game, 0), (std::pair<std::string, std::string>{"Icons/Wait", "50%"})) << "a Troll curses";
    EXPECT_EQ(shownBadge(game, 2).second, "100%") << "a rat only waits";

    // A dying slime mostly heals: its badge follows its health, as the details' odds do.
    const auto healthy = shownBadge(game, 1);
    game.enemy(1).Health = 1;
    game.frames(1);
    EXPECT_EQ(shownBadge(game, 1), expectedBadge(game, 1));
    // Without this, a badge and odds that both ignored health would pass.
    EXPECT_NE(shownBadge(game, 1), healthy);
}

}  // namespace
}  // namespace mh::test
