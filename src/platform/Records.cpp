/*
 * Keeps the records in memory with a dirty flag that changes set and a successful flush clears.
 * Loading replaces the data like any other change, then flushes a restored copy or marks the data
 * clean.
 */
#include "platform/Records.h"

namespace mh {

void Records::add(RecordedRun run)
{
    data_.runs.push_back(std::move(run));
    dirty_ = true;
}

void Records::setInPlay(std::optional<RecordedRun> run)
{
    if (data_.inPlay == run) return;
    data_.inPlay = std::move(run);
    dirty_ = true;
}

void Records::replaceAll(RecordsData data)
{
    data_ = std::move(data);
    dirty_ = true;
}

void Records::adoptLoaded(StoreLoaded loaded, RecordsData read)
{
    const bool wasRead = loaded == StoreLoaded::Current || loaded == StoreLoaded::LastGood;
    replaceAll(wasRead ? std::move(read) : RecordsData{});
    if (loaded == StoreLoaded::LastGood) flush();
    else markClean();
}

std::optional<Records::SeedChoice> Records::takeNextSeed()
{
    auto choice = std::move(nextSeed_);
    // A moved-from optional still holds a value, so the reset is what makes the choice single-use.
    nextSeed_.reset();
    return choice;
}

bool Records::flush()
{
    // A failed write leaves the flag set, so a later flush can try again.
    if (!write()) return false;
    markClean();
    return true;
}

bool Records::flushSoon()
{
    if (!writeSoon()) return false;
    markClean();
    return true;
}

}  // namespace mh
