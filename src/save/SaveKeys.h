/*
 * Names the entries of a saved run in one place, so that code writing a value and code reading it
 * can use the same spelling. Single values have a constant; values repeated per enemy, card or
 * item have a function that builds the key from an index. Changing a string here cuts off values
 * already stored under the old one.
 */
#pragma once

#include <string>

// The keys of the saved run in the preferences store (docs/save-format.md explains each one).
namespace mh::savekeys {

inline constexpr const char* SaveData = "BETA_SaveData";
inline constexpr const char* LastFloorOn = "LastFloorOn";
inline constexpr const char* FloorDifficulty = "FloorDifficulty";
inline constexpr const char* Coins = "Coins";
// The stored name can differ from the constant's: Health is kept as "PlayerHealth", while Coins
// has no prefix.
inline constexpr const char* StatPoints = "PlayerStatPoints";
inline constexpr const char* Health = "PlayerHealth";
inline constexpr const char* MaxHealth = "PlayerMaxHealth";
inline constexpr const char* Shield = "PlayerShield";
inline constexpr const char* MaxShield = "PlayerMaxShield";
inline constexpr const char* Willpower = "PlayerWillpower";
inline constexpr const char* MaxWillpower = "PlayerMaxWillpower";
inline constexpr const char* Experience = "PlayerExperience";
inline constexpr const char* Level = "PlayerLevel";
inline constexpr const char* FireResistance = "PlayerFireResistance";
inline constexpr const char* WaterResistance = "PlayerWaterResistance";
inline constexpr const char* PoisonResistance = "PlayerPoisonResistance";
inline constexpr const char* WindResistance = "PlayerWindResistance";
inline constexpr const char* Poisoned = "PlayerPoisoned";
inline constexpr const char* OnFire = "PlayerOnFire";
inline constexpr const char* Bolts = "PlayerBolts";
inline constexpr const char* MaxBolts = "PlayerMaxBolts";
inline constexpr const char* BoltsShoot = "PlayerBoltsShoot";
inline constexpr const char* EnemyCount = "EnemyCount";
inline constexpr const char* Highscore = "BETA_Highscore";

// The enemy row has four places, the hand five slots.
inline constexpr int EnemyPlaces = 4;
inline constexpr int CardSlots = 5;
// Written in place of an enemy's name where the row has no enemy.
inline constexpr const char* NoEnemy = "None";

// The base of the three enemy keys below: enemy(2) is "Enemy2" and enemyHealth(2) is
// "Enemy2_Health". The index is not checked against EnemyPlaces.
inline std::string enemy(int i) { return "Enemy" + std::to_string(i); }
inline std::string enemyHealth(int i) { return enemy(i) + "_Health"; }
inline std::string enemyPoison(int i) { return enemy(i) + "_Poison"; }
inline std::string enemyFire(int i) { return enemy(i) + "_Fire"; }
inline std::string card(int i) { return "Card" + std::to_string(i); }
// No underscore here, unlike the enemy keys: cardFloors(3) is "Card3Floors".
inline std::string cardFloors(int i) { return card(i) + "Floors"; }
inline std::string item(int i) { return "Item" + std::to_string(i); }

}  // namespace mh::savekeys
