/*
 * Plays single cards and crossbow shots in a real fight and checks what each does to health,
 * statuses, shield, will power, the feed and the turn. Each test sets up a Fight, queues the
 * random draws, then taps nodes as a player would and reads the state back. The queue is shared by
 * the whole game, so draws go in just before the tap that should use them, in the order the action
 * takes them. Two parameterised tables cover the ordinary results, and the separate tests after
 * each table cover caps, refusals, waiting for a target and shots that run out.
 */
#include "FightFixture.h"

namespace mh::test {
namespace {

// One row of the card table. The enemy figures are final values, while health and shield are gains
// on top of the player's starting 6 and 1. A supercharged Heal that rolls 7 therefore has a health
// of 4, since 6 + 7 stops at the maximum of 10.
struct Play {
    std::string card;
    bool supercharged;
    std::vector<int> draws;
    std::string line;
    // What changes: the first enemy's health and statuses, the player's health and shield.
    int enemyHealth, enemyFire, enemyPoison, health, shield;
};

class Cards : public ::testing::TestWithParam<Play> {};

// Two Trolls (12 health) in the row; the player at 6 of 10 health with 1 of 4 shield.
TEST_P(Cards, PlayPaysEndsTheTurnAndDrawsAReplacement)
{
    const Play& c = GetParam();
    Fight game;
    game.begin({"Troll", "Troll"});
    game.stats().Health = 6;
    game.stats().Willpower = 20;
    // Held as a NodeRef because the tap below destroys the card; the reference then tests false,
    // where a plain pointer would dangle.
    NodeRef card = game.give(0, c.card);
    if (c.supercharged) card->get<UseActionCard>()->SuperCharge();
    // Read after supercharging and before the tap, because the card no longer exists when the will
    // power is checked.
    const int cost = card->get<UseActionCard>()->Willpower;
    // Queued after the deal and the given card, so neither can use up a draw meant for the play.
    for (int d : c.draws) game.random().pushInt(d);

    // The target comes first, so the card's own tap resolves it at once. Heal and Defend get the
    // same tap, and the target must be cleared after them too.
    game.tap(game.enemyNode(0));
    game.tap(card.get());
    EXPECT_EQ(game.feed, (std::vector<std::string>{c.line}));
    EXPECT_EQ(game.stats().Willpower, 20 - cost);
    EXPECT_EQ(game.fm().CurrentTurn, "PlayerWorking");
    EXPECT_FALSE(card) << "the played card left the hand at the end of the frame";
    EXPECT_FALSE(game.attack().Target);
    // Five cards although the played one has gone, so the replacement arrived within the same tap.
    EXPECT_EQ(Fight::living(game.hand()).size(), 5u);
    EnemyStats& troll = game.enemy(0);
    // Compared as one list so that a failure prints all five figures together.
    EXPECT_EQ((std::vector<int>{troll.Health, troll.OnFire, troll.Poisoned, game.stats().Health, game.stats().Shield}),
              (std::vector<int>{c.enemyHealth, c.enemyFire, c.enemyPoison, 6 + c.health, 1 + c.shield}));
    game.frames(1);
    EXPECT_FALSE(game.attack().ActiveCard) << "the played card's slot is gone";

    // The two waits bracket the pause after a card: the turn is still PlayerWorking after 1.4
    // seconds and has moved on by 1.55. It must not go straight back to Player, as the enemies
    // come first.
    game.seconds(1.4);
    EXPECT_EQ(game.fm().CurrentTurn, "PlayerWorking");
    game.seconds(0.15);
    EXPECT_NE(game.fm().CurrentTurn, "PlayerWorking");
    EXPECT_NE(game.fm().CurrentTurn, "Player");
}

// Fireball and PoisonStab take two draws, damage and then turns: {3, 4} leaves the Troll at 12 - 3
// = 9 with 4 turns of fire. Defend draws nothing. Test names are built from the card and the
// supercharged flag, so a second row with the same pair would clash.
INSTANTIATE_TEST_SUITE_P(
    Table, Cards,
    ::testing::Values(Play{"Slash", false, {3}, "Slash damages Troll for 3 HP!", 9, 0, 0, 0, 0},
                      Play{"Slash", true, {4}, "Slash damages Troll for 4 HP!", 8, 0, 0, 0, 0},
                      Play{"Bash", false, {2}, "Bash damages Troll for 2 HP!", 10, 0, 0, 0, 0},
                      Play{"Bash", true, {5}, "Bash damages Troll for 5 HP!", 7, 0, 0, 0, 0},
                      Play{"Fireball",
                           false,
                           {0, 1},
                           "Fireball damages Troll for 0 HP, and sets them on fire for 1 turns!",
                           12,
                           1,
                           0,
                           0,
                           0},
                      Play{"Fireball",
                           true,
                           {3, 4},
                           "Fireball damages Troll for 3 HP, and sets them on fire for 4 turns!",
                           9,
                           4,
                           0,
                           0,
                           0},
                      Play{"PoisonStab",
                           false,
                           {2, 2},
                           "Poison Stab damages Troll for 2 HP, and poisons them for 2 turns!",
                           10,
                           0,
                           2,
                           0,
                           0},
                      Play{"PoisonStab",
                           true,
                           {1, 3},
                           "Poison Stab damages Troll for 1 HP, and poisons them for 3 turns!",
                           11,
                           0,
                           3,
                           0,
                           0},
                      Play{"Whirlwind", false, {1}, "Whirlwind damages all enemies for around 1 HP!", 11, 0, 0, 0, 0},
                      Play{"Whirlwind", true, {5}, "Whirlwind damages all enemies for around 5 HP!", 7, 0, 0, 0, 0},
                      Play{"Heal", false, {2}, "Healed 2 HP!", 12, 0, 0, 2, 0},
                      Play{"Heal", true, {7}, "Healed 7 HP!", 12, 0, 0, 4, 0},
                      Play{"Defend", false, {}, "Shielded from one incoming attack!", 12, 0, 0, 0, 1},
                      Play{"Defend", true, {}, "Shielded from 2 incoming attacks!", 12, 0, 0, 0, 2}),
    [](const auto& i) { return i.param.card + (i.param.supercharged ? "Supercharged" : ""); });

TEST(Cards, HitsWiggleTheTarget)
{
    Fight game;
    game.begin({"Troll"});
    Node* card = game.give(0, "Bash");
    // Set directly instead of by a tap on the enemy, so the change of scale can only come from the
    // hit.
    game.attack().Target = game.enemyNode(0);
    game.random().pushInt(1);
    game.tap(card);
    game.frames(3);
    // The scale dips below 1 within three frames and must be back at rest ten frames later,
    // leaving no lasting distortion.
    EXPECT_LT(game.enemyNode(0)->rect.scale.x, 1.0f);
    game.frames(10);
    EXPECT_NEAR(game.enemyNode(0)->rect.scale.x, 1.0f, 1e-5);
}

// One roll serves the whole row, and each enemy takes roll * 100 / resistance, cut to a whole
// number. A roll of 3 costs 1 health at 200 (1.5 cut down), 6 at 50, and 3 at the neutral figure
// used in place of 0.
TEST(Cards, WhirlwindScalesByEachEnemysWindResistance)
{
    Fight game;
    game.begin({"Troll", "Troll", "Troll"});
    game.enemy(0).WindResistance = 200;
    game.enemy(1).WindResistance = 50;
    game.enemy(2).WindResistance = 0;  // a damaged template: taken as neutral, with a message
    Node* card = game.give(0, "Whirlwind");
    game.random().pushInt(3);
    // Capturing covers the tap alone, so the message found must come from resolving the card.
    testing::internal::CaptureStderr();
    game.tap(card);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ((std::vector<int>{game.enemy(0).Health, game.enemy(1).Health, game.enemy(2).Health}),
              (std::vector<int>{11, 6, 9}));
    EXPECT_NE(err.find("resistance of 0"), std::string::npos) << err;
}

TEST(Cards, CapsAndPreconditions)
{
    Fight game;
    game.begin({"Troll"});
    // Heal at 9 of 10 tells the whole roll but stops at the maximum.
    game.stats().Health = 9;
    Node* heal = game.give(0, "Heal");
    game.random().pushInt(4);
    game.tap(heal);
    EXPECT_EQ(game.stats().Health, 10);
    EXPECT_EQ(game.feed, (std::vector<std::string>{"Healed 4 HP!"}));
    // Long enough to get past the pause after the Heal. The turn is then handed back to the player
    // by hand, and the feed is emptied so that the check in the loop sees only the refused cards.
    game.seconds(1.6);
    game.fm().CurrentTurn = "Player";
    game.fm().TurnInPlay = false;
    game.feed.clear();

    // At full health Heal, and at a full shield Defend, stay selected and do nothing. The Troll's
    // own unscripted turn may have hit meanwhile, so the health is filled again first.
    game.stats().Health = game.stats().MaxHealth;
    game.stats().Shield = game.stats().MaxShield;
    for (const char* name : {"Heal", "Defend"}) {
        Node* card = game.give(0, name);
        int will = game.stats().Willpower;
        game.tap(card);
        // Extra frames show that the refused card does not go off late while it stays selected.
        game.frames(3);
        EXPECT_EQ(game.attack().ActiveCard, card);
        EXPECT_EQ(game.stats().Willpower, will);
        EXPECT_EQ(game.fm().CurrentTurn, "Player");
        EXPECT_TRUE(game.feed.empty());
        game.tap(card);
    }

    // A supercharged Defend one short of the maximum adds only one.
    game.stats().Shield = game.stats().MaxShield - 1;
    Node* defend = game.give(0, "Defend");
    defend->get<UseActionCard>()->SuperCharge();
    game.tap(defend);
    EXPECT_EQ(game.stats().Shield, game.stats().MaxShield);
}

// The reverse order of taps: the card is selected first and waits without ending the turn, then
// the tap on the enemy completes it. The roll of 2 takes the Troll from 12 to 10.
TEST(Cards, AnAttackWaitsForItsTarget)
{
    Fight game;
    game.begin({"Troll"});
    Node* slash = game.give(0, "Slash");
    game.tap(slash);
    game.frames(5);
    EXPECT_EQ(game.attack().ActiveCard, slash);
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    game.random().pushInt(2);
    game.tap(game.enemyNode(0));
    EXPECT_EQ(game.enemy(0).Health, 10);
    EXPECT_EQ(game.fm().CurrentTurn, "PlayerWorking");
}

TEST(Cards, AffordabilityDecidesAtTheCost)
{
    struct Case {
        int overCost;  // will power beyond the card's cost, whatever the template charges
        bool plays;
    };
    // The limit is inclusive: will power equal to the cost plays the card and leaves 0, while 2
    // short refuses it and takes nothing.
    for (const Case& c : {Case{-2, false}, Case{0, true}}) {
        Fight game;
        game.begin({"Troll"});
        Node* card = game.give(0, "Fireball");
        const int will = card->get<UseActionCard>()->Willpower + c.overCost;
        game.stats().Willpower = will;
        game.attack().Target = game.enemyNode(0);
        // Fireball's damage and its turns of fire. When the card is refused, both draws stay in
        // the queue unused.
        game.random().pushInt(1);
        game.random().pushInt(1);
        Node* willBar = game.node("Player/HUD/Willpower/Card");
        // Taken before the tap, as the resting colour that the flash is compared with.
        const Color willColour = willBar->child("WillText")->text()->color;
        game.tap(card);
        EXPECT_EQ(game.stats().Willpower, c.plays ? 0 : will);
        EXPECT_EQ(game.fm().CurrentTurn, c.plays ? "PlayerWorking" : "Player");
        game.frames(2);
        EXPECT_EQ(willBar->rect.scale.x > 1.0f, !c.plays) << "the will bar flashes only when the card is dear";
        EXPECT_EQ(willBar->child("WillText")->text()->color != willColour, !c.plays);
        if (!c.plays) {
            // Unlike a Heal at full health, which stays selected, a card that is too dear loses
            // its selection but remains in the hand.
            EXPECT_FALSE(game.attack().ActiveCard) << "an unaffordable card is dropped";
            EXPECT_FALSE(card->destroyRequested());
        }
        EXPECT_FALSE(game.attack().Target);
        EXPECT_EQ(game.enemy(0).Health, c.plays ? 11 : 12);
    }
}

// One row of the crossbow table. Whole and fractional draws are queued separately, and health,
// fire and poison are final values, with health1 belonging to the Zombie beside the target.
struct Shot {
    std::string crossbow;
    std::vector<int> ints;
    std::vector<float> floats;
    int resistance;  // the target's fire or poison resistance
    std::string line;
    int health0, health1, fire0, poison0;
    bool hitSound;
};

class Crossbows : public ::testing::TestWithParam<Shot> {};

// A Troll (12) targeted beside a Zombie (8); a shot neither costs will nor ends the turn.
TEST_P(Crossbows, ShootByTheChosenCrossbow)
{
    const Shot& c = GetParam();
    Fight game;
    game.begin({"Troll", "Zombie"});
    game.stats().Crossbow = c.crossbow;
    game.enemy(0).FireResistance = c.resistance;
    game.enemy(0).PoisonResistance = c.resistance;
    for (int d : c.ints) game.random().pushInt(d);
    for (float d : c.floats) game.random().pushFloat(d);
    // Drops the sounds played so far, so that only those of the shot are searched.
    game.audio().played.clear();
    // The crossbow is selected like a card, and the tap on the enemy fires it.
    game.tap("Player/HUD/Crossbow");
    game.tap(game.enemyNode(0));
    EXPECT_EQ(game.feed, (std::vector<std::string>{c.line}));
    EXPECT_EQ(
        (std::vector<int>{game.enemy(0).Health, game.enemy(1).Health, game.enemy(0).OnFire, game.enemy(0).Poisoned}),
        (std::vector<int>{c.health0, c.health1, c.fire0, c.poison0}));
    // One bolt of 10 is spent, and the single shot of the turn with it. The DoubleCrossbow also
    // spends just one bolt for its two hits.
    EXPECT_EQ(game.attack().Bolts, 9);
    EXPECT_EQ(game.attack().BoltsShoot, 0);
    EXPECT_FALSE(game.attack().ActiveCard);
    EXPECT_FALSE(game.attack().Target);
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_EQ(game.stats().Willpower, 20);
    bool crossbowSound = false;
    for (const auto& p : game.audio().played) crossbowSound |= p.clip == "CrossbowHit";
    EXPECT_EQ(crossbowSound, c.hitSound);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Crossbows,
    ::testing::Values(
        Shot{"BasicCrossbow", {}, {}, 100, "Your crossbow deals 1 damage to Troll!", 11, 8, 0, 0, true},
        Shot{"SmallCrossbow", {}, {}, 100, "Your crossbow deals 1 damage to Troll!", 11, 8, 0, 0, true},
        Shot{"StrongCrossbow", {2}, {}, 100, "Your crossbow deals 2 damage to Troll!", 10, 8, 0, 0, false},
        Shot{"DoubleCrossbow", {1}, {}, 100, "Your crossbow deals 1 damage to Troll and Zombie!", 11, 7, 0, 0, false},
        Shot{"DoubleCrossbow", {0}, {}, 100, "Your crossbow deals 1 damage to Troll and Troll!", 10, 8, 0, 0, false},
        Shot{"FireCrossbow",
             {},
             {2.9f},
             100,
             "Your crossbow deals 1 damage to Troll, and sets them on fire for 2 turns!",
             11,
             8,
             2,
             0,
             false},
        Shot{"FireCrossbow",
             {},
             {1.0f},
             300,
             "Your crossbow deals 1 damage to Troll, and sets them on fire for 1 turns!",
             11,
             8,
             1,
             0,
             false},
        Shot{"PoisonousCrossbow",
             {},
             {0.5f},
             100,
             "Your crossbow deals 1 damage to Troll, and poisons them for 0 turns!",
             11,
             8,
             0,
             0,
             false}),
    [](const auto& i) {
        // Test names must be unique, so the first whole draw and any resistance other than 100 are
        // added. Fractional draws are left out: two rows differing only there would clash.
        const Shot& s = i.param;
        return s.crossbow + (s.ints.empty() ? "" : "Draw" + std::to_string(s.ints[0])) +
               (s.resistance == 100 ? "" : "AgainstResistance" + std::to_string(s.resistance));
    });

TEST(Crossbows, TheSmallCrossbowShootsTwiceAndNoMore)
{
    Fight game;
    game.begin({"Troll"});
    game.stats().Crossbow = "SmallCrossbow";
    // Must follow the choice of crossbow, since the number of shots depends on it. Without the
    // refill, the table above shows this crossbow with no shots left after one.
    game.fm().refillShots();
    for (int shot = 0; shot < 2; ++shot) {
        game.tap("Player/HUD/Crossbow");
        game.tap(game.enemyNode(0));
    }
    EXPECT_EQ(game.enemy(0).Health, 10);
    EXPECT_EQ(game.attack().Bolts, 8);
    // With both shots used, the crossbow cannot even be selected.
    game.tap("Player/HUD/Crossbow");
    EXPECT_FALSE(game.attack().ActiveCard);
}

// A name that matches no crossbow costs neither a bolt nor the turn's shot, yet the selection and
// the target are still cleared.
TEST(Crossbows, AnUnknownCrossbowUsesNoBolt)
{
    Fight game;
    game.begin({"Troll"});
    game.stats().Crossbow = "Slingshot";
    game.tap("Player/HUD/Crossbow");
    game.tap(game.enemyNode(0));
    EXPECT_EQ(game.attack().Bolts, 10);
    EXPECT_EQ(game.attack().BoltsShoot, 1);
    EXPECT_EQ(game.enemy(0).Health, 12);
    EXPECT_FALSE(game.attack().ActiveCard);
    EXPECT_FALSE(game.attack().Target);
}

TEST(Crossbows, ShotThenCardInOneTurn)
{
    Fight game;
    game.begin({"Troll"});
    game.tap("Player/HUD/Crossbow");
    game.tap(game.enemyNode(0));
    Node* bash = game.give(0, "Bash");
    game.random().pushInt(2);
    // The shot cleared the target, so the enemy is tapped again before the card. The total is 12 -
    // 1 - 2 = 9, and it is the card that ends the turn.
    game.tap(game.enemyNode(0));
    game.tap(bash);
    EXPECT_EQ(game.enemy(0).Health, 9);
    EXPECT_EQ(game.fm().CurrentTurn, "PlayerWorking");
}

}  // namespace
}  // namespace mh::test
