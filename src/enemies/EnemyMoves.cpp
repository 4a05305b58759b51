/*
 * Plays an enemy's turn and describes its possible moves from the same rows. kPlayers ties each
 * move word to a function that carries it out and one that words its effect. playMove() draws a
 * number, finds the row whose range holds it and runs that row's function, which acts through
 * EnemyTurn and writes to the feed. describeMoves() runs the same drawMove() over every possible
 * roll to get the odds. The amounts are worked out separately in a move and in its description, so
 * a change to one must be made in the other.
 */
#include "enemies/EnemyMoves.h"

#include "content/KindLibrary.h"
#include "enemies/EnemyTurn.h"
#include "platform/Services.h"
#include "scene/SceneTree.h"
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
using Move = void (*)(const EnemyTurn&, const MoveRow&);

// What a move's amounts come to before it is played: the strength of the floor, the player's
// resistances and the acting card.
struct Figures {
    float strength;
    // These are references, so a Figures must not outlive the stats it was made from.
    // describeMoves() keeps it only for the length of its call.
    const PlayerStats& player;
    const EnemyStats& self;
};
using Describe = std::string (*)(const Figures&, const MoveRow&);

int roll(const EnemyTurn& t, Roll r) { return t.roll(r.from, r.to); }

// A range whose ends agree is written once: 3 to 3 reads "3", not "3-3".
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

// Both ends count, so rows such as 1-4 and 5-9 meet without a gap.
bool has(int value, int from, int to) { return value >= from && value <= to; }

// A float the way the feed writes it: the shortest form that reads back the same (3, 4.5).
std::string formatFloat(float value)
{
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::to_string(value);
}

// ---- Slertch, the boss --------------------------------------------------------------------------

void slertchStrike(const EnemyTurn& t, const MoveRow& row)
{
    // One draw, three outcomes: 0 or less does nothing, without a shield the amount goes to the
    // player's health, and with one soakShield() takes it and returns the figure the line shows.
    const int d = t.scaled(roll(t, row.roll("damage")));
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
void slertchFumes(const EnemyTurn& t, const MoveRow&)
{
    // A resistance of 50 gives 50 * 4 / 100 = 2 as the top of the draw. At strength 1.5 that comes
    // to at most 3 turns. The row's own ranges are not used.
    const float widest = static_cast<float>(t.player().PoisonResistance) * 4.0f / 100.0f;
    // The cut to a whole number comes after the scaling: a draw of 0.7 at strength 1.5 is 1.05 and
    // gives 1 turn, where cutting first would give none.
    const int p = truncateToInt(t.rollReal(0.0f, widest) * t.strength());
    if (p <= 0) {
        t.say("Fumes spread around you, but to no affect!", feed::White);
        return;
    }
    t.player().Poisoned += p;
    t.say("Fumes spread around you, poisoning you for " + to_string(p) + " turns!", feed::PaleRed);
}

void slertchRoots(const EnemyTurn& t, const MoveRow&)
{
    // The strength is already in the upper end, so the result is not scaled again. Starting at -1
    // lets the move fail: at strength 1 the draw runs from -1 to 3, and the half of it below 1
    // does nothing.
    const int h = truncateToInt(t.rollReal(-1.0f, t.strength() * 3.0f));
    EnemyStats& self = *t.self();
    if (h <= 0) {
        t.say("Slertch stabs at the ground with roots, but to no avail!", feed::White);
    } else if (self.OnFire <= 0) {
        // There is no cap at MaxHealth here, unlike in assassinHeal() and slimeHeal().
        self.Health += h;
        t.say("Slertch sinks roots into the ground for nutrients, gaining him " + to_string(h) + " HP!", feed::White);
    } else {
        // This can take the boss's own health to 0 or below in the middle of his turn, so code
        // that runs after a move must not take the card for granted.
        self.Health -= h;
        t.say("Slertch sinks roots into the ground for nutrients, but the fire instead deals " + to_string(h) +
                  " damage!",
              feed::Magenta);
    }
}

// ---- The Assassin -------------------------------------------------------------------------------

void assassinShank(const EnemyTurn& t, const MoveRow&)
{
    // One point of shield is enough to stop this move, and it is not used up. The damage is fixed,
    // whatever the strength.
    if (t.player().Shield <= 0) {
        t.hurt(1);
        t.say("The Assassin shanks you for 1 damage!", feed::Red);
        t.flash();
    } else {
        t.say("The assassin's blade crumples upon your armor!", feed::Orange);
    }
}

void assassinStab(const EnemyTurn& t, const MoveRow&)
{
    // The shield takes one point off the blow and is not worn down. The row must stay unread here:
    // assassinHeal() passes its own row, which is about healing, when it falls back on this move.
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
void assassinHeal(const EnemyTurn& t, const MoveRow& move)
{
    // Drawn before the check for company, so an Assassin on its own uses up this roll as well and
    // then stabs.
    const int h = t.scaled(roll(t, move.roll("heal")));
    Node* row = t.card()->parent();
    // The count includes the Assassin's own card, so 1 means there is nobody else to heal.
    if (row->childCount() <= 1) return assassinStab(t, move);
    for (std::size_t i = 0; i < row->childCount(); ++i) {
        Node* other = row->child(i);
        auto* stats = other->get<EnemyStats>();
        if (other == t.card() || !stats) continue;
        stats->Health += h;
        t.swell(other);
        // The heal is added first and cut back after: 9 of 10 plus 4 makes 13, then 10. The line
        // below names the amount before the cut, hence its "around".
        if (stats->MaxHealth != 0 && stats->Health > stats->MaxHealth) stats->Health = stats->MaxHealth;
    }
    t.say("The Assassin heals everyone else for around " + to_string(h) + " HP!", feed::White);
}

// Without a shield the line shows Strength x 3 as it stands, fraction and all.
void assassinDeepStab(const EnemyTurn& t, const MoveRow&)
{
    if (t.player().Shield >= 1) {
        t.hurt(1);
        // The test above makes sure there is a point to take, so this step cannot push a
        // whole-numbered shield below 0.
        t.player().Shield -= 1;
        t.say("The Assassin stabs through your shield for 1 HP and 1 armor damage!", feed::Red);
    } else {
        t.hurt(t.scaled(3));
        t.say("The Assassin shanks you for " + formatFloat(t.strength() * 3.0f) + " damage!", feed::Red);
    }
    t.flash();
}

void assassinPoison(const EnemyTurn& t, const MoveRow& row)
{
    // resisted() covers the strength as well as the resistance, as the arguments of resistedAt()
    // show, so the result must not go through scaled() too.
    const int p = t.resisted(roll(t, row.roll("poison")), t.player().PoisonResistance);
    t.player().Poisoned += p;
    t.say("The Assassin poisons you for " + to_string(p) + " turns!", feed::Red);
}

// ---- The Fireling -------------------------------------------------------------------------------

// Will power may go below 0 here.
void firelingLaugh(const EnemyTurn& t, const MoveRow& row)
{
    const int w = t.scaled(roll(t, row.roll("will")));
    // Anything under one point counts as a failure, which also keeps a negative draw from raising
    // the player's will.
    if (w < 1) {
        t.say("The Fireling laughs maliciously, but to no affect!", feed::Red);
        return;
    }
    t.player().Willpower -= w;
    t.say("The Fireling laughs maliciously, scaring you of " + to_string(w) + " Will!", feed::Red);
}

void firelingFlames(const EnemyTurn& t, const MoveRow& row)
{
    const int turns = t.resisted(roll(t, row.roll("fire")), t.player().FireResistance);
    // New turns are added to a fire that already burns; they do not replace it.
    t.player().OnFire += turns;
    t.say("The Fireling spouts out flames, setting you on fire for " + to_string(turns) + " turns!", feed::Red);
}

// One bolt in four hits; the shield may go below 0.
void firelingFirebolt(const EnemyTurn& t, const MoveRow& row)
{
    if (t.roll(1, 4) != 1) {
        t.say("The Fireling fires a firebolt, but misses!", feed::White);
        return;
    }
    // Both amounts are drawn before the shield is looked at, fire first. The shield decides only
    // where the damage goes: the fire takes hold either way.
    const int turns = t.resisted(roll(t, row.roll("fire")), t.player().FireResistance);
    const int d = t.scaled(roll(t, row.roll("damage")));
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

// ---- The Ghost ----------------------------------------------------------------------------------

// Will power may go below 0 here.
void ghostCry(const EnemyTurn& t, const MoveRow& row)
{
    const int w = t.scaled(roll(t, row.roll("will")));
    if (w < 1) {
        t.say("The Ghost moans to itself in agony.", feed::White);
        return;
    }
    t.player().Willpower -= w;
    t.say("The Ghost lets out a shillring cry, draining you of " + to_string(w) + " Will!", feed::Red);
}

void ghostSpirit(const EnemyTurn& t, const MoveRow& row)
{
    // Wind resistance is what weakens this move. The shield is neither checked nor changed here.
    const int d = t.resisted(roll(t, row.roll("damage")), t.player().WindResistance);
    t.hurt(d);
    t.say("The Ghost attacks your spirit for " + to_string(d) + " damage!", feed::Red);
}

// A charged card plays its kind's charged move next, whatever its draw.
void ghostGathers(const EnemyTurn& t, const MoveRow&)
{
    // This only marks the card. describeMoves() reads the mark too, so the charged move can be
    // announced before it is played.
    t.self()->Ultimate = true;
    t.say("The ghost is about to blow apart it's soul and kill you!", feed::Orange);
}

// Spends the Ghost's whole health at once; the card dies on the next frame with its rewards.
// The shield may go below 0.
void ghostExplodes(const EnemyTurn& t, const MoveRow&)
{
    EnemyStats& self = *t.self();
    // Must be worked out before the next line clears the health it is based on. A Ghost with 6
    // health left puts 12 into scaled(), so wounding it first makes the blast smaller.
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
// ---- The Skeleton -------------------------------------------------------------------------------

void skeletonShot(const EnemyTurn& t, const MoveRow& row)
{
    // 1 to 8 is a plain arrow, 9 a fire arrow and 10 a poison arrow. The last two share the row's
    // "special" range but are weakened by different resistances.
    const int c = t.roll(1, 10);
    if (c <= 8) {
        if (t.player().Shield >= 1) {
            t.say("The Skeleton's arrow bounces off of your armor!", feed::Orange);
            // Leaves before the flash at the end, which is kept for arrows that hurt.
            return;
        }
        t.hurt(1);
        t.say("The Skeleton shoots an arrow for 1 damage!", feed::Red);
    } else if (c == 9) {
        // Special arrows go through the shield.
        const int turns = t.resisted(roll(t, row.roll("special")), t.player().FireResistance);
        t.hurt(1);
        t.player().OnFire += turns;
        t.say("The Skeleton shoots a fire arrow, damaging you for 1 HP and setting you on fire for " +
                  to_string(turns) + " turns!",
              feed::Red);
    } else {
        const int p = t.resisted(roll(t, row.roll("special")), t.player().PoisonResistance);
        t.hurt(1);
        t.player().Poisoned += p;
        t.say("The Skeleton shoots a poison arrow, damaging you for 1 HP and poisoning you for " + to_string(p) +
                  " turns!",
              feed::Red);
    }
    t.flash();
}

void skeletonMiss(const EnemyTurn& t, const MoveRow&) { t.say("The Skeleton's arrow misses!", feed::White); }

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
void slimeAttack(const EnemyTurn& t, const MoveRow&)
{
    // With a shield of 1, this call takes it to 0, the next test no longer returns, and the player
    // loses 1 health as well. With a shield of 2 it drops to 1 and the move ends there.
    if (t.player().Shield >= 1) slimeHitsShield(t);
    if (t.player().Shield >= 1) return;
    t.hurt(1);
    t.say("The Slime attacks for 1 damage!", feed::Red);
    t.flash();
}

// Unlike the Assassin's heal, a maximum of 0 caps here too.
void slimeHeal(const EnemyTurn& t, const MoveRow&)
{
    EnemyStats& self = *t.self();
    self.Health += 1;
    t.swell(t.card());
    if (self.Health > self.MaxHealth) self.Health = self.MaxHealth;
    t.say("The Slime heals for 1 health point!", feed::White);
}

void slimeHeavyAttack(const EnemyTurn& t, const MoveRow&)
{
    // Unlike slimeAttack(), this stops at the shield even when the blow breaks it, so the 2 damage
    // does not follow.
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

// ---- The Sucker ---------------------------------------------------------------------------------

void suckerWill(const EnemyTurn& t, const MoveRow& row)
{
    // The line shows what drainWill() returns and not the scaled draw, so the return value is the
    // one to keep.
    const int w = t.drainWill(t.scaled(roll(t, row.roll("will"))));
    t.say("The Sucker has sucked " + to_string(w) + " will power from you!", feed::Red);
}

// What it sucks it keeps, beyond its maximum.
void suckerHealth(const EnemyTurn& t, const MoveRow& row)
{
    // The shield is not checked, so the Sucker feeds on an armoured player too. It gains the same
    // amount that it passes to hurt().
    const int d = t.scaled(roll(t, row.roll("damage")));
    t.hurt(d);
    t.self()->Health += d;
    t.swell(t.card());
    t.say("The Sucker has sucked " + to_string(d) + " HP from you!", feed::Red);
    t.flash();
}

void suckerEssence(const EnemyTurn& t, const MoveRow& row)
{
    // This test comes before the draws, so an attempt that is blocked uses up no rolls.
    if (t.player().Shield >= 1) {
        t.say("The Sucker tries to suck your essence, but is deterred!", feed::Orange);
        return;
    }
    const int d = t.scaled(roll(t, row.roll("damage")));
    // Both amounts are drawn before either is applied, damage first. Swapping the two draws would
    // hand each random number to the other amount.
    const int drawnWill = t.scaled(roll(t, row.roll("will")));
    t.hurt(d);
    const int w = t.drainWill(drawnWill);
    t.say("The Sucker has sucked " + to_string(d) + " HP and " + to_string(w) + " will power from you!", feed::Red);
    t.flash();
}

// ---- The Troll ----------------------------------------------------------------------------------

void trollGroundBash(const EnemyTurn& t, const MoveRow& row)
{
    // No shield test here: the damage and the loss of will are applied whether the player has one
    // or not.
    const int d = t.scaled(roll(t, row.roll("damage")));
    const int drawnWill = t.scaled(roll(t, row.roll("will")));
    t.hurt(d);
    const int w = t.drainWill(drawnWill);
    t.say("The Troll bashes the ground for " + to_string(d) + " damage and knocks the wind out of you for " +
              to_string(w) + " will power!",
          feed::Red);
    t.flash();
}

void trollCursingDrain(const EnemyTurn& t, const MoveRow& row)
{
    // Costs the player will only. There is no shield test, no damage and no flash.
    const int w = t.drainWill(t.scaled(roll(t, row.roll("will"))));
    t.say("The Troll screams profanity at you draining you of " + to_string(w) + " will power!", feed::Red);
}

void trollCursing(const EnemyTurn& t, const MoveRow&) { t.say("The Troll screams profanity at you!", feed::White); }

// Through a shield the club takes two points of it and still hurts a little, without a line.
void trollClub(const EnemyTurn& t, const MoveRow& row)
{
    if (t.player().Shield <= 0) {
        const int d = t.scaled(roll(t, row.roll("damage")));
        t.hurt(d);
        t.say("The Troll jabs your stomach with his club for " + to_string(d) + " damage!", feed::Red);
    } else {
        t.player().Shield -= 2;
        if (t.player().Shield >= 1) {
            t.say("The Troll damages your shield for 2 damage!", feed::Orange);
        } else {
            // A shield of 3 drops to 1 and holds. A shield of 1 drops to -1 and counts as broken,
            // and this line keeps it from staying negative.
            t.player().Shield = 0;
            t.say("The Troll breaks your shield!", feed::Orange);
        }
        // Uses a range of its own, so a row with this move must supply "through shield" beside
        // "damage". It applies whether the shield held or broke.
        t.hurt(t.scaled(roll(t, row.roll("through shield"))));
    }
    t.flash();
}

// ---- The Zombie ---------------------------------------------------------------------------------

void zombieMoan(const EnemyTurn& t, const MoveRow& row)
{
    // The line is chosen by what was really drained: below 1 it names no amount.
    const int w = t.drainWill(t.scaled(roll(t, row.roll("will"))));
    if (w < 1) t.say("The Zombie's moans send chills down your spine!", feed::Red);
    else t.say("The Zombie's moans fill your body with dread, draining you of " + to_string(w) + " Will!", feed::Red);
}

// The swing's will loss is not scaled; through a shield it takes one point though the line says it breaks.
void zombieSwing(const EnemyTurn& t, const MoveRow& row)
{
    // All the draws are made in both cases, although d counts only without a shield. The will is
    // lost either way.
    const int d = t.scaled(roll(t, row.roll("damage")));
    // The floor keeps a negative draw from reaching drainWill().
    const int drawnWill = std::max(roll(t, row.roll("will")), 0);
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

void zombieScratch(const EnemyTurn& t, const MoveRow& row)
{
    // Without the floor at 0, a negative result would shorten poison the player already has.
    const int p = std::max(t.resisted(roll(t, row.roll("poison")), t.player().PoisonResistance), 0);
    t.player().Poisoned += p;
    t.say("The Zombie scratches your arm, spreading his diseases for " + to_string(p) + " turns!", feed::Red);
}

// A shield takes the bite and keeps the disease out.
void zombieBite(const EnemyTurn& t, const MoveRow& row)
{
    // Poison is drawn first and damage second, both before the shield test. Behind a shield the
    // poison figure is simply dropped.
    int p = t.resisted(roll(t, row.roll("poison")), t.player().PoisonResistance);
    const int d = t.scaled(roll(t, row.roll("damage")));
    p = std::max(p, 0);
    if (t.player().Shield >= 1) {
        const int lost = t.soakShield(d);
        t.say("The Zombie bites into your shield for " + to_string(lost) + " shield damage!", feed::Orange);
    } else {
        t.player().Poisoned += p;
        t.hurt(d);
        t.say("The Zombie bites you, dealing " + to_string(d) + " damage and spreads his diseases for " + to_string(p) +
                  " turns!",
              feed::Red);
    }
}

// ---- The plain moves: any kind's, with the row's own lines ------------------------------------

// A row's line with its amount put in for "{n}".
std::string lineWith(const MoveRow& row, const char* key, int amount)
{
    std::string line = row.line(key);
    // Puts the amount in at every "{n}", and a line without one stays as it is. Searching again
    // from the same place still ends, because a written number never contains "{n}".
    for (std::size_t at = line.find("{n}"); at != std::string::npos; at = line.find("{n}", at))
        line.replace(at, 3, to_string(amount));
    return line;
}

void plainHit(const EnemyTurn& t, const MoveRow& row)
{
    // A row with this move needs a "damage" range and the lines "hit" and "blocked". The blocked
    // line gets the figure from soakShield(), the other the full damage.
    const int d = t.scaled(roll(t, row.roll("damage")));
    if (t.player().Shield >= 1) {
        t.say(lineWith(row, "blocked", t.soakShield(d)), feed::Orange);
        return;
    }
    t.hurt(d);
    t.say(lineWith(row, "hit", d), feed::Red);
    t.flash();
}

void plainDrainWill(const EnemyTurn& t, const MoveRow& row)
{
    // Reads from the inside out: draw, scale, drain, and the amount drained goes into the line.
    t.say(lineWith(row, "hit", t.drainWill(t.scaled(roll(t, row.roll("will"))))), feed::Red);
}

void plainPoison(const EnemyTurn& t, const MoveRow& row)
{
    // The line is said even when the amount comes to 0, so its wording should still read well with
    // that number.
    const int p = std::max(t.resisted(roll(t, row.roll("poison")), t.player().PoisonResistance), 0);
    t.player().Poisoned += p;
    t.say(lineWith(row, "hit", p), feed::Red);
}

void plainBurn(const EnemyTurn& t, const MoveRow& row)
{
    // The same floor as for poison: a negative result must not put out a fire that already burns.
    const int turns = std::max(t.resisted(roll(t, row.roll("fire")), t.player().FireResistance), 0);
    t.player().OnFire += turns;
    t.say(lineWith(row, "hit", turns), feed::Red);
}

// lineWith() wants an amount, but waiting has none, so a "{n}" in this line would show as 0.
void plainWait(const EnemyTurn& t, const MoveRow& row) { t.say(lineWith(row, "hit", 0), feed::White); }

// ---- The vocabulary: what each move word plays, and how the details panel tells it ------------

std::string takesWill(const Figures& f, const MoveRow& r) { return "takes " + scaledSpan(f, r.roll("will")) + " will"; }
std::string poisonsYou(const Figures& f, const MoveRow& r)
{
    // Uses the same range and the same resistance as the moves it is listed for, so the figures
    // match what they can do.
    return "poisons you for " + resistedSpan(f, r.roll("poison"), f.player.PoisonResistance) + " turns";
}
std::string burnsYou(const Figures& f, const MoveRow& r)
{
    return "sets you on fire for " + resistedSpan(f, r.roll("fire"), f.player.FireResistance) + " turns";
}
std::string nothing(const Figures&, const MoveRow&) { return "nothing"; }
std::string ghostBlast(const Figures& f, const MoveRow&)
{
    // Mirrors ghostExplodes(). It also serves the gathering move, where the Ghost's health may
    // still change before the blast; hence "as it is now".
    return to_string(EnemyTurn::scaledAt(f.strength, f.self.Health * 2)) + " damage (or shield) as it is now";
}

// One entry of the vocabulary. Both functions get the same row, so each range that the move draws
// from is one the description can quote.
struct Player {
    std::string_view word;
    Move move;
    Describe describe;
};

// The size is written out: one entry too many does not compile, but one too few leaves an empty
// entry with null functions, so raise it along with the list. The lambdas cannot capture anything,
// because they must convert to plain function pointers.
const std::array<Player, 36> kPlayers{{
    {"hit", plainHit,
     [](const Figures& f, const MoveRow& r) { return scaledSpan(f, r.roll("damage")) + " damage, or as much shield"; }},
    {"drain will", plainDrainWill, takesWill},
    {"poison", plainPoison, poisonsYou},
    {"burn", plainBurn, burnsYou},
    {"wait", plainWait, nothing},
    {"strike", slertchStrike,
     [](const Figures& f, const MoveRow& r) { return scaledSpan(f, r.roll("damage")) + " damage, or as much armor"; }},
    {"fumes", slertchFumes,
     [](const Figures& f, const MoveRow&) {
         const float widest = static_cast<float>(f.player.PoisonResistance) * 4.0f / 100.0f;
         // The top is the largest draw slertchFumes() can make, cut the same way: with a
         // resistance of 50 and strength 1.5 this reads 0-3.
         return "poisons you for 0-" + to_string(truncateToInt(widest * f.strength)) + " turns";
     }},
    {"roots", slertchRoots,
     [](const Figures& f, const MoveRow&) {
         // The top follows slertchRoots(): at strength 1.5 it is 4.5, cut to 4. Draws below 1
         // appear as the 0.
         return "heals him 0-" + to_string(truncateToInt(f.strength * 3.0f)) + " HP, or burns him as much on fire";
     }},
    {"shank", assassinShank,
     [](const Figures&, const MoveRow&) -> std::string { return "1 damage, none through a shield"; }},
    {"heal the others", assassinHeal,
     [](const Figures& f, const MoveRow& r) {
         return "heals the rest of the row " + scaledSpan(f, r.roll("heal")) + " HP (alone: stabs)";
     }},
    {"stab", assassinStab,
     [](const Figures&, const MoveRow&) -> std::string { return "2 damage, 1 through a shield"; }},
    {"deep stab", assassinDeepStab,
     [](const Figures& f, const MoveRow&) {
         // Quotes the whole number that is dealt, not the fraction that the feed line shows.
         return to_string(EnemyTurn::scaledAt(f.strength, 3)) + " damage, or 1 HP and 1 armor through a shield";
     }},
    {"poison dart", assassinPoison, poisonsYou},
    {"laugh", firelingLaugh, takesWill},
    {"flames", firelingFlames, burnsYou},
    {"firebolt", firelingFirebolt,
     [](const Figures& f, const MoveRow& r) {
         // These are the amounts of a bolt that hits. The one chance in four is told in words and
         // not multiplied into them.
         return "hits 1 time in 4: " + scaledSpan(f, r.roll("damage")) + " damage (or shield) and " +
                resistedSpan(f, r.roll("fire"), f.player.FireResistance) + " turns of fire";
     }},
    {"cry", ghostCry, takesWill},
    {"spirit attack", ghostSpirit,
     [](const Figures& f, const MoveRow& r) {
         return resistedSpan(f, r.roll("damage"), f.player.WindResistance) + " damage, through a shield";
     }},
    {"gather", ghostGathers,
     [](const Figures& f, const MoveRow& r) { return "explodes on its next move for " + ghostBlast(f, r); }},
    {"explode", ghostExplodes, ghostBlast},
    {"shoot", skeletonShot,
     [](const Figures& f, const MoveRow& r) {
         // The same "special" range is quoted twice because each arrow is weakened by a different
         // resistance.
         return "1 damage, none through a shield; 1 arrow in 10 sets you on fire for " +
                resistedSpan(f, r.roll("special"), f.player.FireResistance) + " turns, 1 in 10 poisons you for " +
                resistedSpan(f, r.roll("special"), f.player.PoisonResistance) + ", both with 1 damage through a shield";
     }},
    {"miss", skeletonMiss, nothing},
    {"slime attack", slimeAttack,
     [](const Figures&, const MoveRow&) -> std::string { return "1 damage, or 1 shield"; }},
    {"slime heal", slimeHeal, [](const Figures&, const MoveRow&) -> std::string { return "heals itself 1 HP"; }},
    {"heavy attack", slimeHeavyAttack,
     [](const Figures&, const MoveRow&) -> std::string { return "2 damage, or 1 shield"; }},
    {"suck will", suckerWill, takesWill},
    {"suck health", suckerHealth,
     [](const Figures& f, const MoveRow& r) {
         return "takes " + scaledSpan(f, r.roll("damage")) + " HP through a shield, and keeps it";
     }},
    {"suck essence", suckerEssence,
     [](const Figures& f, const MoveRow& r) {
         return scaledSpan(f, r.roll("damage")) + " damage and " + scaledSpan(f, r.roll("will")) +
                " will, none through a shield";
     }},
    {"ground bash", trollGroundBash,
     [](const Figures& f, const MoveRow& r) {
         return scaledSpan(f, r.roll("damage")) + " damage through a shield and " + scaledSpan(f, r.roll("will")) +
                " will";
     }},
    {"cursing drain", trollCursingDrain, takesWill},
    {"cursing", trollCursing, nothing},
    {"club", trollClub,
     [](const Figures& f, const MoveRow& r) {
         return scaledSpan(f, r.roll("damage")) + " damage, or 2 shield and " +
                scaledSpan(f, r.roll("through shield")) + " damage";
     }},
    {"moan", zombieMoan, takesWill},
    {"swing", zombieSwing,
     [](const Figures& f, const MoveRow& r) {
         // The will is quoted unscaled because zombieSwing() takes it unscaled.
         return scaledSpan(f, r.roll("damage")) + " damage, or 1 shield, and " + span(0, r.roll("will").to) + " will";
     }},
    {"scratch", zombieScratch, poisonsYou},
    {"bite", zombieBite,
     [](const Figures& f, const MoveRow& r) {
         return scaledSpan(f, r.roll("damage")) + " damage and " +
                resistedSpan(f, r.roll("poison"), f.player.PoisonResistance) + " turns of poison, or as much shield";
     }},
}};

const Player* playerOf(const MoveRow& row)
{
    // Searches from the top, so a word listed twice would find its first entry. An unknown word
    // gives null: play() then does nothing and describe() returns an empty text.
    for (const Player& p : kPlayers)
        if (p.word == row.move) return &p;
    return nullptr;
}

// ---- Draws and dispatch -------------------------------------------------------------------------

// A healthy card rarely heals, a dying one mostly heals, and on easy floors it only pokes.
template <typename RollFn>
int mendingDraw(int health, float strength, RollFn roll)
{
    // A later test may throw away the roll so far and make another. At health 5 a first roll of 14
    // is rolled again in 16 to 17; at health 1 a roll of 3 is rolled again in 5 to 16. Strength
    // under 1 comes last and overrides both with 1 to 12, so the order of the tests matters.
    int m = roll(1, 17);
    if (health >= 3 && has(m, 13, 16)) m = roll(16, 17);
    if (health <= 1 && !has(m, 13, 16)) m = roll(5, 16);
    if (strength < 1.0f) m = roll(1, 12);
    return m;
}

// The roll is passed in so that playMove() can give it random numbers and describeMoves() the
// replayed ones of drawOdds(). The odds shown therefore follow the rules that are played.
template <typename RollFn>
int drawMove(const EnemyKind& kind, int health, float strength, RollFn roll)
{
    // A mending draw ignores the rows' own limits, so the rows of such a kind should cover 1 to
    // 17. Other kinds draw up to the end of the last row, which must therefore hold the highest
    // number. There must be at least one row for back(), and both callers check that first.
    if (kind.draw == MoveDraw::Mending) return mendingDraw(health, strength, roll);
    return roll(1, kind.moves.back().to);
}

void play(const MoveRow& row, const EnemyTurn& turn)
{
    if (const Player* p = playerOf(row)) p->move(turn, row);
}

std::string describe(const MoveRow& row, const Figures& figures)
{
    const Player* p = playerOf(row);
    return p ? p->describe(figures, row) : std::string();
}

// The chance of every value a draw can give: runs `draw` once along each path its rolls can take.
template <typename Draw>
std::map<int, double> drawOdds(Draw draw)
{
    struct Choice {
        int from, to, value;
    };
    std::map<int, double> odds;
    // The rolls of the current run in order, each with the value it was given.
    std::vector<Choice> path;
    for (;;) {
        std::size_t depth = 0;
        double chance = 1;
        const int m = draw([&](int from, int to) {
            // A roll past the end of the path is a new one and starts at its lowest value. The
            // rolls before it repeat their recorded values, so the run takes the same branches up
            // to that point.
            if (depth == path.size()) path.push_back({from, to, from});
            const Choice& c = path[depth++];
            // Every value of a roll is taken as equally likely. A roll of 1 to 17 followed by one
            // of 16 to 17 gives this path 1/17 * 1/2 = 1/34.
            chance /= c.to - c.from + 1;
            return c.value;
        });
        path.resize(depth);
        // Several paths can end in the same number, so their chances are added up.
        odds[m] += chance;
        while (!path.empty() && path.back().value == path.back().to) path.pop_back();
        // This counts like an odometer: rolls at their top value are dropped, then the last one
        // left moves on by one. When none is left, every path has been run. It works only if the
        // draw depends on nothing but its rolls.
        if (path.empty()) return odds;
        ++path.back().value;
    }
}

const EnemyKind* kindOf(const Node* card)
{
    // Null as soon as a link is missing: no card, no stats on it, no tree around it or no library
    // among the services. playMove() then ends without doing anything.
    const auto* stats = card ? card->get<EnemyStats>() : nullptr;
    const KindLibrary* kinds = card && card->tree() ? card->tree()->services().kinds : nullptr;
    return stats && kinds ? kinds->enemy(stats->Kind) : nullptr;
}

}  // namespace

std::vector<MoveOdds> describeMoves(const EnemyKind& kind, const EnemyStats& self, float strength,
                                    const PlayerStats& player)
{
    // With the mark set and a charged row present, the list has that single row at chance 1,
    // because playMove() disregards its draw in that case.
    const Figures figures{strength, player, self};
    if (kind.charged && self.Ultimate)
        return {{kind.charged->name, 1.0, describe(*kind.charged, figures), kind.charged->move}};
    if (kind.moves.empty()) return {};
    // For a mending kind the odds depend on health and strength, so a list made earlier is out of
    // date once either changes.
    const auto odds = drawOdds([&](auto roll) { return drawMove(kind, self.Health, strength, roll); });
    std::vector<MoveOdds> moves;
    for (const MoveRow& row : kind.moves) {
        // Adds up the numbers the row covers: with an even draw of 1 to 10, a row from 1 to 4 gets
        // 0.4. A number that no row covers counts for none, so the chances may total less than 1.
        double chance = 0;
        for (const auto& [m, p] : odds)
            if (has(m, row.from, row.to)) chance += p;
        moves.push_back({row.name, chance, describe(row, figures), row.move});
    }
    return moves;
}

Sequence playMove(FightManager* fight, NodeRef card)
{
    // This is a coroutine with parameters taken by value, so its frame holds its own copies of
    // them through the wait below.
    const EnemyKind* kind = kindOf(card.get());
    if (!kind || kind->moves.empty()) co_return;
    EnemyTurn t(fight, card);
    // Drawn even when the charged move is about to replace it, so a charged turn uses up the same
    // kind of rolls as any other.
    const int m = drawMove(*kind, t.self()->Health, t.strength(), [&t](int a, int b) { return t.roll(a, b); });
    if (kind->charged && t.self()->Ultimate) {
        play(*kind->charged, t);
    } else {
        for (const MoveRow& row : kind->moves)
            if (has(m, row.from, row.to)) {
                play(row, t);
                // Only the first row that holds the number is played, even if the ranges of two
                // rows overlap.
                break;
            }
    }
    if (!kind->feedsOnPoison) co_return;

    // Poison only feeds it. Its own move may have killed it meanwhile (roots on fire): then there
    // is nobody left to convert.
    if (t.self()->Poisoned <= 0) co_return;
    co_await seconds(1.5);
    // The stats are fetched again because the card may have gone during the wait. A pointer taken
    // before the co_await must not be used after it.
    EnemyStats* self = t.self();
    if (!self) co_return;
    // Uses the poison as it stands after the wait, and must come before the line that clears it: 3
    // turns put 6 into scaled(). The gain is not held to MaxHealth.
    const int h = t.scaled(self->Poisoned * 2);
    self->Health += h;
    self->Poisoned = 0;
    // `kind` was looked up before the wait, so the library must still hold it at this point.
    t.say(kind->name + " uses the poison inflicted on him and converts it into " + to_string(h) + " HP!", feed::White);
}

}  // namespace mh
