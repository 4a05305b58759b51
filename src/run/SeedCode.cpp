/*
 * Turns a run's seed into the nine-digit code a player types and back, and makes the day's seed
 * from a calendar date. What parseSeedCode accepts, seedCode prints again with the same digits,
 * and dailySeed keeps to the same range, so each daily seed has a code too.
 */
#include "run/SeedCode.h"

#include <cstdio>
#include <ctime>

namespace mh {

std::string seedCode(std::uint64_t seed)
{
    char buf[16];
    const auto n = static_cast<unsigned long>(seed % kSeedCodeCount);
    // Each group is padded to three digits: 1234567 gives 001, 234 and 567, so "001-234-567".
    std::snprintf(buf, sizeof buf, "%03lu-%03lu-%03lu", n / 1'000'000, n / 1'000 % 1'000, n % 1'000);
    return buf;
}

std::optional<std::uint64_t> parseSeedCode(std::string_view text)
{
    std::uint64_t value = 0;
    int digits = 0;
    for (char c : text) {
        if (c == '-' || c == ' ') continue;
        // A tenth digit is refused before it is added, so the value stays below 1,000,000,000.
        if (c < '0' || c > '9' || ++digits > 9) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (digits != 9 || value == kUnknownSeed) return std::nullopt;
    return value;
}

std::string isoDate(const CalendarDate& date)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buf;
}

CalendarDate today()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::uint64_t dailySeed(const CalendarDate& date)
{
    // Widened first: a clock set far ahead must not overflow the sum.
    std::uint64_t z = static_cast<std::uint64_t>(date.year) * 10000 + static_cast<std::uint64_t>(date.month) * 100 +
                      static_cast<std::uint64_t>(date.day);
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // A remainder of 0 becomes 1 and the largest, 999,999,998, becomes 999,999,999.
    return 1 + z % (kSeedCodeCount - 1);  // never the unknown seed
}

}  // namespace mh
