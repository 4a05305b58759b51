/*
 * Scales a move's base numbers by the fight's Strength and the player's resistance, then writes
 * the results straight into the player's Health, Willpower and Shield. The methods that change a
 * pool are independent: hurt never looks at the shield, and soakShield never touches Health. Text,
 * flash and swell are started as sequences on the fight controller, so these calls return without
 * waiting for them.
 */
#include "enemies/EnemyTurn.h"

#include "platform/Random.h"
#include "platform/Services.h"
#include "state/EnemyStats.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"
#include "state/Resistance.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace mh {

int truncateToInt(float value)
{
    // Converting NaN or an out-of-range float to int is undefined behaviour, so these cases are
    // settled before the cast.
    if (std::isnan(value)) return 0;
    constexpr float lowest = static_cast<float>(std::numeric_limits<int>::min());
    constexpr float highest = 2147483520.0f;  // the largest float below 2^31
    if (value <= lowest) return std::numeric_limits<int>::min();
    if (value >= highest) return static_cast<int>(highest);
    return static_cast<int>(value);
}

EnemyTurn::EnemyTurn(FightManager* fight, NodeRef card) : fight_(fight), player_(fight->PStats.get()), card_(card)
{
    if (!player_) throw std::logic_error("FightManager has no PStats: an enemy's move needs the player's numbers");
}

EnemyStats* EnemyTurn::self() const { return card_ ? card_->get<EnemyStats>() : nullptr; }

// The integer range leaves out its upper end, hence the + 1: roll(1, 3) asks for range(1, 4).
int EnemyTurn::roll(int from, int to) const { return fight_->services().random->range(from, to + 1); }

float EnemyTurn::rollReal(float from, float to) const { return fight_->services().random->range(from, to); }

float EnemyTurn::strength() const { return fight_->Strength; }

int EnemyTurn::scaled(int n) const { return scaledAt(strength(), n); }

int EnemyTurn::resisted(int n, int resistance) const { return resistedAt(strength(), n, resistance); }

int EnemyTurn::scaledAt(float strength, int n) { return truncateToInt(strength * static_cast<float>(n)); }

int EnemyTurn::resistedAt(float strength, int n, int resistance)
{
    // The fraction is kept until one final cut: n 10, divisor 2 and strength 1.5 give 7.5, so 7.
    return truncateToInt(static_cast<float>(n) / resistanceDivisor(resistance, "the player") * strength);
}

void EnemyTurn::hurt(int damage) const { player_->Health -= damage; }

int EnemyTurn::drainWill(int will) const
{
    player_->Willpower -= will;
    if (player_->Willpower < 0) {
        // Willpower is negative here, so adding it removes the shortfall: 5 asked of 3 leaves -2,
        // and 3 is returned.
        will += player_->Willpower;
        player_->Willpower = 0;
    }
    return will;
}

int EnemyTurn::soakShield(int damage) const
{
    player_->Shield -= damage;
    if (player_->Shield < 0) {
        damage += player_->Shield;
        player_->Shield = 0;
    }
    return damage;
}

void EnemyTurn::say(std::string text, Color colour) const
{
    fight_->startSequence(PlayerStats::Action(&fight_->tree(), std::move(text), colour));
}

void EnemyTurn::flash() const { fight_->startSequence(PlayerStats::DamagePlayer(&fight_->tree())); }

// The -1 flips GrowThis's order, so the card grows by 0.04 five times and then shrinks back.
void EnemyTurn::swell(Node* card) const { fight_->startSequence(EnemyStats::GrowThis(card, -1)); }

}  // namespace mh
