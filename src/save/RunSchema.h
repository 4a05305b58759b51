#pragma once

#include "state/StoreBounds.h"
#include "state/StoreKeys.h"

#include <array>
#include <span>
#include <string_view>
#include <variant>

namespace mh {

class AttackScript;
class EnemyStats;
class FightManager;
class PlayerStats;
class Preferences;
class ShopManager;
class StatsManagerScript;

// The behaviours the saved run's numbers live on, found from the player node.
struct RunParts {
    FightManager* fight = nullptr;
    PlayerStats* stats = nullptr;
    AttackScript* attack = nullptr;
    ShopManager* shop = nullptr;
    StatsManagerScript* statsPage = nullptr;
};

// One number of the saved run: the key it is stored under, the field it is saved from and restored
// to, and the range it is read back within (StoreBounds.h). Its type in the store is the field's.
struct SavedInt {
    std::string_view key;
    int& (*field)(const RunParts&);
    storebounds::IntRange bounds;
};
struct SavedFloat {
    std::string_view key;
    float& (*field)(const RunParts&);
    storebounds::FloatRange bounds;
};
using SavedNumber = std::variant<SavedInt, SavedFloat>;

// The same for each enemy of the row: one key per place.
struct SavedEnemyNumber {
    std::array<std::string_view, storekeys::EnemyPlaces> keys;
    int EnemyStats::*field;
    storebounds::IntRange bounds;
};

// The run's numbers in the order SaveGame writes them; a field added here is saved, restored and
// bounded everywhere, and docs/save-format.md must name it (a test holds the two together).
std::span<const SavedNumber> savedRunNumbers();
std::span<const SavedEnemyNumber> savedEnemyNumbers();

void saveRunNumbers(Preferences& prefs, const RunParts& run);
void restoreRunNumbers(const Preferences& prefs, const RunParts& run);
void saveEnemyNumbers(Preferences& prefs, int place, const EnemyStats* enemy);
void restoreEnemyNumbers(const Preferences& prefs, int place, EnemyStats& enemy);

}  // namespace mh
