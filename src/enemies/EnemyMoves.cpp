#include "enemies/EnemyMoves.h"

#include "enemies/EnemyStats.h"
#include "enemies/EnemyTurn.h"
#include "player/PlayerStats.h"
#include "run/FightManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string>
#include <string_view>

namespace mh {

namespace {

using std::to_string;
using Move = void (*)(const EnemyTurn&);

// One row of a kind's table: the move played when the draw m falls in [from, to].
struct MoveRow {
    int from;
    int to;
    Move move;
};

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

void slertchStrike(const EnemyTurn& t)
{
    const int d = t.scaled(t.roll(1, 4));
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

Sequence slertch(EnemyTurn t)
{
    static constexpr std::array<MoveRow, 3> table{{
        {1, 8, slertchStrike},
        {9, 14, slertchFumes},
        {15, 16, slertchRoots},
    }};
    play(table, t.roll(1, 16), t);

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

// Heals every other card of the row; a card without a maximum (0) is not capped.
void assassinHeal(const EnemyTurn& t)
{
    const int h = t.scaled(t.roll(1, 2));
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

void assassinPoison(const EnemyTurn& t)
{
    const int p = t.resisted(t.roll(1, 3), t.player().PoisonResistance);
    t.player().Poisoned += p;
    t.say("The Assassin poisons you for " + to_string(p) + " turns!", feed::Red);
}

Sequence assassin(EnemyTurn t)
{
    static constexpr std::array<MoveRow, 5> table{{
        {1, 6, assassinShank},
        {7, 8, assassinHeal},
        {9, 11, assassinStab},
        {12, 12, assassinDeepStab},
        {13, 14, assassinPoison},
    }};
    play(table, t.roll(1, 14), t);
    co_return;
}

// ---- The Fireling -------------------------------------------------------------------------------

// Will power may go below 0 here.
void firelingLaugh(const EnemyTurn& t)
{
    const int w = t.scaled(t.roll(0, 2));
    if (w < 1) {
        t.say("The Fireling laughs maliciously, but to no affect!", feed::Red);
        return;
    }
    t.player().Willpower -= w;
    t.say("The Fireling laughs maliciously, scaring you of " + to_string(w) + " Will!", feed::Red);
}

void firelingFlames(const EnemyTurn& t)
{
    const int turns = t.resisted(t.roll(1, 3), t.player().FireResistance);
    t.player().OnFire += turns;
    t.say("The Fireling spouts out flames, setting you on fire for " + to_string(turns) + " turns!", feed::Red);
}

// One bolt in four hits; the shield may go below 0.
void firelingFirebolt(const EnemyTurn& t)
{
    if (t.roll(1, 4) != 1) {
        t.say("The Fireling fires a firebolt, but misses!", feed::White);
        return;
    }
    const int turns = t.resisted(t.roll(0, 3), t.player().FireResistance);
    const int d = t.scaled(t.roll(0, 2));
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

Sequence fireling(EnemyTurn t)
{
    static constexpr std::array<MoveRow, 3> table{{
        {1, 3, firelingLaugh},
        {4, 6, firelingFlames},
        {7, 10, firelingFirebolt},
    }};
    play(table, t.roll(1, 10), t);
    co_return;
}

// ---- The Ghost ----------------------------------------------------------------------------------

// Will power may go below 0 here.
void ghostCry(const EnemyTurn& t)
{
    const int w = t.scaled(t.roll(0, 3));
    if (w < 1) {
        t.say("The Ghost moans to itself in agony.", feed::White);
        return;
    }
    t.player().Willpower -= w;
    t.say("The Ghost lets out a shillring cry, draining you of " + to_string(w) + " Will!", feed::Red);
}

void ghostSpirit(const EnemyTurn& t)
{
    const int d = t.resisted(t.roll(1, 2), t.player().WindResistance);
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

// A charged Ghost does nothing but explode on its next move; it never explodes on the turn it charges.
Sequence ghost(EnemyTurn t)
{
    static constexpr std::array<MoveRow, 3> table{{
        {1, 13, ghostCry},
        {14, 20, ghostSpirit},
        {21, 21, ghostGathers},
    }};
    const int m = t.roll(1, 21);
    EnemyStats& self = *t.self();
    if (!self.Ultimate) play(table, m, t);
    if (self.Ultimate) ghostExplodes(t);
    if (m == 21 && !self.Ultimate) {
        self.Ultimate = true;
        t.say("The ghost is about to blow apart it's soul and kill you!", feed::Orange);
    }
    co_return;
}

// ---- The Skeleton -------------------------------------------------------------------------------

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
        const int turns = t.resisted(t.roll(1, 2), t.player().FireResistance);
        t.hurt(1);
        t.player().OnFire += turns;
        t.say("The Skeleton shoots a fire arrow, damaging you for 1 HP and setting you on fire for " +
                  to_string(turns) + " turns!",
              feed::Red);
    } else {
        const int p = t.resisted(t.roll(1, 2), t.player().PoisonResistance);
        t.hurt(1);
        t.player().Poisoned += p;
        t.say("The Skeleton shoots a poison arrow, damaging you for 1 HP and poisoning you for " + to_string(p) +
                  " turns!",
              feed::Red);
    }
    t.flash();
}

void skeletonMiss(const EnemyTurn& t) { t.say("The Skeleton's arrow misses!", feed::White); }

Sequence skeleton(EnemyTurn t)
{
    static constexpr std::array<MoveRow, 2> table{{
        {1, 11, skeletonShot},
        {12, 16, skeletonMiss},
    }};
    play(table, t.roll(1, 16), t);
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
int slimeDraw(const EnemyTurn& t)
{
    const int health = t.self()->Health;
    int m = t.roll(1, 17);
    if (health >= 3 && has(m, 13, 16)) m = t.roll(16, 17);
    if (health <= 1 && !has(m, 13, 16)) m = t.roll(5, 16);
    if (t.strength() < 1.0f) m = t.roll(1, 12);
    return m;
}

Sequence slime(EnemyTurn t)
{
    static constexpr std::array<MoveRow, 3> table{{
        {1, 12, slimeAttack},
        {13, 16, slimeHeal},
        {17, 17, slimeHeavyAttack},
    }};
    play(table, slimeDraw(t), t);
    co_return;
}

// ---- The Sucker ---------------------------------------------------------------------------------

void suckerWill(const EnemyTurn& t)
{
    const int w = t.drainWill(t.scaled(t.roll(1, 4)));
    t.say("The Sucker has sucked " + to_string(w) + " will power from you!", feed::Red);
}

// What it sucks it keeps, beyond its maximum.
void suckerHealth(const EnemyTurn& t)
{
    const int d = t.scaled(t.roll(1, 2));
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
    const int d = t.scaled(t.roll(1, 2));
    const int drawnWill = t.scaled(t.roll(1, 4));
    t.hurt(d);
    const int w = t.drainWill(drawnWill);
    t.say("The Sucker has sucked " + to_string(d) + " HP and " + to_string(w) + " will power from you!", feed::Red);
    t.flash();
}

Sequence sucker(EnemyTurn t)
{
    static constexpr std::array<MoveRow, 3> table{{
        {1, 3, suckerWill},
        {4, 6, suckerHealth},
        {7, 7, suckerEssence},
    }};
    play(table, t.roll(1, 7), t);
    co_return;
}

// ---- The Troll ----------------------------------------------------------------------------------

void trollGroundBash(const EnemyTurn& t)
{
    const int d = t.scaled(t.roll(1, 3));
    const int drawnWill = t.scaled(t.roll(1, 6));
    t.hurt(d);
    const int w = t.drainWill(drawnWill);
    t.say("The Troll bashes the ground for " + to_string(d) + " damage and knocks the wind out of you for " +
              to_string(w) + " will power!",
          feed::Red);
    t.flash();
}

void trollCursingDrain(const EnemyTurn& t)
{
    const int w = t.drainWill(t.scaled(t.roll(1, 3)));
    t.say("The Troll screams profanity at you draining you of " + to_string(w) + " will power!", feed::Red);
}

void trollCursing(const EnemyTurn& t) { t.say("The Troll screams profanity at you!", feed::White); }

// Through a shield the club takes two points of it and still hurts a little, without a line.
void trollClub(const EnemyTurn& t)
{
    if (t.player().Shield <= 0) {
        const int d = t.scaled(t.roll(1, 4));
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
        t.hurt(t.scaled(t.roll(1, 2)));
    }
    t.flash();
}

Sequence troll(EnemyTurn t)
{
    static constexpr std::array<MoveRow, 4> table{{
        {1, 2, trollGroundBash},
        {3, 4, trollCursingDrain},
        {5, 9, trollCursing},
        {10, 10, trollClub},
    }};
    play(table, t.roll(1, 10), t);
    co_return;
}

// ---- The Zombie ---------------------------------------------------------------------------------

void zombieMoan(const EnemyTurn& t)
{
    const int w = t.drainWill(t.scaled(t.roll(0, 2)));
    if (w < 1)
        t.say("The Zombie's moans send chills down your spine!", feed::Red);
    else
        t.say("The Zombie's moans fill your body with dread, draining you of " + to_string(w) + " Will!", feed::Red);
}

// The swing's will loss is not scaled; through a shield it takes one point though the line says it breaks.
void zombieSwing(const EnemyTurn& t)
{
    const int d = t.scaled(t.roll(1, 2));
    const int drawnWill = std::max(t.roll(-1, 1), 0);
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
    const int p = std::max(t.resisted(t.roll(-1, 2), t.player().PoisonResistance), 0);
    t.player().Poisoned += p;
    t.say("The Zombie scratches your arm, spreading his diseases for " + to_string(p) + " turns!", feed::Red);
}

// A shield takes the bite and keeps the disease out.
void zombieBite(const EnemyTurn& t)
{
    int p = t.resisted(t.roll(-1, 2), t.player().PoisonResistance);
    const int d = t.scaled(t.roll(0, 2));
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

Sequence zombie(EnemyTurn t)
{
    static constexpr std::array<MoveRow, 4> table{{
        {1, 4, zombieMoan},
        {5, 6, zombieSwing},
        {7, 8, zombieScratch},
        {9, 12, zombieBite},
    }};
    play(table, t.roll(1, 12), t);
    co_return;
}

// ---- Dispatch -----------------------------------------------------------------------------------

struct Kind {
    std::string_view name;
    Sequence (*moves)(EnemyTurn);
};

// In the order the card's name is compared.
constexpr std::array<Kind, 9> kKinds{{
    {"Slertch", slertch},
    {"Assassin", assassin},
    {"Fireling", fireling},
    {"Ghost", ghost},
    {"Skeleton", skeleton},
    {"Slime", slime},
    {"Sucker", sucker},
    {"Troll", troll},
    {"Zombie", zombie},
}};

}  // namespace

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
