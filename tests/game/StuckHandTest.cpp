#include "game/FightFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mh::test {
namespace {

const char* const kWillBar = "Player/HUD/Willpower/Card";

std::vector<std::string> handNames(Fight& game)
{
    std::vector<std::string> names;
    for (Node* card : Fight::living(game.hand())) names.push_back(card->child("CardName")->text()->text);
    return names;
}

// The stalemate: a rat that never attacks, a hand of Heals at full health and Defends at full
// shield, and no bolt left.
void dealStalemate(Fight& game)
{
    game.begin({"HugeRat"});
    // A given card moves to the place its tilt calls for, so giving slot by slot can give one slot
    // twice and leave a dealt card: any card but a Heal or a Defend is given again until none is left.
    auto heals = [&game] {
        auto names = handNames(game);
        return std::count(names.begin(), names.end(), "Heal");
    };
    for (int round = 0; round < 20; ++round) {
        auto names = handNames(game);
        auto other = std::find_if(names.begin(), names.end(), [](auto& n) { return n != "Heal" && n != "Defend"; });
        if (other == names.end()) break;
        game.give(static_cast<std::size_t>(other - names.begin()), heals() < 3 ? "Heal" : "Defend");
    }
    auto names = handNames(game);
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<std::string>{"Defend", "Defend", "Heal", "Heal", "Heal"}));
    game.stats().Health = game.stats().MaxHealth;
    game.stats().Shield = game.stats().MaxShield;
    game.attack().Bolts = 0;
    game.feed.clear();
}

TEST(StuckHand, AWaitSwapsTheCardHeldLongestForAFreshDraw)
{
    Fight game;
    dealStalemate(game);
    const auto hand = Fight::living(game.hand());
    Node* oldest =
        *std::find_if(hand.begin(), hand.end(), [](Node* c) { return c->child("CardName")->text()->text == "Defend"; });
    oldest->get<UseActionCard>()->TurnsHeld = 4;
    NodeRef oldestRef = oldest;

    game.random().pushInt(3);  // will regained
    game.tap(kWillBar);
    EXPECT_FALSE(oldestRef) << "the Defend held longest is the one swapped";
    EXPECT_EQ(Fight::living(game.hand()).size(), 5u);
    EXPECT_EQ(game.fm().CurrentTurn, "PlayerWorking");
    game.seconds(0.8);
    EXPECT_EQ(game.feed, (std::vector<std::string>{"You've waited and regained 3 will power!",
                                                   "Nothing could be played: your Defend is swapped for a new card!"}));
    game.seconds(0.75);
    EXPECT_NE(game.fm().CurrentTurn, "PlayerWorking") << "the wait still lasts its 1.5 seconds";
}

// A hand with any card that could take effect is left alone, and so is a hand on an empty floor,
// where the wait opens the map anyway.
TEST(StuckHand, AHandWithAWayOnIsNotTouched)
{
    struct Case {
        const char* what;
        int healthBelowMaximum;
        bool emptyRow;
    };
    for (const Case& c : {Case{"a Heal can heal", 1, false}, Case{"no enemy stands", 0, true}}) {
        Fight game;
        dealStalemate(game);
        game.stats().Health -= c.healthBelowMaximum;
        if (c.emptyRow) game.tree().destroy(game.enemyNode(0));
        game.frames(1);
        std::vector<NodeRef> before;
        for (Node* card : Fight::living(game.hand())) before.push_back(card);
        game.tap(kWillBar);
        for (const NodeRef& card : before) EXPECT_TRUE(card) << c.what;
        game.seconds(1.6);
        EXPECT_EQ(game.feed.size(), 1u) << c.what;
    }
}

// From the stalemate, waiting whenever nothing can be played and playing the first card that can
// always finishes the floor: the map of doors opens.
TEST(StuckHand, TheStalemateAlwaysFindsAWayOn)
{
    Fight game;
    dealStalemate(game);
    int turns = 0;
    while (game.fm().CurrentTurn != "ChoosingMap" && turns < 200) {
        if (game.fm().CurrentTurn != "Player") {
            game.frames(1);
            continue;
        }
        ++turns;
        Node* play = nullptr;
        for (Node* card : Fight::living(game.hand()))
            if (game.attack().canTakeEffect(card) && card->get<UseActionCard>()->Willpower <= game.stats().Willpower)
                play = card;
        if (!play) {
            game.tap(kWillBar);
            continue;
        }
        game.tap(play);
        if (!Fight::living(game.row()).empty()) game.tap(game.enemyNode(0));
        game.frames(1);
    }
    EXPECT_EQ(game.fm().CurrentTurn, "ChoosingMap") << "still stuck after " << turns << " turns with " << [&] {
        std::string names;
        for (const auto& n : handNames(game)) names += n + " ";
        return names;
    }();
    EXPECT_GT(game.stats().Health, 0);
}

}  // namespace
}  // namespace mh::test
