#pragma once

#include "platform/StoreCopies.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mh {

// One run as the records keep it, from its first floor to its death or its abandoning.
struct RecordedRun {
    std::string endedAt;   // local time, "2026-12-24T18:05:42"
    std::string ending;    // "death" or "abandon"
    int floor = 0;         // the highest floor dealt, counted from 0
    std::string killedBy;  // the enemy's name, "fire" or "poison"; "" for an abandoned run
    int level = 1;
    int coins = 0;
    std::map<std::string, int> cardsPlayed;    // by card name, "Crossbow" shots included
    std::map<std::string, int> enemiesKilled;  // by enemy name
    int turns = 0;                             // player turns taken
    double playSeconds = 0;                    // real time the run was played
    double secondsToFloor10 = 0;               // play time when floor 10 was dealt; 0 if never
    std::uint64_t seed = 0;
    std::string daily;  // the date of the daily dungeon it was, "2026-12-24"; "" for any other run
    bool easyMode = false;
    float gameSpeed = 1.0f;

    bool operator==(const RecordedRun&) const = default;
};

struct RecordsData {
    std::vector<RecordedRun> runs;      // oldest first
    std::optional<RecordedRun> inPlay;  // the run in play as of the last change, so a restart goes on counting

    bool operator==(const RecordsData&) const = default;
};

// The store of finished runs, beside the preferences. Each target brings its own: a file on the
// desktop, the page's storage on the web, memory in tests. Like the preferences, a change is made
// durable by the end-of-frame flush.
class Records {
public:
    virtual ~Records() = default;

    const RecordsData& data() const { return data_; }
    void add(RecordedRun run);
    void setInPlay(std::optional<RecordedRun> run);
    void replaceAll(RecordsData data);

    // The seed the next new run starts from, chosen on the title (a typed code, the daily dungeon);
    // taken once. Not kept on disk: a choice is for this launch only.
    struct SeedChoice {
        std::uint64_t seed = 0;
        std::string daily;
        // The saved run gives way (the player abandoned it, or it was dealt and never played): the
        // game starts this run in its place instead of going on with the saved one.
        bool replacesSavedRun = false;
    };
    void chooseNextSeed(SeedChoice choice) { nextSeed_ = std::move(choice); }
    const std::optional<SeedChoice>& nextSeed() const { return nextSeed_; }
    std::optional<SeedChoice> takeNextSeed();

    bool dirty() const { return dirty_; }
    bool flush();
    bool flushSoon();

protected:
    virtual bool write() = 0;
    virtual bool writeSoon() { return write(); }
    void markClean() { dirty_ = false; }
    // Takes what a store's load read: the records read, or none when nothing could be. A restored
    // last good copy is written back under the store's own name at once.
    void adoptLoaded(StoreLoaded loaded, RecordsData read);

private:
    RecordsData data_;
    std::optional<SeedChoice> nextSeed_;
    bool dirty_ = false;
};

class MemoryRecords final : public Records {
public:
    int flushCount = 0;

protected:
    bool write() override
    {
        ++flushCount;
        return true;
    }
};

}  // namespace mh
