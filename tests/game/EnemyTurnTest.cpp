/*
 * Runs enemy turns from start to finish through the turn controller and checks moves, status
 * ticks, deaths and the return to the player. Each test adds cards to an emptied row, queues the
 * draws for their moves, sets the turn to "Enemy1" and lets frames or seconds pass. Results are
 * read from the cards' stats, the feed and the saved preferences. Timing matters, since a turn
 * contains pauses and a card can be removed before its own turn has ended.
 */
#include "FightFixture.h"

#include "platform/Preferences.h"
#include "scene/Templates.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mh::test {
namespace {

// Whole enemy turns in the real scene: the opening floor is dealt, then replaced by the cards a
// test names, and the turn controller is handed the first enemy's turn.
class WholeEnemyTurn : public testing::Test {
protected:
    // The rat is destroyed rather than killed, and the frame lets the removal finish so that added
    // cards start at index 0. Without a shield, damage shows in full in the player's health.
    WholeEnemyTurn()
    {
        game.begin({"HugeRat"});
        game.tree().destroy(game.enemyNode(0));
        game.frames(1);
        game.stats().Shield = 0;
    }

    // Health and maximum replace the template's values; a maximum of 0 means unlimited. The
    // returned reference points into the card and must not be used once the card has been removed.
    EnemyStats& add(const std::string& kind, int health, int maxHealth)
    {
        const std::string path = (kind == "Slertch" ? "Cards/Bosses/" : "Cards/Enemies/") + kind;
        auto& stats = *game.session->templates().instantiate(path, game.row())->get<EnemyStats>();
        stats.Health = health;
        stats.MaxHealth = maxHealth;
        return stats;
    }

    // Only names the turn; the controller picks it up on the next frame. "Enemy1" is the card at
    // index 0, so turn numbers run one ahead of row indices.
    void beginEnemyTurns() { game.fm().CurrentTurn = "Enemy1"; }

    // Looks for the exact line anywhere in the feed so far, so it proves that something was said
    // but not when.
    bool said(const std::string& line) const
    {
        return std::find(game.feed.begin(), game.feed.end(), line) != game.feed.end();
    }

    Fight game;
};

// Healing by 2 takes the Slime from 5 to its maximum of 6, while the Sucker, which has no maximum,
// reaches 7. The healer itself stays at 4.
TEST_F(WholeEnemyTurn, AssassinHealsTheOthersCappedOnlyWhereThereIsAMaximum)
{
    add("Assassin", 4, 4);
    EnemyStats& slime = add("Slime", 5, 6);
    EnemyStats& unbounded = add("Sucker", 5, 0);
    // The first draw selects the healing move and the second is the amount, so their order cannot
    // be swapped.
    for (int draw : {7, 2}) game.random().pushInt(draw);
    beginEnemyTurns();
    game.frames(1);

    EXPECT_EQ(slime.Health, 6);
    EXPECT_EQ(unbounded.Health, 7);
    EXPECT_EQ(game.enemy(0).Health, 4);
    EXPECT_TRUE(said("The Assassin heals everyone else for around 2 HP!"));

    // Both healed cards swell and shrink back; the Assassin does not.
    game.seconds(0.04);
    EXPECT_GT(slime.node()->rect.scale.x, 1.0f);
    EXPECT_GT(unbounded.node()->rect.scale.x, 1.0f);
    // The Assassin was added first, so it is child 0 of the row.
    EXPECT_FLOAT_EQ(game.row()->child(0)->rect.scale.x, 1.0f);
    game.seconds(0.3);
    EXPECT_NEAR(slime.node()->rect.scale.x, 1.0f, 1e-5);
    EXPECT_NEAR(unbounded.node()->rect.scale.x, 1.0f, 1e-5);
}

// Three points of poison become 6 HP, taking him from 20 to 26, below his maximum of 30. The
// conversion also clears the poison, which leaves nothing for a later tick.
TEST_F(WholeEnemyTurn, SlertchConvertsHisPoisonAfterAPauseAndTakesNoPoisonTick)
{
    EnemyStats& slertch = add("Slertch", 20, 30);
    slertch.Poisoned = 3;
    game.random().pushInt(9);      // fumes
    game.random().pushFloat(0.5f);  // that do nothing
    beginEnemyTurns();
    game.frames(1);
    EXPECT_TRUE(said("Fumes spread around you, but to no affect!"));
    EXPECT_EQ(slertch.Health, 20);

    // The move itself happened in the first frame and left health at 20; the conversion comes only
    // after this pause.
    game.seconds(1.5);
    EXPECT_EQ(slertch.Health, 26);
    EXPECT_EQ(slertch.Poisoned, 0);
    EXPECT_TRUE(said("Slertch uses the poison inflicted on him and converts it into 6 HP!"));

    game.seconds(1.6);
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_EQ(slertch.Health, 26) << "no poison tick after the conversion";
}

// Without a move there is no conversion, so the ordinary tick applies: 20 minus 3 leaves 17.
// HasTurn is set again in the same frame, so only one move is lost.
TEST_F(WholeEnemyTurn, SlertchSkippingHisMoveTakesThePoisonTickInstead)
{
    EnemyStats& slertch = add("Slertch", 20, 30);
    slertch.Poisoned = 3;
    slertch.HasTurn = false;
    beginEnemyTurns();
    game.frames(1);
    EXPECT_EQ(slertch.Health, 17);
    EXPECT_TRUE(said("Slertch is weakened by 3 HP!"));
    EXPECT_TRUE(slertch.HasTurn);
}

// A card that dies during its own turn is gone a frame later; its turn still saves and hands on.
struct DeathInOwnTurn {
    const char* name;
    const char* kind;
    int health;
    int onFire;
    int poisoned;
    bool ultimate;
    bool hasTurn;
    // Queued before the turn begins and used in this order; the reals are queued separately.
    std::vector<int> ints;
    // Fire damage drawn as a real loses its fraction: 2.9 deals 2, exactly the health Slertch has
    // in that case.
    std::vector<float> reals;
    const char* deathLine;
    const char* neverSaid;  // what a read of the removed card would have shown
};

class CardDiesInItsOwnTurn : public WholeEnemyTurn, public testing::WithParamInterface<DeathInOwnTurn> {};

// The three causes are a move that destroys its user, a fire tick, and a move that backfires. Each
// dying card is also poisoned, so a turn that carried on with the removed card would be noticed.
// The Ghost deals twice its health, 8 HP for 4.
TEST_P(CardDiesInItsOwnTurn, TheTurnEndsWithTheSaveAndTheHandOff)
{
    const DeathInOwnTurn& c = GetParam();
    EnemyStats& dying = add(c.kind, c.health, c.health);
    dying.OnFire = c.onFire;
    dying.Poisoned = c.poisoned;
    dying.Ultimate = c.ultimate;
    dying.HasTurn = c.hasTurn;
    // An amount set here makes the expected payment independent of the template.
    dying.BaseXP = 7;
    EnemyStats& next = add("HugeRat", 3, 3);
    // Copied as a string now, to identify the survivor after the row has shifted.
    const std::string nextName = next.node()->name();
    for (int i : c.ints) game.random().pushInt(i);
    for (float r : c.reals) game.random().pushFloat(r);
    beginEnemyTurns();
    game.frames(1);
    EXPECT_TRUE(said(c.deathLine));

    // Long enough for the rest of the turn and the hand-off. The reference to the dying card is no
    // longer valid after this.
    game.seconds(3.2);
    EXPECT_TRUE(said(std::string(c.kind) + " has died!"));
    EXPECT_FLOAT_EQ(game.stats().Experience, 7.0f) << "a death in its own turn still pays";
    EXPECT_FALSE(said(c.neverSaid));
    ASSERT_EQ(Fight::living(game.row()).size(), 1u);
    EXPECT_EQ(game.row()->child(0)->name(), nextName);
    // The next card stood at index 1 and moved to 0: the turn passed on to "Enemy2", found nobody
    // there and went back to the player.
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_FALSE(game.fm().TurnInPlay);
    // One enemy in the save shows that it was written after the dead card had left the row.
    EXPECT_EQ(game.prefs().getInt("EnemyCount"), 1);
    EXPECT_EQ(game.prefs().getInt("PlayerHealth"), game.stats().Health);
}

// clang-format off
const DeathInOwnTurn kDeaths[] = {
    {.name = "GhostExplodes", .kind = "Ghost", .health = 4, .onFire = 2, .poisoned = 2, .ultimate = true,
     .hasTurn = true, .ints = {1}, .reals = {},
     .deathLine = "The Ghost vaporizes itself in an explosion, damaging you for 8 HP!",
     .neverSaid = "Ghost burns for 1 damage!"},
    {.name = "FireTickKillsAPoisonedCard", .kind = "Slime", .health = 1, .onFire = 1, .poisoned = 2,
     .ultimate = false, .hasTurn = false, .ints = {0}, .reals = {},
     .deathLine = "Slime burnt to a crisp!", .neverSaid = "Slime withered away!"},
    {.name = "SlertchBurnsHimselfWhilePoisoned", .kind = "Slertch", .health = 2, .onFire = 3, .poisoned = 2,
     .ultimate = false, .hasTurn = true, .ints = {16}, .reals = {2.9f},
     .deathLine = "Slertch sinks roots into the ground for nutrients, but the fire instead deals 2 damage!",
     .neverSaid = "Slertch uses the poison inflicted on him and converts it into 4 HP!"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Causes, CardDiesInItsOwnTurn, testing::ValuesIn(kDeaths),
                         [](const auto& i) { return i.param.name; });

// Losing a move does not use up the charge: Ultimate stays set and the explosion comes on the next
// turn. It deals twice the Ghost's health of 3, taking the player from 10 to 4.
TEST_F(WholeEnemyTurn, ChargedGhostThatLosesItsMoveExplodesOnTheNextOne)
{
    EnemyStats& ghost = add("Ghost", 3, 3);
    ghost.Ultimate = true;
    ghost.HasTurn = false;
    beginEnemyTurns();
    // The skipped turn does nothing and is over within this time, far sooner than the rat's wait
    // below.
    game.seconds(0.2);
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_EQ(game.stats().Health, 10);
    EXPECT_EQ(ghost.Health, 3);
    EXPECT_TRUE(ghost.HasTurn);

    game.random().pushInt(5);
    beginEnemyTurns();
    game.frames(1);
    EXPECT_EQ(game.stats().Health, 4);
    EXPECT_TRUE(said("The Ghost vaporizes itself in an explosion, damaging you for 6 HP!"));
}

// Two rats are needed to see the turn pass from one enemy to the next before it returns to the
// player.
TEST_F(WholeEnemyTurn, HugeRatOnlyWaitsAndHandsOn)
{
    add("HugeRat", 3, 3);
    add("HugeRat", 3, 3);
    const int health = game.stats().Health;
    beginEnemyTurns();
    // This check and the next bracket the wait: the turn is still held at 1.45 seconds and has
    // passed on by 1.55.
    game.seconds(1.45);
    EXPECT_EQ(game.fm().CurrentTurn, "Enemy1");
    game.seconds(0.1);
    EXPECT_EQ(game.fm().CurrentTurn, "Enemy2");
    game.seconds(1.6);
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_EQ(game.stats().Health, health);
    // The rat announces nothing, so even an unexpected line without damage would fail here.
    EXPECT_TRUE(game.feed.empty());
}

}  // namespace
}  // namespace mh::test
