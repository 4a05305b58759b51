/*
 * Checks the text that tells a player what an enemy may do or what a card does, and the ways to
 * open and close the panel showing it. Expected moves are written out by hand and compared first
 * with the result of describeMoves and then with the panel's body as showDetails fills it. The
 * figures depend on live state, so tests that change the floor's difficulty run a frame before
 * reading the fight's Strength. The last test reaches the same panel by pointer and by key.
 */
#include "game/FightFixture.h"

#include "app/KeyMap.h"
#include "app/PointerInput.h"
#include "content/CardFace.h"
#include "enemies/EnemyMoves.h"
#include "run/DetailsPanel.h"
#include "scene/RectMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace mh::test {
namespace {

// A move as the player should read it. The chance is a fraction of 1, compared exactly here and
// rounded only for the panel's text.
struct Expected {
    const char* name;
    double chance;
    const char* effect;  // at Strength 2 against neutral resistances
};

// The kind is both the key for looking the enemy up and the panel's title, while the path names
// the template to deal. Moves are compared by position, so their order matters.
struct KindCase {
    const char* kind;
    const char* path;
    std::vector<Expected> moves;
};

// The move tables as the enemies' turns play them, written out by hand: each row's share of the
// draw, and its amounts at twice the strength.
const std::vector<KindCase>& kinds()
{
    // Chances are written as weight over total, which keeps each row easy to check: Slertch has 8
    // + 6 + 2 = 16. The totals are floating point because whole numbers would divide to 0. The
    // list is static, so the returned reference stays valid.
    static const std::vector<KindCase> cases = {
        {"Slertch",
         "Cards/Bosses/Slertch",
         {{"Strike", 8 / 16.0, "2-8 damage, or as much armor"},
          {"Fumes", 6 / 16.0, "poisons you for 0-8 turns"},
          {"Roots", 2 / 16.0, "heals him 0-6 HP, or burns him as much on fire"}}},
        {"Assassin",
         "Cards/Enemies/Assassin",
         {{"Shank", 6 / 14.0, "1 damage, none through a shield"},
          {"Heal the others", 2 / 14.0, "heals the rest of the row 2-4 HP (alone: stabs)"},
          {"Stab", 3 / 14.0, "2 damage, 1 through a shield"},
          {"Deep stab", 1 / 14.0, "6 damage, or 1 HP and 1 armor through a shield"},
          {"Poison", 2 / 14.0, "poisons you for 2-6 turns"}}},
        {"Fireling",
         "Cards/Enemies/Fireling",
         {{"Laugh", 3 / 10.0, "takes 0-4 will"},
          {"Flames", 3 / 10.0, "sets you on fire for 2-6 turns"},
          {"Firebolt", 4 / 10.0, "hits 1 time in 4: 0-4 damage (or shield) and 0-6 turns of fire"}}},
        {"Ghost",
         "Cards/Enemies/Ghost",
         {{"Cry", 13 / 21.0, "takes 0-6 will"},
          {"Spirit attack", 7 / 21.0, "2-4 damage, through a shield"},
          {"Gathers itself", 1 / 21.0, "explodes on its next move for 8 damage (or shield) as it is now"}}},
        {"Skeleton",
         "Cards/Enemies/Skeleton",
         {{"Shoots", 11 / 16.0,
           "1 damage, none through a shield; 1 arrow in 10 sets you on fire for 2-4 turns, 1 in 10 poisons you for "
           "2-4, both with 1 damage through a shield"},
          {"Misses", 5 / 16.0, "nothing"}}},
        {"Slime",
         "Cards/Enemies/Slime",
         {{"Attack", 12 / 17.0, "1 damage, or 1 shield"},
          {"Heal", 4 / 17.0, "heals itself 1 HP"},
          {"Heavy attack", 1 / 17.0, "2 damage, or 1 shield"}}},
        {"Sucker",
         "Cards/Enemies/Sucker",
         {{"Will drain", 3 / 7.0, "takes 2-8 will"},
          {"Health drain", 3 / 7.0, "takes 2-4 HP through a shield, and keeps it"},
          {"Essence", 1 / 7.0, "2-4 damage and 2-8 will, none through a shield"}}},
        {"Troll",
         "Cards/Enemies/Troll",
         {{"Ground bash", 2 / 10.0, "2-6 damage through a shield and 2-12 will"},
          {"Cursing drain", 2 / 10.0, "takes 2-6 will"},
          {"Cursing", 5 / 10.0, "nothing"},
          {"Club", 1 / 10.0, "2-8 damage, or 2 shield and 2-4 damage"}}},
        {"Zombie",
         "Cards/Enemies/Zombie",
         {{"Moan", 4 / 12.0, "takes 0-4 will"},
          {"Swing", 2 / 12.0, "2-4 damage, or 1 shield, and 0-1 will"},
          {"Scratch", 2 / 12.0, "poisons you for 0-4 turns"},
          {"Bite", 4 / 12.0, "0-4 damage and 0-4 turns of poison, or as much shield"}}},
    };
    return cases;
}

// Rounds to the nearest whole percent with halves going up, as the panel's text does: 6 / 16 is
// 37.5 and reads 38%.
std::string percent(double chance) { return std::to_string(static_cast<int>(std::lround(chance * 100))) + "%"; }

// A card of `path` in the row of a floor of difficulty 2, its health set to `health` (0: as dealt).
Node* dealAtStrengthTwo(Fight& game, const char* path, int health = 0)
{
    game.begin({"HugeRat"});
    // Set before the frame below, which carries the difficulty into Strength. The HugeRat from the
    // deal stays in the row beside the new card.
    game.fm().FloorDifficulty = 2;
    Node* card = game.session->templates().instantiate(path, game.row());
    card->rect.setAnchors({0.7f, 0.4f}, {0.9f, 0.6f});
    if (health > 0) card->get<EnemyStats>()->Health = health;
    game.frames(1);
    // Guards the doubled amounts in the table, which mean nothing at another strength. An ASSERT
    // cannot be used here, as it needs a function that returns nothing.
    EXPECT_FLOAT_EQ(game.fm().Strength, 2.0f);
    return card;
}

TEST(EnemyDetails, EveryKindShowsItsMovesChancesAndRangesAtTheFloorsStrength)
{
    for (const KindCase& c : kinds()) {
        Fight game;
        // A Slime of 2 health plays its table unchanged; at 3 or more it rarely heals.
        Node* card = dealAtStrengthTwo(game, c.path, std::string(c.kind) == "Slime" ? 2 : 0);
        const auto moves = describeMoves(*game.session->kinds()->enemy(c.kind), *card->get<EnemyStats>(),
                                         game.fm().Strength, game.stats());
        // Stops the test on a mismatch, because the loop below indexes both lists together.
        ASSERT_EQ(moves.size(), c.moves.size()) << c.kind;
        double total = 0;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            EXPECT_EQ(moves[i].name, c.moves[i].name) << c.kind;
            EXPECT_NEAR(moves[i].chance, c.moves[i].chance, 1e-9) << c.kind << " " << c.moves[i].name;
            EXPECT_EQ(moves[i].effect, c.moves[i].effect) << c.kind << " " << c.moves[i].name;
            total += moves[i].chance;
        }
        // The rows must share out the whole draw, so a move left out or counted twice shows up
        // here.
        EXPECT_NEAR(total, 1.0, 1e-9) << c.kind;

        // The same moves again, now through the panel that the player sees.
        ASSERT_TRUE(showDetails(*game.root(), card)) << c.kind;
        EXPECT_EQ(game.node("Details/Title")->text()->text, c.kind);
        const std::string body = game.node("Details/Body")->text()->text;
        for (const Expected& m : c.moves) {
            // Builds a whole line of the panel, such as "Strike (50%): 2-8 damage, or as much
            // armor", so that name, chance and effect must stand together.
            const std::string line = std::string(m.name) + " (" + percent(m.chance) + "): " + m.effect;
            EXPECT_NE(body.find(line), std::string::npos) << c.kind << ": no line '" << line << "' in\n" << body;
        }
    }
}

// The Slime's draw is adjusted by its health and the strength: the details follow it.
TEST(EnemyDetails, TheSlimesChancesFollowItsHealthAndTheStrength)
{
    struct Case {
        int health;
        float difficulty;
        double heal, heavy;
    };
    // With 5 health at strength 1, two of the 17 shares pass from healing to the heavy attack: 4
    // and 1 become 2 and 3. At 2 health the table stands as written, and at 1 health healing rises
    // to 25 / 51 and the heavy attack disappears. At strength 0.8 both are gone.
    for (const Case& c : {Case{5, 1, 2 / 17.0, 3 / 17.0}, Case{2, 1, 4 / 17.0, 1 / 17.0}, Case{1, 1, 25 / 51.0, 0},
                          Case{5, 0.8f, 0, 0}}) {
        Fight game;
        game.begin({"Slime"});
        game.enemy(0).Health = c.health;
        game.fm().FloorDifficulty = c.difficulty;
        game.frames(1);
        const auto moves =
            describeMoves(*game.session->kinds()->enemy("Slime"), game.enemy(0), game.fm().Strength, game.stats());
        ASSERT_EQ(moves.size(), 3u);
        // The moves keep the table's order, Attack, Heal, Heavy attack, so 1 is the heal and 2 the
        // heavy attack.
        EXPECT_NEAR(moves[1].chance, c.heal, 1e-9) << c.health << " at " << c.difficulty;
        EXPECT_NEAR(moves[2].chance, c.heavy, 1e-9) << c.health << " at " << c.difficulty;
    }
}

// Covers what the table cannot: an enemy without moves, running statuses, the resistances, and a
// Ghost about to explode.
TEST(EnemyDetails, StatusResistancesAndTheOddOnesOut)
{
    Fight game;
    game.begin({"HugeRat", "Ghost"});
    EnemyStats& rat = game.enemy(0);
    rat.OnFire = 3;
    rat.Poisoned = 2;
    ASSERT_TRUE(showDetails(*game.root(), game.enemyNode(0)));
    std::string body = game.node("Details/Body")->text()->text;
    for (const char* line : {"It only waits: it never attacks.", "On fire: 3 turns left", "Poisoned: 2 turns left",
                             "fire 100, poison 100, wind 100"})
        EXPECT_NE(body.find(line), std::string::npos) << line << " in\n" << body;

    EnemyStats& ghost = game.enemy(1);
    // Once the Ghost has gathered itself, its usual moves give way to one certain explosion. The
    // damage is twice its present health, so 3 health gives 6.
    ghost.Ultimate = true;
    ghost.Health = 3;
    // Called while the rat's details are still open: the panel is simply filled again for the
    // other enemy.
    ASSERT_TRUE(showDetails(*game.root(), game.enemyNode(1)));
    body = game.node("Details/Body")->text()->text;
    EXPECT_NE(body.find("Explodes (100%): 6 damage (or shield) as it is now"), std::string::npos) << body;
    EXPECT_NE(body.find("poison 400, wind 200"), std::string::npos) << body;

    game.tap("Details");
    EXPECT_FALSE(game.node("Details")->activeSelf()) << "a tap anywhere closes it";
}

TEST(CardDetails, TheWholeCardItsFiguresAndHowLongItHasBeenHeld)
{
    Fight game;
    game.begin({"Slime"});
    Node* card = game.give(0, "Slash");
    // Four turns held with three to go, so a card supercharges on its seventh.
    card->get<UseActionCard>()->TurnsHeld = 4;
    ASSERT_TRUE(showDetails(*game.root(), card));
    EXPECT_EQ(game.node("Details/Title")->text()->text, "Slash");
    const std::string body = game.node("Details/Body")->text()->text;
    std::string face = card->child("Effect")->text()->text;
    // The card face breaks its text to fit, while the panel shows it on one line, so the breaks
    // become spaces before comparing.
    std::replace(face.begin(), face.end(), '\n', ' ');
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for how the body begins.
    EXPECT_EQ(body.rfind(face + "\n", 0), 0u) << "the card's own text first, on one line:\n" << body;
    for (const char* line : {"Costs 2 will power", "Normal: 1-3 damage", "Supercharged (SC): 2-4",
                             "\"SC\" is the supercharged figure", "Held 4 turns: supercharged in 3 more"})
        EXPECT_NE(body.find(line), std::string::npos) << line << " in\n" << body;

    // Heal and Whirlwind give only the bare range as their supercharged figure, while Fireball and
    // Defend repeat the full wording.
    for (const auto& [name, normal, sc] :
         {std::tuple{"Fireball", "0-2 damage and 1-2 turns of fire", "1-3 damage and 2-4 turns of fire"},
          std::tuple{"Defend", "+1 shield", "+2 shield"}, std::tuple{"Heal", "heals 1-5 HP", "3-7"},
          std::tuple{"Whirlwind", "1-3 damage to every enemy", "2-5"}}) {
        const CardFigures figures = figuresOf(*game.session->kinds()->card(name));
        EXPECT_EQ(figures.normal, normal) << name;
        EXPECT_EQ(figures.supercharged, sc) << name;
    }
}

// A right click or a held press on an enemy opens its details without targeting it; D does too.
TEST(Details, ALongPressARightClickOrTheKey)
{
    Fight game;
    game.begin({"Slime"});
    Node* enemy = game.enemyNode(0);
    const Vec2 centre = boxOf(*enemy).centre();
    // Keeps the state of a press between calls, so the same object must see the press, the updates
    // and the release.
    PointerInput pointer(game.tree());

    // The right click's way in, which opens the panel at once without any press or waiting.
    EXPECT_TRUE(pointer.details(centre));
    EXPECT_TRUE(game.node("Details")->activeSelf());
    game.tap("Details/Close");
    EXPECT_FALSE(game.node("Details")->activeSelf());

    pointer.press(centre);
    // Two halves of the long-press time show that held time adds up over updates and that reaching
    // the limit exactly is enough.
    pointer.update(PointerInput::kLongPressSeconds / 2);
    EXPECT_FALSE(game.node("Details")->activeSelf()) << "not yet";
    pointer.update(PointerInput::kLongPressSeconds / 2);
    EXPECT_TRUE(game.node("Details")->activeSelf());
    EXPECT_EQ(pointer.release(centre), nullptr) << "the held press clicks nothing";
    // A frame passes so that a click, had the release caused one, would have set the target by the
    // time it is checked.
    game.frames(1);
    EXPECT_FALSE(game.attack().Target) << "and targets nothing";
    applyKey(game.tree(), "Escape");
    game.frames(1);
    EXPECT_FALSE(game.node("Details")->activeSelf()) << "Escape closes it";

    // D needs no pointer position or chosen target here: with the Slime alone in the row, its
    // details are the ones that open.
    EXPECT_EQ(applyKey(game.tree(), "D").kind, KeyAction::Kind::Details);
    EXPECT_TRUE(game.node("Details")->activeSelf());
    EXPECT_EQ(game.node("Details/Title")->text()->text, "Slime");
}

}  // namespace
}  // namespace mh::test
