#include "enemies/EnemyMoves.h"

#include "enemies/EnemyTurn.h"
#include "state/EnemyStats.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mh {

namespace {

using std::to_string;
using Move = void (*)(const EnemyTurn&);

// What a move's amounts come to before it is played: the strength of the floor, the player's
// resistances and the acting card.
struct Figures {
    float strength;
    const PlayerStats& player;
    const EnemyStats& self;
};
using Describe = std::string (*)(const Figures&);

// One row of a kind's table: the move played when the draw m falls in [from, to], and how the
// details panel tells what it does.
struct MoveRow {
    int from;
    int to;
    Move move;
    const char* name;
    Describe describe;
};

// An amount drawn as an integer from `from` to `to`; moves and their descriptions share these.
struct Roll {
    int from;
    int to;
};
int roll(const EnemyTurn& t, Roll r) { return t.roll(r.from, r.to); }

std::string span(int low, int high) { return low == high ? to_string(low) : to_string(low) + "-" + to_string(high); }
std::string scaledSpan(const Figures& f, Roll r)
{
    return span(EnemyTurn::scaledAt(f.strength, r.from), EnemyTurn::scaledAt(f.strength, r.to));
}
// Negative draws are raised to 0 where the move says so.
std::string resistedSpan(const Figures& f, Roll r, int resistance)
{
    return span(std::max(0, EnemyTurn::resistedAt(f.strength, r.from, resistance)),
                std::max(0, EnemyTurn::resistedAt(f.strength, r.to, resistance)));
}

void play(std::span<const MoveRow> table, int m, const EnemyTurn& turn)
{
    for (const MoveRow& row : table)
        if (m >= row.from && m <= row.to) return row.move(turn);
}

bool has(int value, int from, int to) { return value >= from && value <= to; }

// A float the way the feed writes it: the shortest form that reads back the same (3, 4.5).
std::string formatFloat(float value)
{
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::to_string(value);
}

// ---- Slertch, the boss --------------------------------------------------------------------------

constexpr Roll kSlertchStrike{1, 4};
void slertchStrike(const EnemyTurn& t)
{
    const int d = t.scaled(roll(t, kSlertchStrike));
    if (d <= 0) {
        t.say("Slertch tries to strike you, but his puffy arm bounces off of you!", feed::White);
    } else if (t.player().Shield <= 0) {
        t.hurt(d);
        t.say("Slertch has struck you for " + to_string(d) + " damage!", feed::PaleRed);
        t.flash();
    } else {
        const int lost = t.soakShield(d);
        t.say("Slertch breaks through " + to_string(lost) + " armor!", feed::Orange);
    }
}

// The player's poison resistance widens the range here instead of narrowing it.
void slertchFumes(const EnemyTurn& t)
{
    const float widest = static_cast<float>(t.player().PoisonResistance) * 4.0f / 100.0f;
    const int p = truncateToInt(t.rollReal(0.0f, widest) * t.strength());
    if (p <= 0) {
        t.say("Fumes spread around you, but to no affect!", feed::White);
        return;
    }
    t.player().Poisoned += p;
    t.say("Fumes spread around you, poisoning you for " + to_string(p) + " turns!", feed::PaleRed);
}

void slertchRoots(const EnemyTurn& t)
{
    const int h = truncateToInt(t.rollReal(-1.0f, t.strength() * 3.0f));
    EnemyStats& self = *t.self();
    if (h <= 0) {
        t.say("Slertch stabs at the ground with roots, but to no avail!", feed::White);
    } else if (self.OnFire <= 0) {
        self.Health += h;
        t.say("Slertch sinks roots into the ground for nutrients, gaining him " + to_string(h) + " HP!", feed::White);
    } else {
        self.Health -= h;
        t.say("Slertch sinks roots into the ground for nutrients, but the fire instead deals " + to_string(h) +
                  " damage!",
              feed::Magenta);
    }
}

constexpr std::array<MoveRow, 3> kSlertchMoves{{
    {1, 8, slertchStrike, "Strike",
     [](const Figures& f) { return scaledSpan(f, kSlertchStrike) + " damage, or as much armor"; }},
    {9, 14, slertchFumes, "Fumes",
     [](const Figures& f) {
         const float widest = static_cast<float>(f.player.PoisonResistance) * 4.0f / 100.0f;
         return "poisons you for 0-" + to_string(truncateToInt(widest * f.strength)) + " turns";
     }},
    {15, 16, slertchRoots, "Roots",
     [](const Figures& f) {
         return "heals him 0-" + to_string(truncateToInt(f.strength * 3.0f)) + " HP, or burns him as much on fire";
     }},
}};

Sequence slertch(EnemyTurn t)
{
    play(kSlertchMoves, t.roll(1, kSlertchMoves.back().to), t);

    // Poison only feeds him. His roots may have burnt him to death meanwhile: then there is
    // nobody left to convert.
    if (t.self()->Poisoned <= 0) co_return;
    co_await seconds(1.5);
    EnemyStats* self = t.self();
    if (!self) co_return;
    const int h = t.scaled(self->Poisoned * 2);
    self->Health += h;
    self->Poisoned = 0;
    t.say("Slertch uses the poison inflicted on him and converts it into " + to_string(h) + " HP!", feed::White);
}

// ---- The Assassin -------------------------------------------------------------------------------

void assassinShank(const EnemyTurn& t)
{
    if (t.player().Shield <= 0) {
        t.hurt(1);
        t.say("The Assassin shanks you for 1 damage!", feed::Red);
        t.flash();
    } else {
        t.say("The assassin's blade crumples upon your armor!", feed::Orange);
    }
}

void assassinStab(const EnemyTurn& t)
{
    if (t.player().Shield >= 1) {
        t.hurt(1);
        t.say("The Assassin stabs through your shield for 1 damage!", feed::Red);
    } else {
        t.hurt(2);
        t.say("The Assassin shanks you for 2 damage!", feed::Red);
    }
    t.flash();
}

constexpr Roll kAssassinHeal{1, 2};
// Heals every other card of the row; a card without a maximum (0) is not capped.
void assassinHeal(const EnemyTurn& t)
{
    const int h = t.scaled(roll(t, kAssassinHeal));
    Node* row = t.card()->parent();
    if (row->childCount() <= 1) return assassinStab(t);
    for (std::size_t i = 0; i < row->childCount(); ++i) {
        Node* other = row->child(i);
        auto* stats = other->get<EnemyStats>();
        if (other == t.card() || !stats) continue;
        stats->Health += h;
        t.swell(other);
        if (stats->MaxHealth != 0 && stats->Health > stats->MaxHealth) stats->Health = stats->MaxHealth;
    }
    t.say("The Assassin heals everyone else for around " + to_string(h) + " HP!", feed::White);
}

// Without a shield the line shows Strength x 3 as it stands, fraction and all.
void assassinDeepStab(const EnemyTurn& t)
{
    if (t.player().Shield >= 1) {
        t.hurt(1);
        t.player().Shield -= 1;
        t.say("The Assassin stabs through your shield for 1 HP and 1 armor damage!", feed::Red);
    } else {
        t.hurt(t.scaled(3));
        t.say("The Assassin shanks you for " + formatFloat(t.strength() * 3.0f) + " damage!", feed::Red);
    }
    t.flash();
}

constexpr Roll kAssassinPoison{1, 3};
void assassinPoison(const EnemyTurn& t)
{
    const int p = t.resisted(roll(t, kAssassinPoison), t.player().PoisonResistance);
    t.player().Poisoned += p;
    t.say("The Assassin poisons you for " + to_string(p) + " turns!", feed::Red);
}

constexpr std::array<MoveRow, 5> kAssassinMoves{{
    {1, 6, assassinShank, "Shank", [](const Figures&) -> std::string { return "1 damage, none through a shield"; }},
    {7, 8, assassinHeal, "Heal the others",
     [](const Figures& f) {
         return "heals the rest of the row " + scaledSpan(f, kAssassinHeal) + " HP (alone: stabs)";
     }},
    {9, 11, assassinStab, "Stab", [](const Figures&) -> std::string { return "2 damage, 1 through a shield"; }},
    {12, 12, assassinDeepStab, "Deep stab",
     [](const Figures& f) {
         return to_string(EnemyTurn::scaledAt(f.strength, 3)) + " damage, or 1 HP and 1 armor through a shield";
     }},
    {13, 14, assassinPoison, "Poison",
     [](const Figures& f) {
         return "poisons you for " + resistedSpan(f, kAssassinPoison, f.player.PoisonResistance) + " turns";
     }},
}};

Sequence assassin(EnemyTurn t)
{
    play(kAssassinMoves, t.roll(1, kAssassinMoves.back().to), t);
    co_return;
}

// ---- The Fireling -------------------------------------------------------------------------------

// Will power may go below 0 here.
constexpr Roll kFirelingLaugh{0, 2};
void firelingLaugh(const EnemyTurn& t)
{
    const int w = t.scaled(roll(t, kFirelingLaugh));
    if (w < 1) {
        t.say("The Fireling laughs maliciously, but to no affect!", feed::Red);
        return;
    }
    t.player().Willpower -= w;
    t.say("The Fireling laughs maliciously, scaring you of " + to_string(w) + " Will!", feed::Red);
}

constexpr Roll kFirelingFlames{1, 3};
void firelingFlames(const EnemyTurn& t)
{
    const int turns = t.resisted(roll(t, kFirelingFlames), t.player().FireResistance);
    t.player().OnFire += turns;
    t.say("The Fireling spouts out flames, setting you on fire for " + to_string(turns) + " turns!", feed::Red);
}

constexpr Roll kFireboltFire{0, 3};
constexpr Roll kFireboltDamage{0, 2};
// One bolt in four hits; the shield may go below 0.
void firelingFirebolt(const EnemyTurn& t)
{
    if (t.roll(1, 4) != 1) {
        t.say("The Fireling fires a firebolt, but misses!", feed::White);
        return;
    }
    const int turns = t.resisted(roll(t, kFireboltFire), t.player().FireResistance);
    const int d = t.scaled(roll(t, kFireboltDamage));
    t.player().OnFire += turns;
    if (t.player().Shield >= 1) {
        t.player().Shield -= d;
        t.say("The Fireling fires a firebolt, breaking " + to_string(d) + " shield, and sets you on fire for " +
                  to_string(turns) + " turns!",
              feed::Red);
    } else {
        t.hurt(d);
        t.say("The Fireling fires a firebolt, dealing " + to_string(d) + " damage and sets you on fire for " +
                  to_string(turns) + " turns!",
              feed::Red);
    }
}

constexpr std::array<MoveRow, 3> kFirelingMoves{{
    {1, 3, firelingLaugh, "Laugh", [](const Figures& f) { return "takes " + scaledSpan(f, kFirelingLaugh) + " will"; }},
    {4, 6, firelingFlames, "Flames",
     [](const Figures& f) {
         return "sets you on fire for " + resistedSpan(f, kFirelingFlames, f.player.FireResistance) + " turns";
     }},
    {7, 10, firelingFirebolt, "Firebolt",
     [](const Figures& f) {
         return "hits 1 time in 4: " + scaledSpan(f, kFireboltDamage) + " damage (or shield) and " +
                resistedSpan(f, kFireboltFire, f.player.FireResistance) + " turns of fire";
     }},
}};

Sequence fireling(EnemyTurn t)
{
    play(kFirelingMoves, t.roll(1, kFirelingMoves.back().to), t);
    co_return;
}

// ---- The Ghost ----------------------------------------------------------------------------------

// Will power may go below 0 here.
constexpr Roll kGhostCry{0, 3};
void ghostCry(const EnemyTurn& t)
{
    const int w = t.scaled(roll(t, kGhostCry));
    if (w < 1) {
        t.say("The Ghost moans to itself in agony.", feed::White);
        return;
    }
    t.player().Willpower -= w;
    t.say("The Ghost lets out a shillring cry, draining you of " + to_string(w) + " Will!", feed::Red);
}

constexpr Roll kGhostSpirit{1, 2};
void ghostSpirit(const EnemyTurn& t)
{
    const int d = t.resisted(roll(t, kGhostSpirit), t.player().WindResistance);
    t.hurt(d);
    t.say("The Ghost attacks your spirit for " + to_string(d) + " damage!", feed::Red);
}

void ghostGathers(const EnemyTurn&) {}

// Spends the Ghost's whole health at once; the card dies on the next frame with its rewards.
// The shield may go below 0.
void ghostExplodes(const EnemyTurn& t)
{
    EnemyStats& self = *t.self();
    const int e = t.scaled(self.Health * 2);
    self.Health = 0;
    if (t.player().Shield >= 1) {
        t.player().Shield -= e;
        t.say("The Ghost vaporizes itself in an explosion, damaging your armor " + to_string(e) + " damage!",
              feed::Red);
    } else {
        t.hurt(e);
        t.say("The Ghost vaporizes itself in an explosion, damaging you for " + to_string(e) + " HP!", feed::Red);
    }
}

std::string ghostBlast(const Figures& f)
{
    return to_string(EnemyTurn::scaledAt(f.strength, f.self.Health * 2)) + " damage (or shield) as it is now";
}

constexpr std::array<MoveRow, 3> kGhostMoves{{
    {1, 13, ghostCry, "Cry", [](const Figures& f) { return "takes " + scaledSpan(f, kGhostCry) + " will"; }},
    {14, 20, ghostSpirit, "Spirit attack",
     [](const Figures& f) {
         return resistedSpan(f, kGhostSpirit, f.player.WindResistance) + " damage, through a shield";
     }},
    {21, 21, ghostGathers, "Gathers itself",
     [](const Figures& f) { return "explodes on its next move for " + ghostBlast(f); }},
}};

// A charged Ghost does nothing but explode on its next move; it never explodes on the turn it charges.
Sequence ghost(EnemyTurn t)
{
    const int m = t.roll(1, kGhostMoves.back().to);
    EnemyStats& self = *t.self();
    if (!self.Ultimate) play(kGhostMoves, m, t);
    if (self.Ultimate) ghostExplodes(t);
    if (m == 21 && !self.Ultimate) {
        self.Ultimate = true;
        t.say("The ghost is about to blow apart it's soul and kill you!", feed::Orange);
    }
    co_return;
}

// ---- The Skeleton -------------------------------------------------------------------------------

constexpr Roll kSpecialArrow{1, 2};
void skeletonShot(const EnemyTurn& t)
{
    const int c = t.roll(1, 10);
    if (c <= 8) {
        if (t.player().Shield >= 1) {
            t.say("The Skeleton's arrow bounces off of your armor!", feed::Orange);
            return;
        }
        t.hurt(1);
        t.say("The Skeleton shoots an arrow for 1 damage!", feed::Red);
    } else if (c == 9) {
        // Special arrows go through the shield.
        const int turns = t.resisted(roll(t, kSpecialArrow), t.player().FireResistance);
        t.hurt(1);
        t.player().OnFire += turns;
        t.say("The Skeleton shoots a fire arrow, damaging you for 1 HP and setting you on fire for " +
                  to_string(turns) + " turns!",
              feed::Red);
    } else {
        const int p = t.resisted(roll(t, kSpecialArrow), t.player().PoisonResistance);
        t.hurt(1);
        t.player().Poisoned += p;
        t.say("The Skeleton shoots a poison arrow, damaging you for 1 HP and poisoning you for " + to_string(p) +
                  " turns!",
              feed::Red);
    }
    t.flash();
}

void skeletonMiss(const EnemyTurn& t) { t.say("The Skeleton's arrow misses!", feed::White); }

constexpr std::array<MoveRow, 2> kSkeletonMoves{{
    {1, 11, skeletonShot, "Shoots",
     [](const Figures& f) {
         return "1 damage, none through a shield; 1 arrow in 10 sets you on fire for " +
                resistedSpan(f, kSpecialArrow, f.player.FireResistance) + " turns, 1 in 10 poisons you for " +
                resistedSpan(f, kSpecialArrow, f.player.PoisonResistance) + ", both with 1 damage through a shield";
     }},
    {12, 16, skeletonMiss, "Misses", [](const Figures&) -> std::string { return "nothing"; }},
}};

Sequence skeleton(EnemyTurn t)
{
    play(kSkeletonMoves, t.roll(1, kSkeletonMoves.back().to), t);
    co_return;
}

// ---- The Slime ----------------------------------------------------------------------------------

// Takes one point of shield; the caller has checked there is one.
void slimeHitsShield(const EnemyTurn& t)
{
    t.player().Shield -= 1;
    if (t.player().Shield >= 1) {
        t.say("The Slime damages your shield for 1 damage!", feed::Orange);
    } else {
        t.player().Shield = 0;
        t.say("The Slime breaks your shield!", feed::Orange);
    }
}

// The shield check comes again after the blow: a shield that breaks lets this one through as well.
void slimeAttack(const EnemyTurn& t)
{
    if (t.player().Shield >= 1) slimeHitsShield(t);
    if (t.player().Shield >= 1) return;
    t.hurt(1);
    t.say("The Slime attacks for 1 damage!", feed::Red);
    t.flash();
}

// Unlike the Assassin's heal, a maximum of 0 caps here too.
void slimeHeal(const EnemyTurn& t)
{
    EnemyStats& self = *t.self();
    self.Health += 1;
    t.swell(t.card());
    if (self.Health > self.MaxHealth) self.Health = self.MaxHealth;
    t.say("The Slime heals for 1 health point!", feed::White);
}

void slimeHeavyAttack(const EnemyTurn& t)
{
    if (t.player().Shield >= 1) return slimeHitsShield(t);
    t.hurt(2);
    t.say("The Slime attacks for 2 damage!", feed::Red);
    t.flash();
}

// A healthy Slime rarely heals, a dying one mostly heals, and on easy floors it only pokes.
template <typename RollFn>
int slimeDraw(int health, float strength, RollFn roll)
{
    int m = roll(1, 17);
    if (health >= 3 && has(m, 13, 16)) m = roll(16, 17);
    if (health <= 1 && !has(m, 13, 16)) m = roll(5, 16);
    if (strength < 1.0f) m = roll(1, 12);
    return m;
}

constexpr std::array<MoveRow, 3> kSlimeMoves{{
    {1, 12, slimeAttack, "Attack", [](const Figures&) -> std::string { return "1 damage, or 1 shield"; }},
    {13, 16, slimeHeal, "Heal", [](const Figures&) -> std::string { return "heals itself 1 HP"; }},
    {17, 17, slimeHeavyAttack, "Heavy attack", [](const Figures&) -> std::string { return "2 damage, or 1 shield"; }},
}};

Sequence slime(EnemyTurn t)
{
    play(kSlimeMoves, slimeDraw(t.self()->Health, t.strength(), [&t](int a, int b) { return t.roll(a, b); }), t);
    co_return;
}

// ---- The Sucker ---------------------------------------------------------------------------------

constexpr Roll kSuckerWill{1, 4};
constexpr Roll kSuckerHealth{1, 2};
void suckerWill(const EnemyTurn& t)
{
    const int w = t.drainWill(t.scaled(roll(t, kSuckerWill)));
    t.say("The Sucker has sucked " + to_string(w) + " will power from you!", feed::Red);
}

// What it sucks it keeps, beyond its maximum.
void suckerHealth(const EnemyTurn& t)
{
    const int d = t.scaled(roll(t, kSuckerHealth));
    t.hurt(d);
    t.self()->Health += d;
    t.swell(t.card());
    t.say("The Sucker has sucked " + to_string(d) + " HP from you!", feed::Red);
    t.flash();
}

void suckerEssence(const EnemyTurn& t)
{
    if (t.player().Shield >= 1) {
        t.say("The Sucker tries to suck your essence, but is deterred!", feed::Orange);
        return;
    }
    const int d = t.scaled(roll(t, kSuckerHealth));
    const int drawnWill = t.scaled(roll(t, kSuckerWill));
    t.hurt(d);
    const int w = t.drainWill(drawnWill);
    t.say("The Sucker has sucked " + to_string(d) + " HP and " + to_string(w) + " will power from you!", feed::Red);
    t.flash();
}

constexpr std::array<MoveRow, 3> kSuckerMoves{{
    {1, 3, suckerWill, "Will drain", [](const Figures& f) { return "takes " + scaledSpan(f, kSuckerWill) + " will"; }},
    {4, 6, suckerHealth, "Health drain",
     [](const Figures& f) { return "takes " + scaledSpan(f, kSuckerHealth) + " HP through a shield, and keeps it"; }},
    {7, 7, suckerEssence, "Essence",
     [](const Figures& f) {
         return scaledSpan(f, kSuckerHealth) + " damage and " + scaledSpan(f, kSuckerWill) +
                " will, none through a shield";
     }},
}};

Sequence sucker(EnemyTurn t)
{
    play(kSuckerMoves, t.roll(1, kSuckerMoves.back().to), t);
    co_return;
}

// ---- The Troll ----------------------------------------------------------------------------------

constexpr Roll kBashDamage{1, 3};
constexpr Roll kBashWill{1, 6};
constexpr Roll kCursingDrain{1, 3};
constexpr Roll kClub{1, 4};
constexpr Roll kClubThroughShield{1, 2};
void trollGroundBash(const EnemyTurn& t)
{
    const int d = t.scaled(roll(t, kBashDamage));
    const int drawnWill = t.scaled(roll(t, kBashWill));
    t.hurt(d);
    const int w = t.drainWill(drawnWill);
    t.say("The Troll bashes the ground for " + to_string(d) + " damage and knocks the wind out of you for " +
              to_string(w) + " will power!",
          feed::Red);
    t.flash();
}

void trollCursingDrain(const EnemyTurn& t)
{
    const int w = t.drainWill(t.scaled(roll(t, kCursingDrain)));
    t.say("The Troll screams profanity at you draining you of " + to_string(w) + " will power!", feed::Red);
}

void trollCursing(const EnemyTurn& t) { t.say("The Troll screams profanity at you!", feed::White); }

// Through a shield the club takes two points of it and still hurts a little, without a line.
void trollClub(const EnemyTurn& t)
{
    if (t.player().Shield <= 0) {
        const int d = t.scaled(roll(t, kClub));
        t.hurt(d);
        t.say("The Troll jabs your stomach with his club for " + to_string(d) + " damage!", feed::Red);
    } else {
        t.player().Shield -= 2;
        if (t.player().Shield >= 1) {
            t.say("The Troll damages your shield for 2 damage!", feed::Orange);
        } else {
            t.player().Shield = 0;
            t.say("The Troll breaks your shield!", feed::Orange);
        }
        t.hurt(t.scaled(roll(t, kClubThroughShield)));
    }
    t.flash();
}

constexpr std::array<MoveRow, 4> kTrollMoves{{
    {1, 2, trollGroundBash, "Ground bash",
     [](const Figures& f) {
         return scaledSpan(f, kBashDamage) + " damage through a shield and " + scaledSpan(f, kBashWill) + " will";
     }},
    {3, 4, trollCursingDrain, "Cursing drain",
     [](const Figures& f) { return "takes " + scaledSpan(f, kCursingDrain) + " will"; }},
    {5, 9, trollCursing, "Cursing", [](const Figures&) -> std::string { return "nothing"; }},
    {10, 10, trollClub, "Club",
     [](const Figures& f) {
         return scaledSpan(f, kClub) + " damage, or 2 shield and " + scaledSpan(f, kClubThroughShield) + " damage";
     }},
}};

Sequence troll(EnemyTurn t)
{
    play(kTrollMoves, t.roll(1, kTrollMoves.back().to), t);
    co_return;
}

// ---- The Zombie ---------------------------------------------------------------------------------

constexpr Roll kMoan{0, 2};
constexpr Roll kSwing{1, 2};
constexpr Roll kSwingWill{-1, 1};
constexpr Roll kDisease{-1, 2};
constexpr Roll kBite{0, 2};
void zombieMoan(const EnemyTurn& t)
{
    const int w = t.drainWill(t.scaled(roll(t, kMoan)));
    if (w < 1)
        t.say("The Zombie's moans send chills down your spine!", feed::Red);
    else
        t.say("The Zombie's moans fill your body with dread, draining you of " + to_string(w) + " Will!", feed::Red);
}

// The swing's will loss is not scaled; through a shield it takes one point though the line says it breaks.
void zombieSwing(const EnemyTurn& t)
{
    const int d = t.scaled(roll(t, kSwing));
    const int drawnWill = std::max(roll(t, kSwingWill), 0);
    const int w = t.drainWill(drawnWill);
    if (t.player().Shield >= 1) {
        t.player().Shield -= 1;
        t.say("The Zombie strikes you with a heavy swing from his arm, breaking your shield and grossing you out for " +
                  to_string(w) + " Will!",
              feed::Red);
    } else {
        t.hurt(d);
        t.say("The Zombie strikes you with a heavy swing from his arm, dealing " + to_string(d) +
                  " damage and grossing you out for " + to_string(w) + " Will!",
              feed::Red);
    }
}

void zombieScratch(const EnemyTurn& t)
{
    const int p = std::max(t.resisted(roll(t, kDisease), t.player().PoisonResistance), 0);
    t.player().Poisoned += p;
    t.say("The Zombie scratches your arm, spreading his diseases for " + to_string(p) + " turns!", feed::Red);
}

// A shield takes the bite and keeps the disease out.
void zombieBite(const EnemyTurn& t)
{
    int p = t.resisted(roll(t, kDisease), t.player().PoisonResistance);
    const int d = t.scaled(roll(t, kBite));
    p = std::max(p, 0);
    if (t.player().Shield >= 1) {
        const int lost = t.soakShield(d);
        t.say("The Zombie bites into your shield for " + to_string(lost) + " shield damage!", feed::Orange);
    } else {
        t.player().Poisoned += p;
        t.hurt(d);
        t.say("The Zombie bites you, dealing " + to_string(d) + " damage and spreads his diseases for " +
                  to_string(p) + " turns!",
              feed::Red);
    }
}

constexpr std::array<MoveRow, 4> kZombieMoves{{
    {1, 4, zombieMoan, "Moan", [](const Figures& f) { return "takes " + scaledSpan(f, kMoan) + " will"; }},
    {5, 6, zombieSwing, "Swing",
     [](const Figures& f) {
         return scaledSpan(f, kSwing) + " damage, or 1 shield, and " + span(0, kSwingWill.to) + " will";
     }},
    {7, 8, zombieScratch, "Scratch",
     [](const Figures& f) {
         return "poisons you for " + resistedSpan(f, kDisease, f.player.PoisonResistance) + " turns";
     }},
    {9, 12, zombieBite, "Bite",
     [](const Figures& f) {
         return scaledSpan(f, kBite) + " damage and " + resistedSpan(f, kDisease, f.player.PoisonResistance) +
                " turns of poison, or as much shield";
     }},
}};

Sequence zombie(EnemyTurn t)
{
    play(kZombieMoves, t.roll(1, kZombieMoves.back().to), t);
    co_return;
}

// ---- Dispatch -----------------------------------------------------------------------------------

struct Kind {
    std::string_view name;
    Sequence (*moves)(EnemyTurn);
    std::span<const MoveRow> table;
};

// In the order the card's name is compared.
constexpr std::array<Kind, 9> kKinds{{
    {"Slertch", slertch, kSlertchMoves},
    {"Assassin", assassin, kAssassinMoves},
    {"Fireling", fireling, kFirelingMoves},
    {"Ghost", ghost, kGhostMoves},
    {"Skeleton", skeleton, kSkeletonMoves},
    {"Slime", slime, kSlimeMoves},
    {"Sucker", sucker, kSuckerMoves},
    {"Troll", troll, kTrollMoves},
    {"Zombie", zombie, kZombieMoves},
}};

// The chance of every value a draw can give: runs `draw` once along each path its rolls can take.
template <typename Draw>
std::map<int, double> drawOdds(Draw draw)
{
    struct Choice {
        int from, to, value;
    };
    std::map<int, double> odds;
    std::vector<Choice> path;
    for (;;) {
        std::size_t depth = 0;
        double chance = 1;
        const int m = draw([&](int from, int to) {
            if (depth == path.size()) path.push_back({from, to, from});
            const Choice& c = path[depth++];
            chance /= c.to - c.from + 1;
            return c.value;
        });
        path.resize(depth);
        odds[m] += chance;
        while (!path.empty() && path.back().value == path.back().to) path.pop_back();
        if (path.empty()) return odds;
        ++path.back().value;
    }
}

}  // namespace

std::vector<MoveOdds> describeMoves(const std::string& kind, const EnemyStats& self, float strength,
                                    const PlayerStats& player)
{
    const Figures figures{strength, player, self};
    if (kind == "Ghost" && self.Ultimate) return {{"Explodes", 1.0, ghostBlast(figures)}};
    for (const Kind& k : kKinds) {
        if (k.name != kind) continue;
        const int last = k.table.back().to;
        const auto odds = kind == "Slime" ? drawOdds([&](auto roll) { return slimeDraw(self.Health, strength, roll); })
                                          : drawOdds([last](auto roll) { return roll(1, last); });
        std::vector<MoveOdds> moves;
        for (const MoveRow& row : k.table) {
            double chance = 0;
            for (const auto& [m, p] : odds)
                if (has(m, row.from, row.to)) chance += p;
            moves.push_back({row.name, chance, row.describe(figures)});
        }
        return moves;
    }
    return {};
}

Sequence playMove(FightManager* fight, NodeRef card)
{
    Node* label = card ? card->child("CardName") : nullptr;
    if (!label || !label->text() || !card->get<EnemyStats>()) co_return;
    const std::string kind = label->text()->text;
    for (const Kind& k : kKinds) {
        if (k.name != kind) continue;
        co_await k.moves(EnemyTurn(fight, card));
        co_return;
    }
}

}  // namespace mh
