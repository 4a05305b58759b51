#include "FightFixture.h"

#include <algorithm>

namespace mh::test {
namespace {

struct PlayerTick {
    const char* name;
    int poisoned, onFire, shield, health;
    // A draw of 0 or more is queued before the turn starts, so the fire tick takes a known number.
    int fireDraw;  // -1: no fire draw expected
    int healthAfter, shieldAfter, poisonedAfter, onFireAfter;
    std::vector<std::string> lines;
    // Each tick that strikes costs 1.5 seconds: poison and fire together make 3.0, and neither
    // makes 0, where "Enemy1" has to come within the first frame.
    double seconds;  // how long the ticks take before "Enemy1"
};

// The instantiated suite is named "Table/PlayerTicks", so the plain TEST cases below can share the
// name PlayerTicks without mixing fixture classes in one suite.
class PlayerTicks : public ::testing::TestWithParam<PlayerTick> {};

TEST_P(PlayerTicks, PoisonThenFireThenTheEnemies)
{
    const PlayerTick& c = GetParam();
    Fight game;
    game.begin({"HugeRat"});
    PlayerStats& s = game.stats();
    s.Poisoned = c.poisoned;
    s.OnFire = c.onFire;
    s.Shield = c.shield;
    s.Health = c.health;
    s.MaxHealth = 20;
    if (c.fireDraw >= 0) game.random().pushInt(c.fireDraw);
    game.fm().CurrentTurn = "PlayerDone";
    game.frames(1);
    EXPECT_EQ(game.fm().CurrentTurn, c.seconds > 0 ? "CheckingDamage" : "Enemy1");
    if (c.seconds > 0) {
        // Stopping a thirtieth of a second short and then running three more frames brackets the
        // end of the pause, so one that is too short fails as surely as one that is too long.
        game.seconds(c.seconds - 1.0 / 30);
        EXPECT_EQ(game.fm().CurrentTurn, "CheckingDamage") << "a tick's pause ended early";
    }
    game.frames(3);
    EXPECT_EQ(game.fm().CurrentTurn, "Enemy1");
    EXPECT_EQ((std::vector<int>{s.Health, s.Shield, s.Poisoned, s.OnFire}),
              (std::vector<int>{c.healthAfter, c.shieldAfter, c.poisonedAfter, c.onFireAfter}));
    // The whole feed is compared, so the order of the lines shows poison striking before fire, and
    // the row with no lines demands silence.
    EXPECT_EQ(game.feed, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerTicks,
    ::testing::Values(
        PlayerTick{"PoisonOf3", 3, 0, 1, 10, -1, 7, 1, 2, 0, {"You've been weakened by 3 HP!"}, 1.5},
        PlayerTick{"PoisonOf6", 6, 0, 1, 10, -1, 4, 1, 2, 0, {"You've been weakened by 6 HP!"}, 1.5},
        PlayerTick{"FireOnTheUnshielded", 0, 1, 0, 5, 99, 4, 0, 0, 0, {"You burnt for 1 damage!"}, 1.5},
        PlayerTick{"FireOnTheArmorFirst", 0, 3, 2, 5, 0, 5, 1, 0, 2, {"Your armor burnt for 1 damage!"}, 1.5},
        PlayerTick{"FireTakesTheLastShield", 0, 7, 1, 5, 3, 5, 0, 0, 4, {"Your armor burnt for 1 damage!"}, 1.5},
        PlayerTick{"PoisonThenFire",
                   4,
                   2,
                   0,
                   9,
                   10,
                   4,
                   0,
                   3,
                   1,
                   {"You've been weakened by 4 HP!", "You burnt for 1 damage!"},
                   3.0},
        PlayerTick{"NothingToTick", 0, 0, 1, 5, -1, 5, 1, 0, 0, {}, 0}),
    [](const auto& i) { return std::string(i.param.name); });

struct DeadlyTick {
    int poisoned, onFire, health;
    const char* line;
};

// The tick runs inside the frame's turn controller, before its death check, so the reset follows
// in the same frame.
TEST(PlayerTicks, ADeadlyTickIsToldAndTheRunIsReset)
{
    for (const DeadlyTick& c :
         {DeadlyTick{2, 0, 2, "You withered away!"}, DeadlyTick{0, 1, 1, "You burnt to a crisp!"}}) {
        Fight game;
        game.begin({"HugeRat"});
        game.stats().Poisoned = c.poisoned;
        game.stats().OnFire = c.onFire;
        // With any shield left, the burn would be taken from it and the fire case would not kill.
        game.stats().Shield = 0;
        game.stats().Health = c.health;
        if (c.onFire > 0) game.random().pushInt(0);
        game.fm().CurrentTurn = "PlayerDone";
        game.frames(1);
        EXPECT_EQ(game.feed, (std::vector<std::string>{c.line}));
        // These are the new run's values; the dead run's health was at most 2 before the tick.
        EXPECT_EQ(game.stats().Health, 10);
        EXPECT_EQ(game.fm().CurrentTurn, "Player");
        EXPECT_EQ(game.stats().FloorCount, 1) << "a new floor is being dealt";
    }
}

// The dead run's tick sequence still has its pause to sit out after the reset; when it ends it
// must not hand the new run's turn to the enemies, or a wait tapped during the deal could be
// followed by a second one.
TEST(PlayerTicks, ADeathByTheTickLeavesTheNewRunsTurnAlone)
{
    Fight game;
    game.begin({"HugeRat"});
    game.stats().Poisoned = 2;
    game.stats().Health = 2;
    game.fm().CurrentTurn = "PlayerDone";
    game.frames(1);
    ASSERT_EQ(game.fm().CurrentTurn, "Player");
    ASSERT_TRUE(game.fm().Spawning);
    game.seconds(0.5);
    game.tap("Player/HUD/Willpower/Card");
    ASSERT_EQ(game.fm().CurrentTurn, "PlayerWorking");
    // This is 1.7 seconds after the tick, past its 1.5 second pause, but only 1.2 seconds into the
    // wait tapped at 0.5. A turn handed on here could only come from the dead run.
    game.seconds(1.2);
    EXPECT_EQ(game.fm().CurrentTurn, "PlayerWorking");
    game.tap("Player/HUD/Willpower/Card");
    auto waits = std::count_if(game.feed.begin(), game.feed.end(),
                               [](const std::string& l) { return l.starts_with("You've waited"); });
    EXPECT_EQ(waits, 1);
}

TEST(PlayerTicks, HighFireResistanceCanSpareATurn)
{
    Fight game;
    game.begin({"HugeRat"});
    game.stats().FireResistance = 200;
    game.stats().OnFire = 2;
    game.stats().Shield = 0;
    // The table's draws up to 99 burn at the default resistance. At 200, a draw of 101 spares the
    // player, and the fire counter is not reduced either.
    game.random().pushInt(101);
    game.fm().CurrentTurn = "PlayerDone";
    game.frames(1);
    game.seconds(1.5);
    EXPECT_EQ(game.fm().CurrentTurn, "Enemy1");
    EXPECT_EQ(game.stats().OnFire, 2);
    EXPECT_EQ(game.stats().Health, 10);
    EXPECT_TRUE(game.feed.empty());
}

TEST(PlayerTicks, APoisonResistanceBelowAHundredCountsAsNeutral)
{
    Fight game;
    game.begin({"HugeRat"});
    game.stats().PoisonResistance = 50;
    game.stats().Poisoned = 3;
    game.fm().CurrentTurn = "PlayerDone";
    // Capture has to start before the frame that runs the tick, since the warning is written
    // during it.
    testing::internal::CaptureStderr();
    game.frames(1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("resistance of 50"), std::string::npos) << err;
    // Poison 3 takes the full 3 from 10, just as in the first row of the table.
    EXPECT_EQ(game.stats().Health, 7);
}

TEST(PlayerTicks, EveryCardAgesAndTheSeventhTurnSupercharges)
{
    Fight game;
    game.begin({"HugeRat"});
    std::vector<Node*> cards = Fight::living(game.hand());
    // The counts start at 4, 5, 6 and so on, to straddle the limit: after ageing, the second card
    // holds 6 and stays plain, while the third holds 7 and is supercharged.
    for (std::size_t i = 0; i < cards.size(); ++i) cards[i]->get<UseActionCard>()->TurnsHeld = static_cast<int>(i) + 4;
    game.fm().CurrentTurn = "PlayerDone";
    game.frames(1);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        auto* card = cards[i]->get<UseActionCard>();
        EXPECT_EQ(card->TurnsHeld, static_cast<int>(i) + 5);
        EXPECT_EQ(card->SuperCharged, card->TurnsHeld > 6) << i;
    }
}

// The enemy's own ticks at the end of its turn: fire before poison, and the cut-backs.
struct EnemyTick {
    const char* name;
    int health, onFire, poisoned;
    bool hasTurn;
    int fireDraw;
    int healthAfter, onFireAfter, poisonedAfter;
    std::vector<std::string> lines;
    // The move wait is 1.5 seconds and is left out when hasTurn is false; each tick adds 1.5. So a
    // rat without its turn but with both ticks takes 3.0, as does one with its turn and a single
    // tick.
    double seconds;  // move wait plus tick waits
};

class EnemyTicks : public ::testing::TestWithParam<EnemyTick> {};

TEST_P(EnemyTicks, AtTheEndOfItsTurn)
{
    const EnemyTick& c = GetParam();
    Fight game;
    // The second rat makes the end of the first one's turn visible as "Enemy2"; with a single
    // enemy the turn would go back to the player.
    game.begin({"HugeRat", "HugeRat"});
    EnemyStats& rat = game.enemy(0);
    rat.Health = c.health;
    rat.OnFire = c.onFire;
    rat.Poisoned = c.poisoned;
    rat.HasTurn = c.hasTurn;
    if (c.fireDraw >= 0) game.random().pushInt(c.fireDraw);
    game.fm().CurrentTurn = "Enemy1";
    game.frames(1);
    ASSERT_TRUE(game.fm().TurnInPlay);
    if (c.seconds > 0) {
        game.seconds(c.seconds - 1.0 / 30);
        EXPECT_EQ(game.fm().CurrentTurn, "Enemy1") << "the turn ended early";
    }
    game.frames(3);
    EXPECT_EQ(game.fm().CurrentTurn, "Enemy2");
    EXPECT_EQ((std::vector<int>{rat.Health, rat.OnFire, rat.Poisoned}),
              (std::vector<int>{c.healthAfter, c.onFireAfter, c.poisonedAfter}));
    // Rows that start with hasTurn false check that a lost turn is given back once it has been sat
    // out.
    EXPECT_TRUE(rat.HasTurn);
    EXPECT_EQ(game.feed, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnemyTicks,
    ::testing::Values(EnemyTick{"PoisonOf8", 20, 0, 8, true, -1, 12, 0, 4, {"HugeRat is weakened by 8 HP!"}, 3.0},
                      EnemyTick{"FireOnAHighDraw", 20, 7, 0, true, 99, 19, 4, 0, {"HugeRat burns for 1 damage!"}, 3.0},
                      EnemyTick{
                          "FireOnTheLowestDraw", 20, 2, 0, true, 0, 19, 1, 0, {"HugeRat burns for 1 damage!"}, 3.0},
                      EnemyTick{"FireThenPoisonWithoutItsMove",
                                5,
                                2,
                                3,
                                false,
                                7,
                                1,
                                1,
                                2,
                                {"HugeRat burns for 1 damage!", "HugeRat is weakened by 3 HP!"},
                                3.0},
                      EnemyTick{"NothingWithoutItsMove", 3, 0, 0, false, -1, 3, 0, 0, {}, 0},
                      EnemyTick{"NothingAfterItsMove", 3, 0, 0, true, -1, 3, 0, 0, {}, 1.5}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(EnemyTicks, HighFireResistanceSparesTheTurnButStillWaits)
{
    Fight game;
    game.begin({"HugeRat"});
    game.enemy(0).FireResistance = 300;
    game.enemy(0).OnFire = 2;
    game.random().pushInt(150);
    game.fm().CurrentTurn = "Enemy1";
    game.frames(1);
    // The 1.5 second move wait and the 1.5 second fire wait add up to 3.0, so 2.9 falls just
    // before the end and the next 0.2 crosses it.
    game.seconds(2.9);
    EXPECT_EQ(game.fm().CurrentTurn, "Enemy1");
    game.seconds(0.2);
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_EQ(game.enemy(0).OnFire, 2);
}

TEST(EnemyTicks, ACardBurntToDeathStillHandsTheTurnOn)
{
    Fight game;
    game.begin({"HugeRat", "Slime"});
    Node* rat = game.enemyNode(0);
    rat->get<EnemyStats>()->Health = 1;
    rat->get<EnemyStats>()->OnFire = 1;
    // The poison is there to show that a card killed by fire gets no poison tick: the expected
    // feed has no line for it.
    rat->get<EnemyStats>()->Poisoned = 4;
    game.random().pushInt(0);
    game.fm().CurrentTurn = "Enemy1";
    game.frames(1);
    game.seconds(3.1);
    EXPECT_EQ(game.feed, (std::vector<std::string>{"HugeRat burnt to a crisp!", "HugeRat has died!"}));
    EXPECT_EQ(Fight::living(game.row()).size(), 1u);
    // The Slime moved up to index 0, so "Enemy2" finds no card and the player is next.
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_FALSE(game.fm().TurnInPlay);
}

// The enemy's turn may hand on only while CurrentTurn is still its own. The state is changed
// during the 1.5 second move wait, and after 1.6 seconds both the new state and TurnInPlay must be
// as they were.
TEST(EnemyTurn, AStateChangedMeanwhileIsLeftAlone)
{
    Fight game;
    game.begin({"HugeRat"});
    game.fm().CurrentTurn = "Enemy1";
    game.frames(1);
    game.fm().CurrentTurn = "ChoosingMap";
    game.seconds(1.6);
    EXPECT_EQ(game.fm().CurrentTurn, "ChoosingMap");
    EXPECT_TRUE(game.fm().TurnInPlay);
}

}  // namespace
}  // namespace mh::test
