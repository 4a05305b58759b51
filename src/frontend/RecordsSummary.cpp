/*
 * Boils the recorded runs down to totals in a single pass and turns counts and times into short
 * texts. Nothing is kept between calls, and an empty list of runs gives zeros, empty maps and no
 * fastest time.
 */
#include "frontend/RecordsSummary.h"

#include <algorithm>
#include <cstdio>

namespace mh {

RecordsSummary summarize(const RecordsData& data)
{
    RecordsSummary s;
    for (const RecordedRun& run : data.runs) {
        ++s.runs;
        if (run.ending == "abandon") {
            ++s.abandoned;
        } else {
            ++s.deaths;
            // An empty killer is counted under "unknown", so the counts by cause add up to deaths.
            ++s.deathsByCause[run.killedBy.empty() ? "unknown" : run.killedBy];
        }
        s.deepestFloor = std::max(s.deepestFloor, run.floor);
        int kills = 0;
        for (const auto& [kind, n] : run.enemiesKilled) {
            s.killsByKind[kind] += n;
            kills += n;
        }
        s.mostKills = std::max(s.mostKills, kills);
        // A time of 0 or less is left out; otherwise it would win as the fastest.
        if (run.secondsToFloor10 > 0 && (!s.fastestToFloor10 || run.secondsToFloor10 < *s.fastestToFloor10))
            s.fastestToFloor10 = run.secondsToFloor10;
        if (!run.daily.empty()) {
            // emplace leaves an existing entry alone and reports it as not fresh. Two runs of one
            // day's dungeon, to floors 7 and 4, therefore keep 7.
            auto [it, fresh] = s.dailyBest.emplace(run.daily, run.floor);
            if (!fresh) it->second = std::max(it->second, run.floor);
        }
    }
    return s;
}

std::string topCounts(const std::map<std::string, int>& counts, std::size_t most)
{
    std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
    // The map hands its entries over in name order, and only a stable sort keeps that order among
    // equal counts.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (std::size_t i = 0; i < sorted.size() && i < most; ++i)
        out += (i ? ", " : "") + sorted[i].first + " " + std::to_string(sorted[i].second);
    return out.empty() ? "none yet" : out;
}

std::string clockTime(double seconds)
{
    // The fraction is cut off, not rounded. 3912 seconds give 1 hour, 65 % 60 = 5 minutes and 12
    // seconds, so "1:05:12".
    const auto whole = static_cast<long>(seconds);
    char buf[32];
    if (whole >= 3600) std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else std::snprintf(buf, sizeof buf, "%ld:%02ld", whole / 60, whole % 60);
    return buf;
}

}  // namespace mh
