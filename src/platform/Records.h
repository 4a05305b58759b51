#pragma once

#include "platform/RecordedRun.h"
#include "platform/RecordsTotals.h"
#include "platform/StoreCopies.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mh {

// The whole records as the first records file kept them, and as `records export` writes them.
struct RecordsData {
    std::vector<RecordedRun> runs;      // oldest first
    std::optional<RecordedRun> inPlay;  // the run in play as of the last change

    bool operator==(const RecordsData&) const = default;
};

// The store of finished runs, beside the preferences. Each target brings its own: a journal file
// on the desktop, the page's storage on the web, memory in tests. A finished run is appended as an
// entry of its own and never rewritten; the totals, bests and the chart's last runs are kept in a
// small summary beside it, so a start reads the summary and the Records screen reads pages of runs
// on demand. The run in play is kept in a small entry of its own.
//
// A finished run is made durable before anything else is flushed after it: the saved run that
// follows a death names the number of finished runs before it (finishedRuns()), and a store that
// holds a finished run not yet durable keeps the saved run from being flushed (GameSession).
class Records {
public:
    virtual ~Records() = default;

    const RecordsTotals& totals() const { return totals_; }
    // Every finished run's entry, those not yet durable included: what the next run follows.
    std::uint64_t finishedRuns() const { return durableEntries_ + pending_.size(); }
    const std::optional<RecordedRun>& inPlay() const { return inPlay_; }
    // The finished runs newest first, from the `skip`th newest on, at most `count` of them.
    std::vector<RecordedRun> newest(std::uint64_t skip, std::size_t count);

    void add(RecordedRun run);
    void setInPlay(std::optional<RecordedRun> run);

    // The seed the next new run starts from, chosen on the title (a typed code, the daily dungeon);
    // taken once. Not kept on disk: a choice is for this launch only.
    struct SeedChoice {
        std::uint64_t seed = 0;
        std::string daily;
        // The saved run gives way (the player abandoned it, or it was dealt and never played): the
        // game starts this run in its place instead of going on with the saved one.
        bool replacesSavedRun = false;
        // The player gave up a run in progress for this one: it is recorded as abandoned when this
        // run really takes its place, not before.
        bool abandonsSavedRun = false;
    };
    void chooseNextSeed(SeedChoice choice) { nextSeed_ = std::move(choice); }
    const std::optional<SeedChoice>& nextSeed() const { return nextSeed_; }
    std::optional<SeedChoice> takeNextSeed();

    bool dirty() const { return !pending_.empty() || inPlayDirty_ || totalsDirty_; }
    // A finished run that could not be made durable yet (the disk full or read-only): it is tried
    // again at every flush, and nothing flushed after it may pass it.
    bool holdsFinishedRun() const { return !pending_.empty(); }
    // The last flush could not make a finished run durable: the game tells the player so.
    bool finishedRunRefused() const { return refused_ && !pending_.empty(); }
    // Everything made durable now; false when some of it could not be.
    bool flush() { return commit(false); }
    // The end-of-frame flush: a finished run is made durable now, the rest may go to a writer thread.
    bool flushSoon() { return commit(true); }

protected:
    // Appends the runs after the `durable` entries already there, durably, before returning.
    virtual bool appendRuns(std::uint64_t durable, const std::vector<RecordedRun>& runs) = 0;
    // The summary, covering `entries` entries; the run in play, following `entries` of them.
    virtual bool writeTotals(const RecordsTotals& totals, std::uint64_t entries, bool soon) = 0;
    virtual bool writeInPlay(const std::optional<RecordedRun>& run, std::uint64_t follows, bool soon) = 0;
    // The durable runs newest first, as newest() asks for them.
    virtual std::vector<RecordedRun> readNewest(std::uint64_t skip, std::size_t count) = 0;

    // Takes what a store's load found: the summary of `entries` durable entries, and the run in play
    // when its entry follows all of them (an entry that follows fewer belongs to a run already over).
    void adopt(RecordsTotals totals, std::uint64_t entries, std::optional<RecordedRun> inPlay, std::uint64_t follows);
    std::uint64_t durableRuns() const { return durableEntries_; }
    // After a load that had to rebuild or convert something, the summary is written again.
    void markTotalsDirty() { totalsDirty_ = true; }

private:
    bool commit(bool soon);

    RecordsTotals totals_;
    std::uint64_t durableEntries_ = 0;
    std::vector<RecordedRun> pending_;  // finished, not yet durable, oldest first
    std::optional<RecordedRun> inPlay_;
    bool inPlayDirty_ = false;
    bool totalsDirty_ = false;
    bool refused_ = false;
    std::optional<SeedChoice> nextSeed_;
};

// For tests and the simulator: every entry in memory. `refuseWrites` stands for a full disk.
class MemoryRecords final : public Records {
public:
    int flushCount = 0;
    bool refuseWrites = false;
    std::vector<RecordedRun> stored;  // the durable runs, oldest first
    std::optional<RecordedRun> storedInPlay;
    std::uint64_t storedInPlayFollows = 0;

    // A relaunch: a new store holding what this one made durable, and nothing else.
    std::unique_ptr<MemoryRecords> reopened() const;

protected:
    bool appendRuns(std::uint64_t durable, const std::vector<RecordedRun>& runs) override;
    bool writeTotals(const RecordsTotals& totals, std::uint64_t entries, bool soon) override;
    bool writeInPlay(const std::optional<RecordedRun>& run, std::uint64_t follows, bool soon) override;
    std::vector<RecordedRun> readNewest(std::uint64_t skip, std::size_t count) override;
};

}  // namespace mh
