#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mh {

// A run's seed as the player sees and types it: nine digits in threes, "123-456-789". Digits only,
// so a phone's on-screen entry needs ten keys and no code is misread (no O against 0).
inline constexpr std::uint64_t kSeedCodeCount = 1'000'000'000;

std::string seedCode(std::uint64_t seed);
// Seed 0 stands for a seed not known (a run restored from before the records): no run is dealt
// from it, and no code names it.
inline constexpr std::uint64_t kUnknownSeed = 0;

// Nine digits, with or without dashes and spaces between them; nullopt for anything else and for
// 000-000-000.
std::optional<std::uint64_t> parseSeedCode(std::string_view text);

struct CalendarDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
};
std::string isoDate(const CalendarDate& date);  // "2026-12-24"
CalendarDate today();                           // the device's local calendar date

// The daily dungeon's seed: a fixed mix (splitmix64) of the date's number yyyymmdd, so every
// device finds the same dungeon on the same day without asking anyone.
std::uint64_t dailySeed(const CalendarDate& date);

}  // namespace mh
