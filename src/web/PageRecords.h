#pragma once

#include "platform/Records.h"
#include "platform/RecordsText.h"
#include "web/PageBridge.h"
#include "web/PageStoreItem.h"

#include <string>

namespace mh {

// The records on the page, in the same texts the desktop keeps in its files: the finished runs
// spread over items of a few runs each (the journal's format, a header and one line per run), the
// summary and the run in play each under an item of their own with a last good copy. A finished
// run rewrites only the item it goes into, a few kilobytes however long the history. Records of
// the first format (one item with every run) are converted at the first start and kept. Written
// at once: the page has no writer thread, and its storage keeps the writes in the order made.
class PageRecords final : public Records {
public:
    static constexpr const char* kFirstFormatItem = "murkhollow/records.json";
    static constexpr const char* kSummaryItem = "murkhollow/records/summary.json";
    static constexpr const char* kInPlayItem = "murkhollow/records/in-play.json";
    static constexpr std::size_t kRunsPerItem = 8;
    // "murkhollow/records/runs-000000", the first kRunsPerItem runs, and so on.
    static std::string runsItem(std::uint64_t index);

    explicit PageRecords(PageBridge& page);

    // Reads the records; damage is one line, the damaged copy kept aside, and the game starts with
    // what could be read.
    void load();

protected:
    bool appendRuns(std::uint64_t durable, const std::vector<RecordedRun>& runs) override;
    bool writeTotals(const RecordsTotals& totals, std::uint64_t entries, bool soon) override;
    bool writeInPlay(const std::optional<RecordedRun>& run, std::uint64_t follows, bool soon) override;
    std::vector<RecordedRun> readNewest(std::uint64_t skip, std::size_t count) override;

private:
    void convertFirstFormat();
    // Adds the entries from `from` on to `at`, item by item, until an item is missing or short.
    void catchUp(TotalsAt& at);
    std::vector<std::string> entriesOf(std::uint64_t index) const;

    PageBridge& page_;
    PageStoreItem summary_;
    PageStoreItem inPlay_;
    bool writeFailureReported_ = false;
};

}  // namespace mh
