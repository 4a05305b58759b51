#include "web/PageRecords.h"
#include "web/FakePage.h"

#include "platform/RecordsText.h"
#include "web/PageStore.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

constexpr const char* kCurrent = PageRecords::kItem;
constexpr const char* kLastGood = PageRecords::kLastGoodItem;

std::string recordsWithRunOnFloor(int floor)
{
    RecordedRun run;
    run.endedAt = "2026-12-24T18:05:42";
    run.ending = "death";
    run.floor = floor;
    run.killedBy = "Slime";
    run.seed = 14962352;
    return serializeRecords({{run}, std::nullopt});
}

// The records' damage is handled as the preferences' is, under keys of their own: each case is what
// the page's storage held at start, what the game then reads, and what it keeps aside.
TEST(PageRecords, ADamagedCopyIsReportedInOneLineAndKeptAsideAndTheGameStarts)
{
    struct Case {
        const char* what;
        std::optional<std::string> current, lastGood;
        int floorRead;            // the one run's floor, -1 for no runs
        std::size_t keptDamaged;  // damaged copies put aside under names of their own
        const char* reported;     // a piece of the one line, "" for none
    } cases[] = {
        {"first start", std::nullopt, std::nullopt, -1, 0, ""},
        {"whole", recordsWithRunOnFloor(9), recordsWithRunOnFloor(4), 9, 0, ""},
        {"cut short", recordsWithRunOnFloor(9).substr(0, 60), recordsWithRunOnFloor(4), 4, 1,
         "records in the page's storage (murkhollow/records.json) is damaged (not valid JSON"},
        {"a field of the wrong type", R"({"murkhollow-records": 1, "runs": [{"endedAt": 3}]})", std::nullopt, -1, 1,
         "run 1's \"endedAt\" is not a string"},
        {"both damaged", std::string("{"), std::string("[]"), -1, 2, "starting with no records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakePage page;
        const std::string preferences = R"({"murkhollow-preferences": 1, "keys": {}})";
        page.storage[PageStore::kItem] = preferences;
        if (c.current) page.storage[kCurrent] = *c.current;
        if (c.lastGood) page.storage[kLastGood] = *c.lastGood;

        testing::internal::CaptureStderr();
        PageRecords records(page);
        records.load();
        const std::string err = testing::internal::GetCapturedStderr();

        if (c.floorRead < 0) {
            EXPECT_TRUE(records.data().runs.empty());
        } else {
            ASSERT_EQ(records.data().runs.size(), 1u);
            EXPECT_EQ(records.data().runs[0].floor, c.floorRead);
        }
        if (*c.reported == '\0') {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find(c.reported), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
        std::vector<std::string> kept;
        for (const auto& [key, value] : page.storage)
            if (key.rfind(std::string(kCurrent) + ".", 0) == 0 && key.find(".damaged-") != std::string::npos)
                kept.push_back(value);
        EXPECT_EQ(kept.size(), c.keptDamaged);
        // Nothing the player had is lost: the damaged text is there byte for byte, the preferences untouched.
        if (c.keptDamaged > 0) {
            EXPECT_NE(std::find(kept.begin(), kept.end(), *c.current), kept.end());
        }
        EXPECT_EQ(page.storage[PageStore::kItem], preferences);
    }
}

TEST(PageRecords, AFlushWritesTheRecordsAtOnceAndKeepsThePreviousCopy)
{
    test::FakePage page;
    PageRecords records(page);
    records.load();
    RecordedRun run;
    run.ending = "abandon";
    run.floor = 3;
    records.add(run);
    ASSERT_TRUE(records.flushSoon());
    run.floor = 5;
    records.add(run);
    ASSERT_TRUE(records.flush());

    RecordsData current, lastGood;
    std::string error;
    ASSERT_TRUE(parseRecords(page.storage[kCurrent], current, error)) << error;
    ASSERT_TRUE(parseRecords(page.storage[kLastGood], lastGood, error)) << error;
    EXPECT_EQ(current, records.data());
    EXPECT_EQ(lastGood.runs.size(), 1u);

    // Full storage: one line, and the records wait for the next flush.
    page.storageFull = true;
    records.add(run);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(records.flush());
    EXPECT_FALSE(records.flush());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "murkhollow: cannot write murkhollow/records.json to the page's storage\n");
    EXPECT_TRUE(records.dirty());
    page.storageFull = false;
    EXPECT_TRUE(records.flush());
    PageRecords reread(page);
    reread.load();
    EXPECT_EQ(reread.data().runs.size(), 3u);
}

}  // namespace
}  // namespace mh
