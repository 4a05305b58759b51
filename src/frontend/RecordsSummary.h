#pragma once

#include "platform/Records.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mh {

// What the Records screen tells of all the recorded runs.
struct RecordsSummary {
    int runs = 0;
    int deaths = 0;
    int abandoned = 0;
    int deepestFloor = 0;
    int mostKills = 0;                       // in one run
    std::optional<double> fastestToFloor10;  // play seconds, over the runs that got there
    std::map<std::string, int> deathsByCause;
    std::map<std::string, int> killsByKind;
    std::map<std::string, int> dailyBest;  // the deepest floor of each day's daily dungeon, by date
};

RecordsSummary summarize(const RecordsData& data);

// "Slime 12, Poison 8, Troll 3": the `most` largest counts, largest first (by name on a tie).
std::string topCounts(const std::map<std::string, int>& counts, std::size_t most);
// 312.7 seconds as "5:12"; an hour or more as "1:05:12".
std::string clockTime(double seconds);

}  // namespace mh
