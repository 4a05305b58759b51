#pragma once

#include <array>
#include <string>
#include <string_view>

// Every key of the preferences store, and nowhere else spelt out (docs/save-format.md explains each
// one). The saved run's keys are written together by SaveGame; the others at the moment they change.
namespace mh::storekeys {

// The saved run.

inline constexpr const char* SaveData = "BETA_SaveData";
inline constexpr const char* LastFloorOn = "LastFloorOn";
inline constexpr const char* FloorDifficulty = "FloorDifficulty";
inline constexpr const char* Coins = "Coins";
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

// Kept across runs.
inline constexpr const char* Highscore = "BETA_Highscore";
// Floors dealt toward the next crossbow, counted across runs.
inline constexpr const char* CrossbowCounter = "BETA_TotalCrossbowHighscore";
// The factor on the enemies' strength: 1, or 0.75 in the easy mode.
inline constexpr const char* EasyModeFactor = "BETA_BabyMode";
// The hand's arrangement: 1 tiled, 0 fanned.
inline constexpr const char* SpacedAttackHand = "SpacedAttackHand";
inline constexpr const char* GameSpeed = "GameSpeed";
inline constexpr const char* SoundVolume = "SoundVolume";
inline constexpr const char* SoundMuted = "SoundMuted";
// One key per crossbow, named as the crossbow page's entries, in the order the store is read:
// 0 locked, 1 owned, 2 owned and in use.
inline constexpr const char* BasicCrossbow = "BasicCrossbow";
inline constexpr std::array<const char*, 6> CrossbowKeys = {BasicCrossbow,   "StrongCrossbow", "DoubleCrossbow",
                                                            "SmallCrossbow", "FireCrossbow",   "PoisonousCrossbow"};
// How many finished runs the records held when the saved run began, in decimal: a saved run that
// follows fewer than the records now hold is over already (docs/records-format.md).
inline constexpr const char* RunsRecordedBefore = "RunsRecordedBefore";

// The enemy row has four places, the hand five slots.
inline constexpr int EnemyPlaces = 4;
inline constexpr int CardSlots = 5;
// Written in place of an enemy's name where the row has no enemy.
inline constexpr const char* NoEnemy = "None";

// Written out rather than built: every save writes each of them and every restore reads them.
inline constexpr std::array<std::string_view, EnemyPlaces> EnemyKeys{"Enemy0", "Enemy1", "Enemy2", "Enemy3"};
inline constexpr std::array<std::string_view, EnemyPlaces> EnemyHealthKeys{"Enemy0_Health", "Enemy1_Health",
                                                                           "Enemy2_Health", "Enemy3_Health"};
inline constexpr std::array<std::string_view, EnemyPlaces> EnemyPoisonKeys{"Enemy0_Poison", "Enemy1_Poison",
                                                                           "Enemy2_Poison", "Enemy3_Poison"};
inline constexpr std::array<std::string_view, EnemyPlaces> EnemyFireKeys{"Enemy0_Fire", "Enemy1_Fire", "Enemy2_Fire",
                                                                         "Enemy3_Fire"};
inline constexpr std::array<std::string_view, CardSlots> CardKeys{"Card0", "Card1", "Card2", "Card3", "Card4"};
inline constexpr std::array<std::string_view, CardSlots> CardFloorsKeys{"Card0Floors", "Card1Floors", "Card2Floors",
                                                                        "Card3Floors", "Card4Floors"};

inline std::string_view enemy(int i) { return EnemyKeys.at(static_cast<std::size_t>(i)); }
inline std::string_view card(int i) { return CardKeys.at(static_cast<std::size_t>(i)); }
inline std::string_view cardFloors(int i) { return CardFloorsKeys.at(static_cast<std::size_t>(i)); }
// The item page's slots are the scene's to choose, so their count is not fixed here.
inline std::string item(int i) { return "Item" + std::to_string(i); }

}  // namespace mh::storekeys
