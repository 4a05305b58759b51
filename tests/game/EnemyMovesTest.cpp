/*
 * Plays one enemy move at a time with its random draws fixed in advance and checks the outcome. A
 * MoveCase row holds the queued draws, the numbers of player and enemy before and after, and the
 * feed text, colour and card effects expected. The tables group the rows by enemy kind, and each
 * table is fed to the same EnemyMove test. That test loads the numbers and draws, starts playMove
 * and then compares. Numbers, feed lines and the flash are read before the test runs a frame, the
 * swell two frames later, so the order of the checks matters.
 */
#include "FightFixture.h"

#include "enemies/EnemyMoves.h"
#include "scene/Templates.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace mh::test {
namespace {

// These names shorten the tables below. A row therefore says which feed colour a line takes, not
// what its components are.
constexpr Color kRed = feed::Red;
constexpr Color kOrange = feed::Orange;
constexpr Color kWhite = feed::White;
constexpr Color kMagenta = feed::Magenta;
constexpr Color kPaleRed = feed::PaleRed;

// The player's numbers that a move may change, with the values a case starts from. A row names
// just the fields that differ, so .before = {.shield = 1} still means 10 health and 10 will.
struct Player {
    int health = 10;
    int shield = 0;
    int will = 10;
    int poisoned = 0;
    int onFire = 0;
    // Compares every field, so a case also fails when a move changes a number its row says nothing
    // about. A new field has to be filled in where the test builds a Player, or the actual side
    // would be compared at its default.
    friend bool operator==(const Player&, const Player&) = default;
};
// The acting enemy's numbers. The default health of 5 lies one below the maximum of 6, so a
// one-point heal shows as 6, and a larger one shows whether the move stops at the maximum:
// Slertch's roots take 5 to 7.
struct Foe {
    int health = 5;
    int maxHealth = 6;
    int poisoned = 0;
    int onFire = 0;
    bool ultimate = false;
    friend bool operator==(const Foe&, const Foe&) = default;
};
// 100 leaves an effect as drawn, and 200 halves it with the fraction dropped: the Assassin's 1
// turn of poison becomes 0 and the Fireling's 3 turns of fire become 1. Slertch's fumes go the
// other way, as 200 widens their range from 0..4 to 0..8. These are input to a move and are not
// compared afterwards, hence no equality operator.
struct Resistances {
    int fire = 100;
    int poison = 100;
    int wind = 100;
};

// GoogleTest prints compared values through this operator, so a failed case shows the numbers by
// name rather than as raw bytes. It has to stay in the same namespace as Player to be found.
std::ostream& operator<<(std::ostream& out, const Player& p)
{
    return out << "{health " << p.health << ", shield " << p.shield << ", will " << p.will << ", poisoned "
               << p.poisoned << ", onFire " << p.onFire << "}";
}
std::ostream& operator<<(std::ostream& out, const Foe& f)
{
    return out << "{health " << f.health << "/" << f.maxHealth << ", poisoned " << f.poisoned << ", onFire "
               << f.onFire << ", ultimate " << f.ultimate << "}";
}

// One forced move: the draws it takes, the numbers before and after, and the one feed line it shows.
struct MoveCase {
    const char* name;
    const char* kind;
    // Queued whole draws, used from front to back. The first picks the move and the rest settle
    // its amounts, so {8, 3} for Slertch is a strike and then 3 damage. The Slime may draw its
    // pick again before it acts.
    std::vector<int> ints;
    // Queued real draws, which Slertch's fumes and roots use for their amounts. The fraction is
    // dropped: 2.9 gives 2 turns of poison and 0.9 gives none.
    std::vector<float> reals = {};
    // The inclusive range of every draw, in the order asked: the move's, then its amounts'.
    std::vector<std::pair<int, int>> ranges = {};
    // Compared exactly as floats, which works because the bounds in the tables are small whole
    // numbers.
    std::vector<std::pair<float, float>> realRanges = {};
    // Scales amounts: at 1.5 a Sucker's draw of 2 takes 3 will. For the Slime it also bears on
    // which move is picked, as at 0.8 the pick is drawn again from 1 to 12.
    float strength = 1.0f;
    Resistances resist = {};
    Player before = {};
    Foe foeBefore = {};
    // Starts from the plain defaults, not from before, so a row has to repeat what the move leaves
    // alone: ShankOnArmour gives a shield of 1 in both. A shield broken from 1 to 0 needs no
    // mention, since 0 is the default. The same holds for foeBefore and foeAfter.
    Player after = {};
    Foe foeAfter = {};
    std::string line = {};
    Color colour = kRed;
    // Lost health does not imply a flash: the Ghost's attack on the spirit costs 2 health without
    // one, so a row has to state it.
    bool flash = false;
    // A second line the same move shows after the first, if any.
    std::string then = {};
    // Looked at just when the second line is given. The Slime's plain attack uses it: an orange
    // line for the broken shield, then a red one for the damage that got through.
    Color thenColour = kRed;
    // A heal alone does not bring this on: the Slime's does, Slertch's roots do not.
    bool swell = false;  // the acting card swells and shrinks back
};

// Gives a failed case a readable parameter such as Ghost/Charges in the report.
std::ostream& operator<<(std::ostream& out, const MoveCase& c) { return out << c.kind << "/" << c.name; }

// The kind doubles as the template's name. Slertch is the one kind here kept under Cards/Bosses/,
// so a table for another boss needs its kind added to this check.
std::string templateOf(const std::string& kind)
{
    return (kind == "Slertch" ? "Cards/Bosses/" : "Cards/Enemies/") + kind;
}

// An empty fixture is enough, because the whole case arrives as the parameter and the Fight is
// made afresh inside the test, so no case sees numbers left by another.
class EnemyMove : public testing::TestWithParam<MoveCase> {};

TEST_P(EnemyMove, ChangesTheNumbersAndTellsThePlayer)
{
    const MoveCase& c = GetParam();
    Fight game;
    // The card is put straight into the row without begin, so the test itself chooses which enemy
    // acts.
    Node* card = game.session->templates().instantiate(templateOf(c.kind), game.row());
    auto& foe = *card->get<EnemyStats>();
    // The template's own numbers are overwritten, so a case does not depend on the enemy's usual
    // health.
    foe.Health = c.foeBefore.health;
    foe.MaxHealth = c.foeBefore.maxHealth;
    foe.Poisoned = c.foeBefore.poisoned;
    foe.OnFire = c.foeBefore.onFire;
    foe.Ultimate = c.foeBefore.ultimate;

    PlayerStats& p = game.stats();
    p.Health = c.before.health;
    p.Shield = c.before.shield;
    p.Willpower = c.before.will;
    p.Poisoned = c.before.poisoned;
    p.OnFire = c.before.onFire;
    p.FireResistance = c.resist.fire;
    p.PoisonResistance = c.resist.poison;
    p.WindResistance = c.resist.wind;
    // Both figures get the same value, so these cases cannot tell which of the two a move reads.
    game.fm().FloorDifficulty = c.strength;
    game.fm().Strength = c.strength;

    Image& cover = *game.node("Player/Cover")->image();
    // Cleared so that an alpha above 0 later on can be put down to this move's flash.
    cover.color.a = 0;
    // Whole and real draws wait in separate queues and are logged separately, so a case fixes the
    // order within each sort but not how the two mix. They have to be queued before the move
    // starts, since it draws as soon as it runs.
    for (int i : c.ints) game.random().pushInt(i);
    for (float r : c.reals) game.random().pushFloat(r);

    // Held by reference and taken before the move starts: the log fills while the move plays and
    // is read afterwards.
    const RangeLog& asked = game.logRanges();
    // The checks that follow come with no frame in between, so a move has to draw, change the
    // numbers and write its lines within this call. A pause placed ahead of those steps would make
    // the cases fail.
    game.fm().startSequence(playMove(&game.fm(), card));

    // A draw left in the queue means the move took another path or stopped sooner than the row
    // says, even if the numbers happen to match.
    EXPECT_EQ(game.random().pendingInts(), 0u) << "draws left over";
    EXPECT_EQ(game.random().pendingFloats(), 0u) << "real draws left over";
    // Catches a wrong range that the queued draw would hide, since a 2 fits both 1 to 2 and 1 to
    // 4. The Troll's club needs this: it asks 1 to 4 against an unshielded player and 1 to 2
    // against a shielded one.
    EXPECT_EQ(asked.ints, c.ranges);
    EXPECT_EQ(asked.reals, c.realRanges);
    EXPECT_EQ((Player{p.Health, p.Shield, p.Willpower, p.Poisoned, p.OnFire}), c.after);
    // foe refers into the card, which may be destroyed once frames run, so its numbers are read
    // before that.
    EXPECT_EQ((Foe{foe.Health, foe.MaxHealth, foe.Poisoned, foe.OnFire, foe.Ultimate}), c.foeAfter);

    // Feed lines are told from the player's other children by name and kept in child order, which
    // is the order the row's first and second line are matched in.
    std::vector<Node*> lines;
    for (std::size_t i = 0; i < game.player()->childCount(); ++i)
        if (game.player()->child(i)->name() == "ActionText") lines.push_back(game.player()->child(i));
    // An assertion rather than an expectation, because the indexing below needs the lines to be
    // there. An extra line fails as well as a missing one.
    ASSERT_EQ(lines.size(), c.then.empty() ? 1u : 2u);
    EXPECT_EQ(lines[0]->text()->text, c.line);
    EXPECT_EQ(lines[0]->text()->color, c.colour);
    if (!c.then.empty()) {
        EXPECT_EQ(lines[1]->text()->text, c.then);
        EXPECT_EQ(lines[1]->text()->color, c.thenColour);
    }
    EXPECT_EQ(cover.color.a > 0, c.flash) << (c.flash ? "no flash" : "an unexpected flash");

    // Taken before the frames run, since the card may be destroyed in them; this reference then
    // tests false where the bare pointer would dangle. For such a card the row's swell is not
    // looked at.
    const NodeRef acting = card;
    game.frames(2);
    if (acting) {  // a Slime healed down to a maximum of 0 is gone by now
        // The scale is read part way through the swell; once the card has shrunk back there would
        // be nothing to see.
        EXPECT_EQ(acting->rect.scale.x > 1.0f, c.swell) << (c.swell ? "no swell" : "an unexpected swell");
    }
}

// clang-format off
const MoveCase kSlertch[] = {
    {.name = "StrikeTooWeak", .kind = "Slertch", .ints = {1, 1}, .ranges = {{1, 16}, {1, 4}}, .strength = 0.5f,
     .line = "Slertch tries to strike you, but his puffy arm bounces off of you!", .colour = kWhite},
    {.name = "StrikeHurts", .kind = "Slertch", .ints = {8, 3}, .ranges = {{1, 16}, {1, 4}},
     .after = {.health = 7}, .line = "Slertch has struck you for 3 damage!", .colour = kPaleRed, .flash = true},
    {.name = "StrikeSoakedByShield", .kind = "Slertch", .ints = {4, 4}, .ranges = {{1, 16}, {1, 4}}, .strength = 1.25f,
     .before = {.shield = 3}, .after = {.shield = 0},
     .line = "Slertch breaks through 3 armor!", .colour = kOrange},
    {.name = "FumesPoison", .kind = "Slertch", .ints = {9}, .reals = {2.9f},
     .ranges = {{1, 16}}, .realRanges = {{0, 4}},
     .after = {.poisoned = 2}, .line = "Fumes spread around you, poisoning you for 2 turns!", .colour = kPaleRed},
    {.name = "FumesWidenWithResistance", .kind = "Slertch", .ints = {14}, .reals = {7.5f},
     .ranges = {{1, 16}}, .realRanges = {{0, 8}}, .resist = {.poison = 200},
     .after = {.poisoned = 7}, .line = "Fumes spread around you, poisoning you for 7 turns!", .colour = kPaleRed},
    {.name = "FumesToNoEffect", .kind = "Slertch", .ints = {12}, .reals = {0.9f},
     .ranges = {{1, 16}}, .realRanges = {{0, 4}},
     .line = "Fumes spread around you, but to no affect!", .colour = kWhite},
    {.name = "RootsHeal", .kind = "Slertch", .ints = {15}, .reals = {2.5f},
     .ranges = {{1, 16}}, .realRanges = {{-1, 3}},
     .foeAfter = {.health = 7}, .line = "Slertch sinks roots into the ground for nutrients, gaining him 2 HP!",
     .colour = kWhite},
    {.name = "RootsHealPastMaximum", .kind = "Slertch", .ints = {16}, .reals = {3.0f},
     .ranges = {{1, 16}}, .realRanges = {{-1, 3}},
     .foeBefore = {.health = 6}, .foeAfter = {.health = 9},
     .line = "Slertch sinks roots into the ground for nutrients, gaining him 3 HP!", .colour = kWhite},
    {.name = "RootsBurnWhileOnFire", .kind = "Slertch", .ints = {16}, .reals = {2.2f},
     .ranges = {{1, 16}}, .realRanges = {{-1, 3}},
     .foeBefore = {.onFire = 2}, .foeAfter = {.health = 3, .onFire = 2},
     .line = "Slertch sinks roots into the ground for nutrients, but the fire instead deals 2 damage!",
     .colour = kMagenta},
    {.name = "RootsToNoAvail", .kind = "Slertch", .ints = {15}, .reals = {-0.5f},
     .ranges = {{1, 16}}, .realRanges = {{-1, 3}},
     .line = "Slertch stabs at the ground with roots, but to no avail!", .colour = kWhite},
};

// A shank (1 and 6) stops at armour, while a stab (11 and 12) goes through it. The deep stab on 12
// deals 3 to an unshielded player; at strength 1.5 that is 4.5, which the line shows as it is
// while health drops by 4, from 10 to 6. Against a shield it costs 1 health and 1 shield instead.
// Poison on 13 or 14 takes a second draw for its turns, which the resistance then reduces.
const MoveCase kAssassin[] = {
    {.name = "ShankUnshielded", .kind = "Assassin", .ints = {1}, .ranges = {{1, 14}},
     .after = {.health = 9}, .line = "The Assassin shanks you for 1 damage!", .flash = true},
    {.name = "ShankOnArmour", .kind = "Assassin", .ints = {6},
     .ranges = {{1, 14}}, .before = {.shield = 1}, .after = {.shield = 1},
     .line = "The assassin's blade crumples upon your armor!", .colour = kOrange},
    {.name = "HealAloneStabsInstead", .kind = "Assassin", .ints = {7, 2}, .ranges = {{1, 14}, {1, 2}},
     .after = {.health = 8}, .line = "The Assassin shanks you for 2 damage!", .flash = true},
    {.name = "StabThroughShield", .kind = "Assassin", .ints = {11}, .ranges = {{1, 14}}, .before = {.shield = 2},
     .after = {.health = 9, .shield = 2}, .line = "The Assassin stabs through your shield for 1 damage!",
     .flash = true},
    {.name = "DeepStabThroughShield", .kind = "Assassin", .ints = {12}, .ranges = {{1, 14}}, .before = {.shield = 2},
     .after = {.health = 9, .shield = 1},
     .line = "The Assassin stabs through your shield for 1 HP and 1 armor damage!", .flash = true},
    {.name = "DeepStabShowsTheUncutFigure", .kind = "Assassin", .ints = {12}, .ranges = {{1, 14}}, .strength = 1.5f,
     .after = {.health = 6}, .line = "The Assassin shanks you for 4.5 damage!", .flash = true},
    {.name = "DeepStabWholeFigure", .kind = "Assassin", .ints = {12}, .ranges = {{1, 14}},
     .after = {.health = 7}, .line = "The Assassin shanks you for 3 damage!", .flash = true},
    {.name = "Poison", .kind = "Assassin", .ints = {13, 3}, .ranges = {{1, 14}, {1, 3}},
     .after = {.poisoned = 3}, .line = "The Assassin poisons you for 3 turns!"},
    {.name = "PoisonResisted", .kind = "Assassin", .ints = {14, 1},
     .ranges = {{1, 14}, {1, 3}}, .resist = {.poison = 200},
     .line = "The Assassin poisons you for 0 turns!"},
    // Only a damaged save can hold a resistance of 0; it counts as neutral instead of dividing by zero.
    {.name = "PoisonWithAZeroResistance", .kind = "Assassin", .ints = {13, 2},
     .ranges = {{1, 14}, {1, 3}}, .resist = {.poison = 0},
     .after = {.poisoned = 2}, .line = "The Assassin poisons you for 2 turns!"},
};

// Will and shield may fall below zero here: a laugh for 2 takes will from 1 to -1, and a bolt for
// 2 takes a shield from 1 to -1 and leaves health alone. A firebolt uses up to four draws: the
// move, hit or miss, turns of fire, then damage. So {10, 1, 3, 1} hits, burns for 3 turns and
// costs 1 health, while a 4 in second place misses and asks for nothing more.
const MoveCase kFireling[] = {
    {.name = "LaughBelowZero", .kind = "Fireling", .ints = {1, 2}, .ranges = {{1, 10}, {0, 2}}, .before = {.will = 1},
     .after = {.will = -1}, .line = "The Fireling laughs maliciously, scaring you of 2 Will!"},
    {.name = "LaughToNoEffect", .kind = "Fireling", .ints = {3, 0}, .ranges = {{1, 10}, {0, 2}},
     .line = "The Fireling laughs maliciously, but to no affect!"},
    {.name = "Flames", .kind = "Fireling", .ints = {4, 3}, .ranges = {{1, 10}, {1, 3}},
     .after = {.onFire = 3}, .line = "The Fireling spouts out flames, setting you on fire for 3 turns!"},
    {.name = "FlamesResisted", .kind = "Fireling", .ints = {6, 3}, .ranges = {{1, 10}, {1, 3}}, .resist = {.fire = 200},
     .after = {.onFire = 1}, .line = "The Fireling spouts out flames, setting you on fire for 1 turns!"},
    {.name = "FireboltMisses", .kind = "Fireling", .ints = {7, 4}, .ranges = {{1, 10}, {1, 4}},
     .line = "The Fireling fires a firebolt, but misses!", .colour = kWhite},
    {.name = "FireboltShieldBelowZero", .kind = "Fireling", .ints = {8, 1, 1, 2},
     .ranges = {{1, 10}, {1, 4}, {0, 3}, {0, 2}}, .before = {.shield = 1},
     .after = {.shield = -1, .onFire = 1},
     .line = "The Fireling fires a firebolt, breaking 2 shield, and sets you on fire for 1 turns!"},
    {.name = "FireboltUnshielded", .kind = "Fireling", .ints = {10, 1, 3, 1},
     .ranges = {{1, 10}, {1, 4}, {0, 3}, {0, 2}},
     .after = {.health = 9, .onFire = 3},
     .line = "The Fireling fires a firebolt, dealing 1 damage and sets you on fire for 3 turns!"},
};

// The explosion deals twice the Ghost's health: 4 gives 8 and takes the player from 10 to 2, while
// 3 gives 6 and takes a shield from 2 to -4 with health untouched. It leaves the Ghost at 0 health
// with ultimate still set. A charged Ghost still asks for its move draw, so the row has to queue
// one although its value changes nothing. The spirit attack passes the shield by, and a wind
// resistance of 200 cuts its 1 damage to 0.
const MoveCase kGhost[] = {
    {.name = "CryBelowZero", .kind = "Ghost", .ints = {1, 3}, .ranges = {{1, 21}, {0, 3}}, .before = {.will = 1},
     .after = {.will = -2}, .line = "The Ghost lets out a shillring cry, draining you of 3 Will!"},
    {.name = "CryToNoEffect", .kind = "Ghost", .ints = {13, 0}, .ranges = {{1, 21}, {0, 3}},
     .line = "The Ghost moans to itself in agony.", .colour = kWhite},
    {.name = "SpiritIgnoresShield", .kind = "Ghost", .ints = {14, 2},
     .ranges = {{1, 21}, {1, 2}}, .before = {.shield = 2},
     .after = {.health = 8, .shield = 2}, .line = "The Ghost attacks your spirit for 2 damage!"},
    {.name = "SpiritResisted", .kind = "Ghost", .ints = {20, 1}, .ranges = {{1, 21}, {1, 2}}, .resist = {.wind = 200},
     .line = "The Ghost attacks your spirit for 0 damage!"},
    {.name = "Charges", .kind = "Ghost", .ints = {21}, .ranges = {{1, 21}},
     .foeAfter = {.ultimate = true}, .line = "The ghost is about to blow apart it's soul and kill you!",
     .colour = kOrange},
    {.name = "ChargedExplodesWhateverTheDraw", .kind = "Ghost", .ints = {3}, .ranges = {{1, 21}},
     .foeBefore = {.health = 4, .ultimate = true}, .after = {.health = 2}, .foeAfter = {.health = 0, .ultimate = true},
     .line = "The Ghost vaporizes itself in an explosion, damaging you for 8 HP!"},
    {.name = "ChargedExplodesOnArmour", .kind = "Ghost", .ints = {21}, .ranges = {{1, 21}}, .before = {.shield = 2},
     .foeBefore = {.health = 3, .ultimate = true}, .after = {.shield = -4}, .foeAfter = {.health = 0, .ultimate = true},
     .line = "The Ghost vaporizes itself in an explosion, damaging your armor 6 damage!"},
};

// The second draw, 1 to 10, picks the arrow: 1 and 8 are plain, 9 is fire and 10 is poison. A
// plain arrow bounces off even 1 shield, while the other two cost 1 health and leave the shield as
// it was. Fire resistance cuts the turns but not the hit, so a draw of 1 at 200 gives 0 turns and
// still 1 damage. A miss on 16 asks for no second draw.
const MoveCase kSkeleton[] = {
    {.name = "ArrowBouncesOffArmour", .kind = "Skeleton", .ints = {1, 8},
     .ranges = {{1, 16}, {1, 10}}, .before = {.shield = 1},
     .after = {.shield = 1}, .line = "The Skeleton's arrow bounces off of your armor!", .colour = kOrange},
    {.name = "ArrowHits", .kind = "Skeleton", .ints = {11, 1}, .ranges = {{1, 16}, {1, 10}},
     .after = {.health = 9}, .line = "The Skeleton shoots an arrow for 1 damage!", .flash = true},
    {.name = "FireArrowThroughShield", .kind = "Skeleton", .ints = {5, 9, 2},
     .ranges = {{1, 16}, {1, 10}, {1, 2}}, .before = {.shield = 3},
     .after = {.health = 9, .shield = 3, .onFire = 2},
     .line = "The Skeleton shoots a fire arrow, damaging you for 1 HP and setting you on fire for 2 turns!",
     .flash = true},
    {.name = "FireArrowResisted", .kind = "Skeleton", .ints = {5, 9, 1},
     .ranges = {{1, 16}, {1, 10}, {1, 2}}, .resist = {.fire = 200},
     .after = {.health = 9},
     .line = "The Skeleton shoots a fire arrow, damaging you for 1 HP and setting you on fire for 0 turns!",
     .flash = true},
    {.name = "PoisonArrow", .kind = "Skeleton", .ints = {2, 10, 2},
     .ranges = {{1, 16}, {1, 10}, {1, 2}}, .before = {.shield = 1},
     .after = {.health = 9, .shield = 1, .poisoned = 2},
     .line = "The Skeleton shoots a poison arrow, damaging you for 1 HP and poisoning you for 2 turns!",
     .flash = true},
    {.name = "Misses", .kind = "Skeleton", .ints = {16},
     .ranges = {{1, 16}}, .line = "The Skeleton's arrow misses!", .colour = kWhite},
};

// The Slime's first draw is re-drawn by its health and the floor's strength.
const MoveCase kSlime[] = {
    {.name = "AttackDentsShield", .kind = "Slime", .ints = {1}, .ranges = {{1, 17}}, .before = {.shield = 3},
     .after = {.shield = 2}, .line = "The Slime damages your shield for 1 damage!", .colour = kOrange},
    {.name = "AttackBreaksShieldAndGetsThrough", .kind = "Slime", .ints = {12},
     .ranges = {{1, 17}}, .before = {.shield = 1},
     .after = {.health = 9}, .line = "The Slime breaks your shield!", .colour = kOrange, .flash = true,
     .then = "The Slime attacks for 1 damage!"},
    {.name = "AttackUnshielded", .kind = "Slime", .ints = {5}, .ranges = {{1, 17}},
     .after = {.health = 9}, .line = "The Slime attacks for 1 damage!", .flash = true},
    {.name = "HealthyHealDrawnAgainHeals", .kind = "Slime", .ints = {14, 16}, .ranges = {{1, 17}, {16, 17}},
     .foeAfter = {.health = 6}, .line = "The Slime heals for 1 health point!", .colour = kWhite, .swell = true},
    {.name = "HealthyHealDrawnAgainHitsHard", .kind = "Slime", .ints = {13, 17}, .ranges = {{1, 17}, {16, 17}},
     .after = {.health = 8}, .line = "The Slime attacks for 2 damage!", .flash = true},
    {.name = "FullHealthHealStaysAtMaximum", .kind = "Slime", .ints = {15, 16},
     .ranges = {{1, 17}, {16, 17}}, .foeBefore = {.health = 6},
     .foeAfter = {.health = 6}, .line = "The Slime heals for 1 health point!", .colour = kWhite, .swell = true},
    {.name = "WeakSlimeHealsWithoutRedraw", .kind = "Slime", .ints = {16},
     .ranges = {{1, 17}}, .foeBefore = {.health = 2},
     .foeAfter = {.health = 3}, .line = "The Slime heals for 1 health point!", .colour = kWhite, .swell = true},
    {.name = "DyingSlimeAttackDrawnAgain", .kind = "Slime", .ints = {2, 13},
     .ranges = {{1, 17}, {5, 16}}, .foeBefore = {.health = 1},
     .foeAfter = {.health = 2}, .line = "The Slime heals for 1 health point!", .colour = kWhite, .swell = true},
    {.name = "DyingSlimeNeverHitsHard", .kind = "Slime", .ints = {17, 5},
     .ranges = {{1, 17}, {5, 16}}, .foeBefore = {.health = 1},
     .after = {.health = 9}, .foeAfter = {.health = 1}, .line = "The Slime attacks for 1 damage!", .flash = true},
    {.name = "EasyFloorOnlyPokes", .kind = "Slime", .ints = {17, 12}, .ranges = {{1, 17}, {1, 12}}, .strength = 0.8f,
     .after = {.health = 9}, .line = "The Slime attacks for 1 damage!", .flash = true},
    {.name = "EasyFloorOverridesHealRedraw", .kind = "Slime", .ints = {14, 16, 3},
     .ranges = {{1, 17}, {16, 17}, {1, 12}}, .strength = 0.8f,
     .after = {.health = 9}, .line = "The Slime attacks for 1 damage!", .flash = true},
    {.name = "HeavyAttackOnShieldTakesOnePoint", .kind = "Slime", .ints = {17},
     .ranges = {{1, 17}}, .before = {.shield = 2},
     .after = {.shield = 1}, .line = "The Slime damages your shield for 1 damage!", .colour = kOrange},
    // Unlike the plain attack, the heavy one stops at the broken shield.
    {.name = "HeavyAttackBreaksLastPointOnly", .kind = "Slime", .ints = {17},
     .ranges = {{1, 17}}, .before = {.shield = 1},
     .line = "The Slime breaks your shield!", .colour = kOrange},
    {.name = "HealCapsAtZeroMaximum", .kind = "Slime", .ints = {13, 16},
     .ranges = {{1, 17}, {16, 17}}, .foeBefore = {.health = 3, .maxHealth = 0},
     .foeAfter = {.health = 0, .maxHealth = 0}, .line = "The Slime heals for 1 health point!", .colour = kWhite,
     .swell = true},
};

// Will drained is capped by what the player has, and the line tells the capped figure: a draw of 4
// against 1 will takes and reports 1. The health drain ignores the shield and gives the Sucker
// what it takes, past its maximum too, so 6 of 6 becomes 8. The essence move is stopped by 1
// shield before its amounts are drawn; unshielded, it draws health and then will, and leaves the
// Sucker's own health alone.
const MoveCase kSucker[] = {
    {.name = "WillDrainClampedAtZero", .kind = "Sucker", .ints = {1, 4},
     .ranges = {{1, 7}, {1, 4}}, .before = {.will = 1},
     .after = {.will = 0}, .line = "The Sucker has sucked 1 will power from you!"},
    {.name = "WillDrain", .kind = "Sucker", .ints = {3, 2}, .ranges = {{1, 7}, {1, 4}}, .strength = 1.5f,
     .after = {.will = 7}, .line = "The Sucker has sucked 3 will power from you!"},
    {.name = "HealthDrainPastMaximum", .kind = "Sucker", .ints = {4, 2},
     .ranges = {{1, 7}, {1, 2}}, .before = {.shield = 2},
     .foeBefore = {.health = 6}, .after = {.health = 8, .shield = 2}, .foeAfter = {.health = 8},
     .line = "The Sucker has sucked 2 HP from you!", .flash = true, .swell = true},
    {.name = "EssenceDeterred", .kind = "Sucker", .ints = {7},
     .ranges = {{1, 7}}, .before = {.shield = 1}, .after = {.shield = 1},
     .line = "The Sucker tries to suck your essence, but is deterred!", .colour = kOrange},
    {.name = "Essence", .kind = "Sucker", .ints = {7, 2, 4}, .ranges = {{1, 7}, {1, 2}, {1, 4}}, .before = {.will = 3},
     .after = {.health = 8, .will = 0}, .line = "The Sucker has sucked 2 HP and 3 will power from you!",
     .flash = true},
};

// The bash ignores the shield, and its will loss is capped at what is there: a draw of 6 against 4
// takes and reports 4. The club hurts both shield and health: against a shield of 4, a draw of 1
// costs 2 shield and 1 health. Against a shield of 1, a draw of 2 leaves no shield and still costs
// the full 2 health, though the orange shield line is the one line shown.
const MoveCase kTroll[] = {
    {.name = "GroundBash", .kind = "Troll", .ints = {2, 3, 6},
     .ranges = {{1, 10}, {1, 3}, {1, 6}}, .before = {.shield = 2, .will = 4},
     .after = {.health = 7, .shield = 2, .will = 0},
     .line = "The Troll bashes the ground for 3 damage and knocks the wind out of you for 4 will power!",
     .flash = true},
    {.name = "CursingDrain", .kind = "Troll", .ints = {3, 2}, .ranges = {{1, 10}, {1, 3}},
     .after = {.will = 8}, .line = "The Troll screams profanity at you draining you of 2 will power!"},
    {.name = "Cursing", .kind = "Troll", .ints = {9},
     .ranges = {{1, 10}}, .line = "The Troll screams profanity at you!", .colour = kWhite},
    {.name = "ClubUnshielded", .kind = "Troll", .ints = {10, 4}, .ranges = {{1, 10}, {1, 4}},
     .after = {.health = 6}, .line = "The Troll jabs your stomach with his club for 4 damage!", .flash = true},
    {.name = "ClubBreaksShieldAndHurts", .kind = "Troll", .ints = {10, 2},
     .ranges = {{1, 10}, {1, 2}}, .before = {.shield = 1},
     .after = {.health = 8}, .line = "The Troll breaks your shield!", .colour = kOrange, .flash = true},
    {.name = "ClubDentsShieldAndHurts", .kind = "Troll", .ints = {10, 1},
     .ranges = {{1, 10}, {1, 2}}, .before = {.shield = 4},
     .after = {.health = 9, .shield = 2}, .line = "The Troll damages your shield for 2 damage!", .colour = kOrange,
     .flash = true},
};

// Some ranges start at -1, and a negative draw counts as 0: a scratch of -1 leaves 3 turns of
// poison at 3, and a swing's -1 costs no will. The order of amounts differs between moves: a swing
// draws damage and then will, a bite draws poison and then damage. On a shield, a swing costs 1
// point even when 2 was drawn, and a bite's drawn poison is dropped.
const MoveCase kZombie[] = {
    {.name = "MoanWithoutWill", .kind = "Zombie", .ints = {1, 2}, .ranges = {{1, 12}, {0, 2}}, .before = {.will = 0},
     .after = {.will = 0}, .line = "The Zombie's moans send chills down your spine!"},
    {.name = "Moan", .kind = "Zombie", .ints = {4, 2}, .ranges = {{1, 12}, {0, 2}}, .before = {.will = 5},
     .after = {.will = 3}, .line = "The Zombie's moans fill your body with dread, draining you of 2 Will!"},
    {.name = "SwingOnShieldTakesOnePoint", .kind = "Zombie", .ints = {5, 2, 1},
     .ranges = {{1, 12}, {1, 2}, {-1, 1}}, .before = {.shield = 3},
     .after = {.shield = 2, .will = 9},
     .line = "The Zombie strikes you with a heavy swing from his arm, breaking your shield and grossing you out for 1 "
             "Will!"},
    {.name = "SwingUnshielded", .kind = "Zombie", .ints = {6, 2, -1}, .ranges = {{1, 12}, {1, 2}, {-1, 1}},
     .after = {.health = 8},
     .line = "The Zombie strikes you with a heavy swing from his arm, dealing 2 damage and grossing you out for 0 "
             "Will!"},
    {.name = "Scratch", .kind = "Zombie", .ints = {7, 2}, .ranges = {{1, 12}, {-1, 2}},
     .after = {.poisoned = 2}, .line = "The Zombie scratches your arm, spreading his diseases for 2 turns!"},
    {.name = "ScratchNeverCures", .kind = "Zombie", .ints = {8, -1},
     .ranges = {{1, 12}, {-1, 2}}, .before = {.poisoned = 3},
     .after = {.poisoned = 3}, .line = "The Zombie scratches your arm, spreading his diseases for 0 turns!"},
    {.name = "BiteSoakedByShield", .kind = "Zombie", .ints = {9, 2, 2},
     .ranges = {{1, 12}, {-1, 2}, {0, 2}}, .before = {.shield = 1},
     .line = "The Zombie bites into your shield for 1 shield damage!", .colour = kOrange},
    {.name = "Bite", .kind = "Zombie", .ints = {12, 1, 2}, .ranges = {{1, 12}, {-1, 2}, {0, 2}},
     .after = {.health = 8, .poisoned = 1},
     .line = "The Zombie bites you, dealing 2 damage and spreads his diseases for 1 turns!"},
    {.name = "BiteNeverCures", .kind = "Zombie", .ints = {10, -1, 1},
     .ranges = {{1, 12}, {-1, 2}, {0, 2}}, .before = {.poisoned = 2},
     .after = {.health = 9, .poisoned = 2},
     .line = "The Zombie bites you, dealing 1 damage and spreads his diseases for 0 turns!"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Slertch, EnemyMove, testing::ValuesIn(kSlertch), [](const auto& i) { return i.param.name; });
// The lambda names each case after its row, so names must be unique within a table and use
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Assassin, EnemyMove, testing::ValuesIn(kAssassin), [](const auto& i) { return i.param.name; });
INSTANTIATE_TEST_SUITE_P(Fireling, EnemyMove, testing::ValuesIn(kFireling), [](const auto& i) { return i.param.name; });
INSTANTIATE_TEST_SUITE_P(Ghost, EnemyMove, testing::ValuesIn(kGhost), [](const auto& i) { return i.param.name; });
INSTANTIATE_TEST_SUITE_P(Skeleton, EnemyMove, testing::ValuesIn(kSkeleton), [](const auto& i) { return i.param.name; });
// The Slime's redraws follow on from one another, health before strength. At 5 health a pick of 13
// or 14 is drawn again from 16 to 17, where 16 heals and 17 hits for 2; at 2 health a 16 stands.
// At 1 health a pick of 2 or 17 is drawn again from 5 to 16. At strength 0.8 the result is
// replaced once more from 1 to 12, so {14, 16, 3} ends as a plain attack for 1.
INSTANTIATE_TEST_SUITE_P(Slime, EnemyMove, testing::ValuesIn(kSlime), [](const auto& i) { return i.param.name; });
INSTANTIATE_TEST_SUITE_P(Sucker, EnemyMove, testing::ValuesIn(kSucker), [](const auto& i) { return i.param.name; });
INSTANTIATE_TEST_SUITE_P(Troll, EnemyMove, testing::ValuesIn(kTroll), [](const auto& i) { return i.param.name; });
// Rows run through these lines alone, so a table for a new kind needs one of its own.
INSTANTIATE_TEST_SUITE_P(Zombie, EnemyMove, testing::ValuesIn(kZombie), [](const auto& i) { return i.param.name; });

}  // namespace
}  // namespace mh::test
