#pragma once

#include "sim/RunRecord.h"
#include "sim/Simulator.h"

#include <nlohmann/json_fwd.hpp>

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace mh::sim {

// Smallest, middle, 90th-percentile and largest of a set of whole numbers (nearest rank).
struct Spread {
    int min = 0;
    int median = 0;
    int p90 = 0;
    int max = 0;
    double mean = 0;
};
Spread spreadOf(std::vector<int> values);

// The figures of a set of runs.
struct SimSummary {
    int runs = 0;
    int deaths = 0;
    int stalemates = 0;
    Spread floors;
    double reachedFloor8 = 0;  // shares, 0..1
    double reachedBoss = 0;
    double beatBoss = 0;
    std::map<std::string, int> deathsBy;
    Spread levelAtDeath;
    Spread coinsAtDeath;
    std::map<std::string, long> cardsPlayed;
    Spread turnsPerFloor;
    std::string violation;  // the first broken rule, if any
};

SimSummary summarize(const std::vector<RunRecord>& records);

void printSummary(std::ostream& out, const SimSummary& summary, const SimOptions& options);
nlohmann::json toJson(const std::vector<RunRecord>& records, const SimSummary& summary, const SimOptions& options);
// Bars of runs by floors reached, one bar a floor.
std::string floorHistogramSvg(const std::vector<RunRecord>& records, const SimOptions& options);

}  // namespace mh::sim
