/*
 * Keeps the totals, the finished runs still waiting to be stored and the run in play, and settles
 * the order in which they are made durable. add() counts a run at once and queues it; commit()
 * appends the queue first, then writes the run in play, then the summary, each through a virtual
 * function of the store. newest() joins the queue to the durable runs, so a run can be listed
 * before it is written.
 */
#include "platform/Records.h"

#include "platform/RecordsText.h"

#include <algorithm>

namespace mh {

void Records::add(RecordedRun run)
{
    run = withinBounds(std::move(run));
    totals_.add(run);
    pending_.push_back(std::move(run));
}

void Records::setInPlay(std::optional<RecordedRun> run)
{
    if (run) run = withinBounds(std::move(*run));
    // An equal run leaves the flag alone, so setting the same state again causes no write.
    if (inPlay_ == run) return;
    inPlay_ = std::move(run);
    inPlayDirty_ = true;
}

std::vector<RecordedRun> Records::newest(std::uint64_t skip, std::size_t count)
{
    std::vector<RecordedRun> out;
    // The runs not yet durable are the newest of all.
    for (std::size_t i = pending_.size(); i-- > 0 && out.size() < count;) {
        if (skip > 0) --skip;
        else out.push_back(pending_[i]);
    }
    if (out.size() < count) {
        // Only what the queue left of `skip` is passed on: with two runs pending and a skip of 3,
        // the store is asked to skip 1.
        auto older = readNewest(skip, count - out.size());
        std::move(older.begin(), older.end(), std::back_inserter(out));
    }
    return out;
}

void Records::adopt(RecordsTotals totals, std::uint64_t entries, std::optional<RecordedRun> inPlay,
                    std::uint64_t follows)
{
    totals_ = std::move(totals);
    durableEntries_ = entries;
    pending_.clear();
    // An entry written after 4 runs, found beside 5, describes the run that became the fifth, so
    // it is dropped.
    inPlay_ = follows == entries ? std::move(inPlay) : std::nullopt;
    inPlayDirty_ = false;
    totalsDirty_ = false;
}

std::optional<Records::SeedChoice> Records::takeNextSeed()
{
    auto choice = std::move(nextSeed_);
    nextSeed_.reset();
    return choice;
}

bool Records::commit(bool soon)
{
    if (!pending_.empty()) {
        refused_ = !appendRuns(durableEntries_, pending_);
        // The queue stays as it was for the next flush, and neither the run in play nor the
        // summary is written ahead of it.
        if (refused_) return false;
        durableEntries_ += pending_.size();
        pending_.clear();
        totalsDirty_ = true;
        // The run in play that began with this end is written now too, so a kill from here on finds it.
        inPlayDirty_ = true;
        // Written with `soon` false even at the end of a frame. On failure both dirty flags stay
        // set, so the next flush tries again.
        if (!writeInPlay(inPlay_, durableEntries_, false)) return false;
        inPlayDirty_ = false;
    }
    bool ok = true;
    if (inPlayDirty_) {
        inPlayDirty_ = !writeInPlay(inPlay_, durableEntries_, soon);
        ok = !inPlayDirty_;
    }
    if (totalsDirty_) {
        totalsDirty_ = !writeTotals(totals_, durableEntries_, soon);
        ok = ok && !totalsDirty_;
    }
    return ok;
}

bool MemoryRecords::appendRuns(std::uint64_t durable, const std::vector<RecordedRun>& runs)
{
    ++flushCount;
    // A count that differs from what is stored is refused, as it would put the runs in the wrong
    // place.
    if (refuseWrites || durable != stored.size()) return false;
    stored.insert(stored.end(), runs.begin(), runs.end());
    return true;
}

bool MemoryRecords::writeTotals(const RecordsTotals&, std::uint64_t, bool)
{
    ++flushCount;
    return !refuseWrites;
}

bool MemoryRecords::writeInPlay(const std::optional<RecordedRun>& run, std::uint64_t follows, bool)
{
    ++flushCount;
    if (refuseWrites) return false;
    storedInPlay = run;
    storedInPlayFollows = follows;
    return true;
}

std::unique_ptr<MemoryRecords> MemoryRecords::reopened() const
{
    auto again = std::make_unique<MemoryRecords>();
    again->stored = stored;
    again->storedInPlay = storedInPlay;
    again->storedInPlayFollows = storedInPlayFollows;
    RecordsTotals totals;
    for (const RecordedRun& run : stored) totals.add(run);
    again->adopt(std::move(totals), stored.size(), storedInPlay, storedInPlayFollows);
    return again;
}

std::vector<RecordedRun> MemoryRecords::readNewest(std::uint64_t skip, std::size_t count)
{
    std::vector<RecordedRun> out;
    for (std::uint64_t i = skip; i < stored.size() && out.size() < count; ++i)
        out.push_back(stored[stored.size() - 1 - i]);
    return out;
}

}  // namespace mh
