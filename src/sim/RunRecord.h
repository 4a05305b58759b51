#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mh::sim {

// The first boss stands on this floor.
inline constexpr int kFirstBossFloor = 19;
// A floor still standing after this many player turns is a stalemate.
inline constexpr int kStalemateTurns = 200;

// What one whole run came to.
struct RunRecord {
    std::uint64_t seed = 0;
    int floors = 0;     // the highest floor dealt (the first floor of a run is floor 0)
    bool died = false;  // false: the run was stopped alive at the floor limit or in a stalemate
    // A floor that no move could finish (say a hand of Heals at full health against a rat that only
    // waits): the run was given up there.
    bool stalemate = false;
    std::string killer;  // the enemy kind whose turn it was, or "Poison" / "Fire" for a status tick
    int level = 0;       // at death, or when the run was stopped
    int coins = 0;
    bool reachedBoss = false;
    bool beatBoss = false;
    std::vector<int> turnsPerFloor;          // player turns on each floor played, the last one included
    std::map<std::string, int> cardsPlayed;  // by card name, plus "Crossbow" shots and "Wait"
    std::uint64_t frames = 0;
    std::string violation;  // the first rule the run broke, empty when none
    // Kept out of the report: saves read back, and the seconds that took when the checks were timed.
    std::uint64_t savesChecked = 0;
    double checkSeconds = 0;
};

}  // namespace mh::sim
