/*
 * Folds finished runs into the totals one at a time: add() has to be called once per run, oldest
 * first, because nothing here spots a repeat and lastRuns keeps the order of the calls.
 */
#include "platform/RecordsTotals.h"

#include <algorithm>
#include <limits>

namespace mh {

namespace {
// Compares b with the room left above a, as a + b would already have wrapped: at 5 below the
// largest, adding 7 gives the largest.
std::uint64_t plus(std::uint64_t a, std::uint64_t b)
{
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

void count(std::map<std::string, std::uint64_t>& counts, const std::string& name, std::uint64_t n)
{
    auto it = counts.find(name);
    if (it != counts.end()) it->second = plus(it->second, n);
    else if (counts.size() < RecordsTotals::kMostKinds) counts.emplace(name, n);
}
}  // namespace

void RecordsTotals::add(const RecordedRun& run)
{
    runs = plus(runs, 1);
    if (run.ending == "abandon") {
        abandoned = plus(abandoned, 1);
    } else {
        deaths = plus(deaths, 1);
        count(deathsByCause, run.killedBy.empty() ? "unknown" : run.killedBy, 1);
    }
    deepestFloor = std::max(deepestFloor, run.floor);
    // Summed over all kinds, so kills that find no room in killsByKind still count towards
    // mostKills.
    std::uint64_t kills = 0;
    for (const auto& [kind, n] : run.enemiesKilled) {
        const auto killed = static_cast<std::uint64_t>(std::max(n, 0));
        count(killsByKind, kind, killed);
        kills = plus(kills, killed);
    }
    mostKills = std::max(mostKills, kills);
    if (run.secondsToFloor10 > 0 && (!fastestToFloor10 || run.secondsToFloor10 < *fastestToFloor10))
        fastestToFloor10 = run.secondsToFloor10;
    if (!run.daily.empty()) {
        // With 31 later days already kept, an older one is inserted and erased again below.
        auto [it, fresh] = dailyBest.emplace(run.daily, run.floor);
        if (!fresh) it->second = std::max(it->second, run.floor);
        // Dates sort as text: the oldest days go first.
        while (dailyBest.size() > kDailyDays) dailyBest.erase(dailyBest.begin());
    }
    lastRuns.push_back({run.floor, run.ending == "abandon"});
    if (lastRuns.size() > kChartRuns) lastRuns.erase(lastRuns.begin());
}

}  // namespace mh
