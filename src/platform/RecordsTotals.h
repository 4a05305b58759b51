#pragma once

#include "platform/RecordedRun.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mh {

// The floor one of the last runs reached, for the Records screen's chart.
struct ChartBar {
    int floor = 0;
    bool abandoned = false;
    bool operator==(const ChartBar&) const = default;
};

// What the records tell of all the finished runs, kept up to date run by run so that nobody has to
// read the whole history for it. Counts are 64-bit and stop at their largest rather than wrap.
struct RecordsTotals {
    static constexpr std::size_t kChartRuns = 50;   // the chart's last runs kept
    static constexpr std::size_t kDailyDays = 31;   // the latest daily dungeons' bests kept
    static constexpr std::size_t kMostKinds = 256;  // causes and kinds counted; later new names are not

    std::uint64_t runs = 0;
    std::uint64_t deaths = 0;
    std::uint64_t abandoned = 0;
    int deepestFloor = 0;
    std::uint64_t mostKills = 0;             // in one run
    std::optional<double> fastestToFloor10;  // play seconds, over the runs that got there
    std::map<std::string, std::uint64_t> deathsByCause;
    std::map<std::string, std::uint64_t> killsByKind;
    std::map<std::string, int> dailyBest;  // the deepest floor of each day's daily dungeon, by date
    std::vector<ChartBar> lastRuns;        // oldest first

    void add(const RecordedRun& run);
    bool operator==(const RecordsTotals&) const = default;
};

}  // namespace mh
