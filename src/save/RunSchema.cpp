/*
 * Moves the numbers of a saved run between the live behaviours and the preferences. Two tables
 * pair each key with its field and its bounds, and both saving and restoring walk them, so the two
 * directions cannot disagree on a key. The run's numbers are handled in one pass, the enemies' one
 * place at a time, with the caller giving the place. Values are written as they stand; the bounds
 * apply only on reading.
 */
#include "save/RunSchema.h"

#include "platform/Preferences.h"
#include "state/AttackScript.h"
#include "state/EnemyStats.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"
#include "state/ShopManager.h"
#include "state/StatsManagerScript.h"

namespace mh {

namespace {

namespace keys = storekeys;
using storebounds::Number;

// Joins several lambdas into one visitor whose call operator is picked by argument type.
// std::visit needs a match for each alternative, so a new type in SavedNumber fails to compile
// until the save and restore visitors below handle it.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// Each accessor returns a reference, so the same one is read when saving and assigned when
// restoring. They follow the RunParts pointers unchecked: fight, stats, attack, shop and statsPage
// must all be set before either pass.
const SavedNumber kRunNumbers[] = {
    SavedInt{keys::LastFloorOn, [](const RunParts& r) -> int& { return r.stats->FloorCount; }, Number},
    SavedFloat{keys::FloorDifficulty, [](const RunParts& r) -> float& { return r.fight->FloorDifficulty; },
               storebounds::Factor},
    SavedInt{keys::Coins, [](const RunParts& r) -> int& { return r.shop->Coins; }, Number},
    SavedInt{keys::StatPoints, [](const RunParts& r) -> int& { return r.statsPage->SP; }, Number},
    SavedInt{keys::Health, [](const RunParts& r) -> int& { return r.stats->Health; }, Number},
    SavedInt{keys::MaxHealth, [](const RunParts& r) -> int& { return r.stats->MaxHealth; }, Number},
    SavedInt{keys::Shield, [](const RunParts& r) -> int& { return r.stats->Shield; }, Number},
    SavedInt{keys::MaxShield, [](const RunParts& r) -> int& { return r.stats->MaxShield; }, Number},
    SavedInt{keys::Willpower, [](const RunParts& r) -> int& { return r.stats->Willpower; }, Number},
    SavedInt{keys::MaxWillpower, [](const RunParts& r) -> int& { return r.stats->MaxWillpower; }, Number},
    SavedFloat{keys::Experience, [](const RunParts& r) -> float& { return r.stats->Experience; },
               storebounds::Experience},
    SavedInt{keys::Level, [](const RunParts& r) -> int& { return r.stats->Level; }, Number},
    SavedInt{keys::FireResistance, [](const RunParts& r) -> int& { return r.stats->FireResistance; }, Number},
    SavedInt{keys::WaterResistance, [](const RunParts& r) -> int& { return r.stats->WaterResistance; }, Number},
    SavedInt{keys::PoisonResistance, [](const RunParts& r) -> int& { return r.stats->PoisonResistance; }, Number},
    SavedInt{keys::WindResistance, [](const RunParts& r) -> int& { return r.stats->WindResistance; }, Number},
    SavedInt{keys::Poisoned, [](const RunParts& r) -> int& { return r.stats->Poisoned; }, Number},
    SavedInt{keys::OnFire, [](const RunParts& r) -> int& { return r.stats->OnFire; }, Number},
    SavedInt{keys::Bolts, [](const RunParts& r) -> int& { return r.attack->Bolts; }, Number},
    SavedInt{keys::MaxBolts, [](const RunParts& r) -> int& { return r.attack->MaxBolts; }, Number},
    SavedInt{keys::BoltsShoot, [](const RunParts& r) -> int& { return r.attack->BoltsShoot; }, Number},
};

const SavedEnemyNumber kEnemyNumbers[] = {
    {keys::EnemyHealthKeys, &EnemyStats::Health, Number},
    {keys::EnemyPoisonKeys, &EnemyStats::Poisoned, Number},
    {keys::EnemyFireKeys, &EnemyStats::OnFire, Number},
};

// Places count from 0 to EnemyPlaces - 1. at() throws for a place outside them, a negative one
// included, since the cast makes it a huge index.
std::string_view placeKey(const SavedEnemyNumber& n, int place) { return n.keys.at(static_cast<std::size_t>(place)); }

}  // namespace

std::span<const SavedNumber> savedRunNumbers() { return kRunNumbers; }
std::span<const SavedEnemyNumber> savedEnemyNumbers() { return kEnemyNumbers; }

void saveRunNumbers(Preferences& prefs, const RunParts& run)
{
    for (const SavedNumber& number : kRunNumbers)
        std::visit(Overloaded{[&](const SavedInt& n) { prefs.setInt(n.key, n.field(run)); },
                              [&](const SavedFloat& n) { prefs.setFloat(n.key, n.field(run)); }},
                   number);
}

// Each number is bounded on its own, not against its neighbours: Health is not compared with the
// MaxHealth restored after it.
void restoreRunNumbers(const Preferences& prefs, const RunParts& run)
{
    for (const SavedNumber& number : kRunNumbers)
        std::visit(
            Overloaded{[&](const SavedInt& n) { n.field(run) = storebounds::readInt(prefs, n.key, n.bounds); },
                       [&](const SavedFloat& n) { n.field(run) = storebounds::readFloat(prefs, n.key, n.bounds); }},
            number);
}

// A null enemy stands for an empty place. Its numbers are written as 0, so those of an enemy saved
// there earlier do not linger in the store.
void saveEnemyNumbers(Preferences& prefs, int place, const EnemyStats* enemy)
{
    for (const SavedEnemyNumber& n : kEnemyNumbers) prefs.setInt(placeKey(n, place), enemy ? enemy->*n.field : 0);
}

// Overwrites the fields of an enemy that must already exist; unlike saving, there is no case for
// an empty place.
void restoreEnemyNumbers(const Preferences& prefs, int place, EnemyStats& enemy)
{
    for (const SavedEnemyNumber& n : kEnemyNumbers)
        enemy.*n.field = storebounds::readInt(prefs, placeKey(n, place), n.bounds);
}

}  // namespace mh
