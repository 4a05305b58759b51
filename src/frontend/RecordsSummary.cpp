/*
 * Words recorded numbers as short strings: a ranked list of counts and a clock-style duration.
 */
#include "frontend/RecordsSummary.h"

#include "platform/Printable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace mh {

std::string topCounts(const std::map<std::string, std::uint64_t>& counts, std::size_t most)
{
    std::vector<std::pair<std::string, std::uint64_t>> sorted(counts.begin(), counts.end());
    // The map yields its pairs in name order, and the stable sort leaves equal counts in that
    // order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (std::size_t i = 0; i < sorted.size() && i < most; ++i)
        out += (i ? ", " : "") + printable(sorted[i].first, 24) + " " + std::to_string(sorted[i].second);
    return out.empty() ? "none yet" : out;
}

std::string clockTime(double seconds)
{
    // The records hold at most 1e9 seconds; anything else shows as no time rather than overflow.
    const auto whole = std::isfinite(seconds) ? static_cast<long long>(std::clamp(seconds, 0.0, 1e15)) : 0LL;
    char buf[32];
    // 3912 seconds give 3912 / 3600 = 1, 3912 / 60 % 60 = 5 and 3912 % 60 = 12, so "1:05:12".
    if (whole >= 3600) std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    else std::snprintf(buf, sizeof buf, "%lld:%02lld", whole / 60, whole % 60);
    return buf;
}

}  // namespace mh
