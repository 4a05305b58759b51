#pragma once

#include <algorithm>
#include <array>
#include <string_view>

// The values of FightManager's CurrentTurn, the state every part of a fight takes its turn by.
namespace mh::turn {

inline constexpr const char* None = "None";                      // a door was chosen: the next floor is dealt
inline constexpr const char* Player = "Player";                  // the player may act
inline constexpr const char* PlayerWorking = "PlayerWorking";    // a card or a wait is being played out
inline constexpr const char* PlayerDone = "PlayerDone";          // the player has acted
inline constexpr const char* CheckingDamage = "CheckingDamage";  // the player's fire and poison tick
// Enemy[k]: the turn of the enemy at index k of the row.
inline constexpr std::array<const char*, 4> Enemy = {"Enemy1", "Enemy2", "Enemy3", "Enemy4"};
inline constexpr const char* ChoosingMap = "ChoosingMap";  // the row is cleared: the doors are shown

inline constexpr std::array<std::string_view, 10> All = {None,     Player,   PlayerWorking, PlayerDone, CheckingDamage,
                                                         Enemy[0], Enemy[1], Enemy[2],      Enemy[3],   ChoosingMap};

inline bool isEnemy(std::string_view state) { return std::find(Enemy.begin(), Enemy.end(), state) != Enemy.end(); }

}  // namespace mh::turn
