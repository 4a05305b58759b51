#pragma once

#include "platform/Records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mh {

// The text forms of the records (docs/records-format.md). Every field of a run is written out, so a
// damaged or hand-broken entry is caught whole instead of half-read. The desktop's files and the
// page's storage keep the same texts.

// The most any count of a run may be, and any of its times in seconds: the reader refuses more,
// and every run is brought within them before it is kept (withinBounds), so the game never writes
// what it would refuse to read.
inline constexpr int kMostRecordedCount = 2'000'000'000;
inline constexpr double kMostRecordedSeconds = 1e9;  // some 31 years of play
inline constexpr std::size_t kMostNameBytes = 256;   // an enemy's, a card's, a date
inline constexpr std::size_t kMostNamesCounted = 256;
// Any entry of the journal, a run with every name and count at its most, fits in this.
inline constexpr std::size_t kMostEntryBytes = 1u << 20;
RecordedRun withinBounds(RecordedRun run);

// The first records file: one JSON document with every run. Read to convert it; `records export`
// still writes it.
std::string serializeRecords(const RecordsData& data);
// Fills `out` only on success; otherwise says why in `error`.
bool parseRecords(std::string_view text, RecordsData& out, std::string& error);

// The journal: a first line naming the format, then one line per finished run, oldest first.
extern const std::string kJournalHeader;           // ends in "\n"
std::string journalEntry(const RecordedRun& run);  // one line, ending in "\n"
bool parseJournalEntry(std::string_view line, RecordedRun& out, std::string& error);

// The run in play, with the number of finished runs it follows.
std::string serializeInPlay(const std::optional<RecordedRun>& run, std::uint64_t follows);
bool parseInPlay(std::string_view text, std::optional<RecordedRun>& run, std::uint64_t& follows, std::string& error);

// The summary, with where in the journal it stands: `entries` entries, ending at byte `journalBytes`.
struct TotalsAt {
    RecordsTotals totals;
    std::uint64_t entries = 0;
    std::uint64_t journalBytes = 0;
};
std::string serializeTotals(const TotalsAt& totals);
bool parseTotals(std::string_view text, TotalsAt& out, std::string& error);

}  // namespace mh
