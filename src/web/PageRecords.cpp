#include "web/PageRecords.h"

#include <cstdio>
#include <iostream>

namespace mh {

PageRecords::PageRecords(PageBridge& page)
    : page_(page),
      summary_(page, kSummaryItem, std::string(kSummaryItem) + ".last-good", "records summary"),
      inPlay_(page, kInPlayItem, std::string(kInPlayItem) + ".last-good", "run in play")
{}

std::string PageRecords::runsItem(std::uint64_t index)
{
    char name[64];
    std::snprintf(name, sizeof name, "murkhollow/records/runs-%06llu", static_cast<unsigned long long>(index));
    return name;
}

std::vector<std::string> PageRecords::entriesOf(std::uint64_t index) const
{
    std::vector<std::string> lines;
    const auto text = page_.storageRead(runsItem(index));
    // A missing item and one with another header both give no entries, which ends the count in
    // catchUp().
    if (!text || text->compare(0, kJournalHeader.size(), kJournalHeader) != 0) return lines;
    // Only text closed by a newline is an entry; a last line cut short is left out.
    for (std::size_t at = kJournalHeader.size(), nl; (nl = text->find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(text->substr(at, nl - at));
    return lines;
}

void PageRecords::load()
{
    // Conversion goes first so that catchUp() finds the items it writes. Once item 0 exists, the
    // old store is left alone even if it is still there.
    if (page_.storageRead(kFirstFormatItem) && !page_.storageRead(runsItem(0))) convertFirstFormat();

    TotalsAt at;
    auto readTotals = [&at](const std::string& text, std::string& error) { return parseTotals(text, at, error); };
    // With no usable copy the count starts from zero, whatever a failed parse left in `at`, and
    // catchUp() goes through the whole journal.
    if (summary_.load(readTotals, "the totals counted again from the runs") == StoreLoaded::Nothing) at = TotalsAt{};
    const std::uint64_t summarised = at.entries;
    catchUp(at);

    std::optional<RecordedRun> inPlay;
    std::uint64_t follows = 0;
    auto readInPlay = [&inPlay, &follows](const std::string& text, std::string& error) {
        return parseInPlay(text, inPlay, follows, error);
    };
    inPlay_.load(readInPlay, "no run in play");
    const std::uint64_t entries = at.entries;
    adopt(std::move(at.totals), entries, std::move(inPlay), follows);
    // The totals need writing again when the journal was ahead of them, or when the summary's own
    // item is absent.
    if (entries != summarised || !page_.storageRead(kSummaryItem)) markTotalsDirty();
}

void PageRecords::catchUp(TotalsAt& at)
{
    // The summary names how many entries it covers; anything past them is added (or, with no
    // summary, everything is).
    std::uint64_t damaged = 0;
    for (std::uint64_t index = at.entries / kRunsPerItem;; ++index) {
        const auto lines = entriesOf(index);
        for (std::size_t i = at.entries - index * kRunsPerItem; i < lines.size(); ++i) {
            // Damaged lines count too: entries is a position in the journal, not a number of
            // readable runs.
            ++at.entries;
            RecordedRun run;
            std::string error;
            if (parseJournalEntry(lines[i], run, error)) at.totals.add(run);
            else ++damaged;
        }
        if (lines.size() < kRunsPerItem) break;
    }
    if (damaged > 0)
        std::cerr << "murkhollow: the records in the page's storage have " << damaged
                  << " damaged runs; they are kept as they are and passed over\n";
}

void PageRecords::convertFirstFormat()
{
    PageStoreItem first(page_, kFirstFormatItem, std::string(kFirstFormatItem) + ".last-good", "records");
    RecordsData data;
    auto read = [&data](const std::string& text, std::string& error) { return parseRecords(text, data, error); };
    const StoreLoaded loaded = first.load(read, "no records");
    if (loaded != StoreLoaded::Current && loaded != StoreLoaded::LastGood) return;
    for (std::uint64_t index = 0; index * kRunsPerItem < data.runs.size(); ++index) {
        std::string text = kJournalHeader;
        for (std::uint64_t i = index * kRunsPerItem; i < data.runs.size() && i < (index + 1) * kRunsPerItem; ++i)
            text += journalEntry(withinBounds(data.runs[i]));
        if (!page_.storageWrite(runsItem(index), text)) {
            // Nothing is lost: the first format's item stays, and the next start converts again.
            std::cerr << "murkhollow: cannot convert the records in the page's storage (it is full); they stay as they "
                         "were\n";
            // Item 0 has to go as well, since load() converts only while it is absent.
            for (std::uint64_t i = 0; i <= index; ++i) page_.storageRemove(runsItem(i));
            return;
        }
    }
    if (data.inPlay) page_.storageWrite(kInPlayItem, serializeInPlay(withinBounds(*data.inPlay), data.runs.size()));
    const auto text = page_.storageRead(kFirstFormatItem);
    // The old item is removed only once its copy is stored, so a refusal here leaves it in place.
    if (text && page_.storageWrite(std::string(kFirstFormatItem) + ".converted", *text))
        page_.storageRemove(kFirstFormatItem);
}

bool PageRecords::appendRuns(std::uint64_t durable, const std::vector<RecordedRun>& runs)
{
    std::uint64_t next = durable;
    for (std::size_t i = 0; i < runs.size();) {
        const std::uint64_t index = next / kRunsPerItem;
        const auto lines = entriesOf(index);
        std::string text = kJournalHeader;
        // Keeps only the lines before `next`. An earlier call may have filled this item and then
        // failed on the following one; dropping the surplus stops those runs from being stored
        // twice. With durable 14 and three runs, item 1 keeps 6 lines and takes two runs, and item
        // 2 takes the third.
        for (std::size_t k = 0; k < lines.size() && k < next - index * kRunsPerItem; ++k) text += lines[k] + "\n";
        for (; i < runs.size() && next < (index + 1) * kRunsPerItem; ++i, ++next) text += journalEntry(runs[i]);
        if (!page_.storageWrite(runsItem(index), text)) {
            if (!writeFailureReported_)
                std::cerr << "murkhollow: cannot write the finished run to the page's storage (it is full or switched "
                             "off); it is kept and tried again\n";
            writeFailureReported_ = true;
            return false;
        }
    }
    writeFailureReported_ = false;
    return true;
}

bool PageRecords::writeTotals(const RecordsTotals& totals, std::uint64_t entries, bool)
{
    return summary_.write(serializeTotals(TotalsAt{totals, entries, 0}));
}

bool PageRecords::writeInPlay(const std::optional<RecordedRun>& run, std::uint64_t follows, bool)
{
    return inPlay_.write(serializeInPlay(run, follows));
}

std::vector<RecordedRun> PageRecords::readNewest(std::uint64_t skip, std::size_t count)
{
    std::vector<RecordedRun> runs;
    const std::uint64_t entries = durableRuns();
    std::vector<std::string> lines;
    std::uint64_t linesIndex = ~std::uint64_t{0};
    for (std::uint64_t e = entries > skip ? entries - skip : 0; e-- > 0 && runs.size() < count;) {
        if (e / kRunsPerItem != linesIndex) lines = entriesOf(linesIndex = e / kRunsPerItem);
        const std::size_t i = e - linesIndex * kRunsPerItem;
        RecordedRun run;
        std::string error;
        if (i < lines.size() && parseJournalEntry(lines[i], run, error)) runs.push_back(std::move(run));
    }
    return runs;
}

}  // namespace mh
