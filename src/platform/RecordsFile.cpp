/*
 * Keeps finished runs in an append-only journal, with a summary and the run in play in small files
 * beside it. load() first settles older file names and the older one-file format, then checks the
 * journal's header, takes the totals from the summary and reads only the entries after the point
 * the summary covers. journalEnd_ ties these together: it is where the next append goes, how far
 * the summary reaches and where paging back through old runs starts. A journal that cannot be read
 * blocks appending, so runs stay queued in memory.
 */
#include "platform/RecordsFile.h"

#include "platform/ErrorLine.h"


namespace mh {

namespace {
// The first format kept every run in one file, read whole: at most this much of it is read to convert.
constexpr std::size_t kMostFirstFormatBytes = 256u << 20;

// The names the journal and its companions had before they were named after the store's whole
// name: after the first format's file without its extension ("preferences.records.journal").
std::filesystem::path earlierCompanion(const std::filesystem::path& firstFormat, const char* suffix)
{
    // Only the last extension goes: "preferences.records.json" with ".journal" gives
    // "preferences.records.journal".
    auto name = firstFormat.stem();
    name += suffix;
    return firstFormat.parent_path() / name;
}

std::filesystem::path withSuffix(std::filesystem::path file, const char* suffix)
{
    file += suffix;
    return file;
}

void renameOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // A failed rename is passed over in silence, and the caller goes on with the files as they
    // are.
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
}

bool present(const std::filesystem::path& file)
{
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone still counts as present.
    return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}
}  // namespace

// Without a first-format path, `file_` equals `name_`, which takeOverEarlierNames() takes as
// having no earlier names to look for.
FileRecords::FileRecords(std::filesystem::path name, std::filesystem::path firstFormat)
    : name_(std::move(name)),
      file_(firstFormat.empty() ? name_ : std::move(firstFormat)),
      journal_(withSuffix(name_, ".journal")),
      summary_(withSuffix(name_, ".summary.json"), "records summary"),
      inPlay_(withSuffix(name_, ".in-play.json"), "run in play")
{}

std::filesystem::path FileRecords::besidePreferences(const std::filesystem::path& preferencesFile)
{
    return withSuffix(preferencesFile, ".records");
}

std::filesystem::path FileRecords::firstFormatBeside(const std::filesystem::path& preferencesFile)
{
    // The extension is replaced here but kept by besidePreferences(): "preferences.json" gives
    // "preferences.records.json" here and "preferences.json.records" there.
    auto name = preferencesFile.stem();
    name += ".records.json";
    return preferencesFile.parent_path() / name;
}

void FileRecords::takeOverEarlierNames()
{
    // Nothing is renamed once a journal has the present name, so earlier files cannot replace it.
    if (journal_.exists() || file_ == name_ || !present(earlierCompanion(file_, ".journal"))) return;
    for (const char* suffix : {".journal", ".summary.json", ".summary.json.last-good", ".in-play.json",
                               ".in-play.json.last-good"})
        if (present(earlierCompanion(file_, suffix)))
            renameOver(earlierCompanion(file_, suffix), withSuffix(name_, suffix));
}

void FileRecords::holdLock(StoreLock lock)
{
    // The summary's file holds the lock given for the store; the file of the run in play only
    // clears its leftover temporaries.
    summary_.holdLock(std::move(lock));
    inPlay_.clearStrayTemporaries();
}

void FileRecords::say(const std::string& line) { sayLine(line); }

StoreLoaded FileRecords::load(StoreAccess access)
{
    const bool readOnly = access == StoreAccess::ReadOnly;
    // Has to come before the journal is looked for: under its earlier name it would seem missing,
    // and a first-format file would be converted again.
    if (!readOnly) takeOverEarlierNames();
    const bool firstFormat = present(file_) || present(withSuffix(file_, ".last-good"));
    if (!journal_.exists() && firstFormat) {
        // Read only, the conversion has already adopted the runs and written no journal, so there
        // is nothing further to read. Otherwise the new journal is read below like any other.
        if (!convertFirstFormat(access) || readOnly) return StoreLoaded::Current;
    } else if (present(file_) && !readOnly) {
        renameOver(file_, withSuffix(file_, ".converted"));  // converted, then killed
    }
    const bool journalRead = openJournal(access);

    TotalsAt at;
    readSummary(at, access);
    // A summary is used only if its end lies within the journal. One covering 900 bytes of a
    // 700-byte journal is dropped, and the totals are counted again from just after the header.
    const bool fits = journalRead && at.journalBytes >= kJournalHeader.size() && at.journalBytes <= journalEnd_;
    if (!fits) at = TotalsAt{{}, 0, journalRead ? kJournalHeader.size() : 0};
    const std::uint64_t summarised = at.entries;
    // Adds what the summary has not seen: if it covers 10 entries and the journal holds 12, two
    // are read, and the changed count marks the summary for writing below.
    if (journalRead && !catchUp(at, at.journalBytes)) {
        journalUnusable_ = true;
        at = TotalsAt{};
    }

    std::optional<RecordedRun> inPlay;
    std::uint64_t follows = 0;
    auto readInPlay = [&inPlay, &follows](const std::string& text, std::string& error) {
        return parseInPlay(text, inPlay, follows, error);
    };
    inPlay_.load(readInPlay, "no run in play", access);
    // Replaces the file size set by openJournal() with the point where reading stopped; the next
    // append goes there.
    journalEnd_ = at.journalBytes;
    const bool any = journalRead || journal_.exists();
    adopt(std::move(at.totals), at.entries, std::move(inPlay), follows);
    if (!fits || at.entries != summarised) markTotalsDirty();
    return any ? StoreLoaded::Current : StoreLoaded::Fresh;
}

bool FileRecords::openJournal(StoreAccess access)
{
    // Zero stands for no journal to continue, and makes appendRuns() begin its text with the
    // header.
    journalEnd_ = 0;
    journalUnusable_ = false;
    if (!journal_.exists()) return false;
    // Only the header is read here; the entries are read from the summary's end on (catchUp).
    std::string head;
    std::uint64_t size = 0;
    std::string error;
    if (!journal_.readStart(kJournalHeader.size(), head, size, error)) {
        // Not ours to replace: nothing is appended to it until it can be read.
        say("records journal " + journal_.file().string() + " cannot be read (" + error +
            "); finished runs are kept in memory until it can");
        journalUnusable_ = true;
        return false;
    }
    if (head == kJournalHeader) {
        journalEnd_ = size;
        return true;
    }
    // A kill while the journal was first made leaves a start of the header, and nothing was in it.
    if (size == head.size() && kJournalHeader.compare(0, head.size(), head) == 0) return false;
    if (access == StoreAccess::ReadOnly) {
        say("records journal " + journal_.file().string() + " is damaged (not a records journal); left as it is");
        return false;
    }
    say("records journal " + journal_.file().string() + " is damaged (not a records journal); " +
        StoreFile::keepAside(journal_.file(), keptDamaged_) + "; starting with no records");
    return false;
}

void FileRecords::readSummary(TotalsAt& at, StoreAccess access)
{
    auto read = [&at](const std::string& text, std::string& error) { return parseTotals(text, at, error); };
    // The zeroed position fails the fit test in load(), which then counts from the first entry.
    if (summary_.load(read, "the totals counted again from the journal", access) == StoreLoaded::Nothing)
        at = TotalsAt{};
}

bool FileRecords::catchUp(TotalsAt& at, std::uint64_t from)
{
    std::uint64_t damaged = 0;
    std::uint64_t firstDamaged = 0;
    std::string firstReason;
    std::uint64_t end = from;
    std::string error;
    auto entry = [&](std::string_view line, std::uint64_t offset) {
        // Damaged entries are counted too, because finishedRuns() and the run in play's `follows`
        // number entries, not readable runs. Leaving one out would make the two disagree.
        ++at.entries;
        RecordedRun run;
        std::string why;
        if (line.size() <= kMostEntryBytes && parseJournalEntry(line, run, why)) {
            at.totals.add(run);
            return;
        }
        if (damaged++ == 0) {
            firstDamaged = offset;
            firstReason = line.size() > kMostEntryBytes ? "longer than any entry" : why;
        }
    };
    if (!journal_.readFrom(from, entry, end, error)) {
        say("records journal " + journal_.file().string() + " cannot be read (" + error +
            "); finished runs are kept in memory until it can");
        return false;
    }
    at.journalBytes = end;
    if (damaged > 0)
        say("records journal " + journal_.file().string() + " has " + std::to_string(damaged) + " damaged entr" +
            (damaged == 1 ? "y" : "ies") + " (the first at byte " + std::to_string(firstDamaged) + ": " + firstReason +
            "); they are kept in it as they are and passed over");
    return true;
}

bool FileRecords::convertFirstFormat(StoreAccess access)
{
    StoreFile first(file_, "records file", kMostFirstFormatBytes);
    RecordsData data;
    auto read = [&data](const std::string& text, std::string& error) { return parseRecords(text, data, error); };
    const StoreLoaded loaded = first.load(read, "no records", access);
    keptDamaged_ = first.keptDamagedFile();
    if (loaded != StoreLoaded::Current && loaded != StoreLoaded::LastGood) return false;
    if (access == StoreAccess::ReadOnly) {
        RecordsTotals totals;
        // The bounded run is assigned back into the list, so the runs shown later match the
        // totals.
        for (RecordedRun& run : data.runs) totals.add(run = withinBounds(std::move(run)));
        const std::uint64_t entries = data.runs.size();
        unconverted_ = std::move(data.runs);
        // The same count is given as entries and as `follows`, so adopt() keeps the run in play.
        adopt(std::move(totals), entries, std::move(data.inPlay), entries);
        return true;
    }
    std::string text = kJournalHeader;
    for (const RecordedRun& run : data.runs) text += journalEntry(withinBounds(run));
    std::string error;
    // The journal is built whole and put in place before the old file is renamed. After a kill in
    // between, the next load() finds the journal, skips conversion and only renames the old file.
    if (!journal_.replace(text, error)) {
        // No journal may begin beside runs not yet converted: it would be taken for the whole history.
        journalUnusable_ = true;
        say("cannot convert " + file_.string() + " to " + journal_.file().string() + " (" + error +
            "); its runs stay in it and are read again at the next start");
        return false;
    }
    if (data.inPlay) inPlay_.write(serializeInPlay(withinBounds(*data.inPlay), data.runs.size()));
    // Renames the copy that was read: the file itself, or the last good copy if that one supplied
    // the runs.
    renameOver(loaded == StoreLoaded::Current ? file_ : withSuffix(file_, ".last-good"),
               withSuffix(file_, ".converted"));
    return true;
}

bool FileRecords::appendRuns(std::uint64_t, const std::vector<RecordedRun>& runs)
{
    std::string text = journalEnd_ == 0 ? kJournalHeader : std::string();
    for (const RecordedRun& run : runs) text += journalEntry(run);
    std::string error = journalUnusable_ ? "it cannot be read" : "";
    if (journalUnusable_ || !journal_.append(journalEnd_, text, error)) {
        // Reported once per spell of failures; a successful append below allows the next report.
        if (!writeFailureReported_)
            say("cannot write " + journal_.file().string() + ": " + error + "; the run is kept and tried again");
        writeFailureReported_ = true;
        return false;
    }
    writeFailureReported_ = false;
    // Moved on before commit() writes the summary, which records this position as the end of what
    // it covers.
    journalEnd_ += text.size();
    // These were gathered for the journal's old end, so paging has to find them afresh.
    pageStarts_.clear();
    return true;
}

bool FileRecords::writeTotals(const RecordsTotals& totals, std::uint64_t entries, bool soon)
{
    std::string text = serializeTotals(TotalsAt{totals, entries, journalEnd_});
    if (!soon) return summary_.write(text);
    summary_.writeSoon(std::move(text));
    return true;
}

bool FileRecords::writeInPlay(const std::optional<RecordedRun>& run, std::uint64_t follows, bool soon)
{
    std::string text = serializeInPlay(run, follows);
    if (!soon) return inPlay_.write(text);
    inPlay_.writeSoon(std::move(text));
    return true;
}

std::vector<RecordedRun> FileRecords::readNewest(std::uint64_t skip, std::size_t count)
{
    std::vector<RecordedRun> runs;
    // Filled only by a read-only conversion, oldest first, hence the index counted back from the
    // end.
    for (std::uint64_t i = skip; i < unconverted_.size() && runs.size() < count; ++i)
        runs.push_back(unconverted_[unconverted_.size() - 1 - i]);
    if (journalEnd_ <= kJournalHeader.size()) return runs;
    for (const std::string& line : journal_.newestLines(kJournalHeader.size(), journalEnd_, skip, count, pageStarts_)) {
        RecordedRun run;
        std::string error;
        // A damaged entry has already used up a place in `count`, so a page can hold fewer runs
        // than asked for while older ones remain.
        if (parseJournalEntry(line, run, error)) runs.push_back(std::move(run));
    }
    return runs;
}

}  // namespace mh
