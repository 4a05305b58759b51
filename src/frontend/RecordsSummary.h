#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace mh {

// How the Records screen words what the records tell (platform/RecordsTotals.h).

// "Slime 12, Poison 8, Troll 3": the `most` largest counts, largest first (by name on a tie).
std::string topCounts(const std::map<std::string, std::uint64_t>& counts, std::size_t most);
// 312.7 seconds as "5:12"; an hour or more as "1:05:12".
std::string clockTime(double seconds);

}  // namespace mh
