#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace mh {

// One run as the records keep it, from its first floor to its death or its abandoning.
struct RecordedRun {
    std::string endedAt;   // local time, "2026-12-24T18:05:42"
    std::string ending;    // "death" or "abandon"
    int floor = 0;         // the highest floor dealt, counted from 0
    std::string killedBy;  // the enemy's name, "fire" or "poison"; "" for an abandoned run
    int level = 1;
    int coins = 0;
    std::map<std::string, int> cardsPlayed;    // by card name, "Crossbow" shots included
    std::map<std::string, int> enemiesKilled;  // by enemy name
    int turns = 0;                             // player turns taken
    double playSeconds = 0;                    // real time the run was played
    double secondsToFloor10 = 0;               // play time when floor 10 was dealt; 0 if never
    std::uint64_t seed = 0;
    std::string daily;  // the date of the daily dungeon it was, "2026-12-24"; "" for any other run
    bool easyMode = false;
    float gameSpeed = 1.0f;

    bool operator==(const RecordedRun&) const = default;
};

}  // namespace mh
