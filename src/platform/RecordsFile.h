#pragma once

#include "platform/JournalFile.h"
#include "platform/Records.h"
#include "platform/RecordsText.h"
#include "platform/StoreFile.h"

#include <filesystem>
#include <optional>

namespace mh {

// The records on disk, in three files named after the records' NAME (docs/records-format.md):
// NAME.journal, the finished runs, appended to and never rewritten; NAME.summary.json, the totals,
// rewritten whole with a last good copy as the preferences are; NAME.in-play.json, the run in play,
// the same. A start reads the summary and the run in play, not the history. A records file of the
// first format (`firstFormat`, NAME itself when none is given) is converted at the first start and
// kept as FILE.converted.
class FileRecords final : public Records {
public:
    explicit FileRecords(std::filesystem::path name, std::filesystem::path firstFormat = {});

    // Reads the records. Damage is one line on stderr, the damaged bytes kept, and the game starts
    // regardless with what could be read. Read only (StoreAccess::ReadOnly) it moves, converts and
    // writes nothing: records of the first format are read as they are.
    StoreLoaded load(StoreAccess access = StoreAccess::ReadWrite);
    void holdLock(StoreLock lock);

    // The name the records go by, and their lock's (NAME.lock).
    const std::filesystem::path& file() const { return name_; }
    const std::filesystem::path& journalFile() const { return journal_.file(); }
    std::filesystem::path summaryFile() const { return summary_.file(); }
    std::filesystem::path inPlayFile() const { return inPlay_.file(); }
    // Where a damaged file was moved to, if load() found one.
    const std::optional<std::filesystem::path>& keptDamagedFile() const { return keptDamaged_; }

    // Beside the preferences file, named after its whole name: preferences.json keeps its runs as
    // preferences.json.records.*, so p.json and p.dat each have records of their own.
    static std::filesystem::path besidePreferences(const std::filesystem::path& preferencesFile);
    // Where the first format kept them, named after the name without its extension (preferences.json:
    // preferences.records.json), read and converted where it is there.
    static std::filesystem::path firstFormatBeside(const std::filesystem::path& preferencesFile);

protected:
    bool appendRuns(std::uint64_t durable, const std::vector<RecordedRun>& runs) override;
    bool writeTotals(const RecordsTotals& totals, std::uint64_t entries, bool soon) override;
    bool writeInPlay(const std::optional<RecordedRun>& run, std::uint64_t follows, bool soon) override;
    std::vector<RecordedRun> readNewest(std::uint64_t skip, std::size_t count) override;

private:
    bool convertFirstFormat(StoreAccess access);
    void takeOverEarlierNames();
    bool openJournal(StoreAccess access);
    void readSummary(TotalsAt& at, StoreAccess access);
    bool catchUp(TotalsAt& at, std::uint64_t from);
    void say(const std::string& line);

    std::filesystem::path name_;
    std::filesystem::path file_;  // the first format's
    JournalFile journal_;
    StoreFile summary_;
    StoreFile inPlay_;
    std::uint64_t journalEnd_ = 0;           // the byte after the last whole entry
    std::vector<std::uint64_t> pageStarts_;  // entry starts found by paging, newest first
    std::vector<RecordedRun> unconverted_;   // records of the first format, read only
    std::optional<std::filesystem::path> keptDamaged_;
    bool journalUnusable_ = false;  // there, but not readable: never appended to
    bool writeFailureReported_ = false;
};

}  // namespace mh
