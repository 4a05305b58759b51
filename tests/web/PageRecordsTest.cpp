#include "web/PageRecords.h"
#include "web/FakePage.h"

#include "platform/RecordsText.h"
#include "web/PageStore.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

// Records of the first format, one item with every run: read and converted at the first start.
constexpr const char* kCurrent = PageRecords::kFirstFormatItem;
const std::string kLastGood = std::string(PageRecords::kFirstFormatItem) + ".last-good";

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
            EXPECT_EQ(records.finishedRuns(), 0u);
        } else {
            ASSERT_EQ(records.finishedRuns(), 1u);
            EXPECT_EQ(records.newest(0, 1).at(0).floor, c.floorRead);
            EXPECT_EQ(records.totals().deepestFloor, c.floorRead);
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

RecordedRun runOnFloor(int floor)
{
    RecordedRun run;
    run.endedAt = "2026-12-24T18:05:42";
    run.ending = floor % 2 ? "abandon" : "death";
    run.floor = floor;
    run.killedBy = floor % 2 ? "" : "Slime";
    run.cardsPlayed = {{"Slash", 40}, {"Heal", 12}, {"Crossbow", 9}};
    run.enemiesKilled = {{"Slime", 20}, {"Troll", 3}};
    run.seed = 14962352 + static_cast<std::uint64_t>(floor);
    return run;
}

// A long history on the page: a finished run writes the item it goes into, the summary and the run
// in play, a few kilobytes, however many runs came before; a reload reads them newest first.
TEST(PageRecords, AFinishedRunWritesAFewKilobytesHoweverLongTheHistory)
{
    test::FakePage page;
    std::size_t firstRunBytes = 0;
    {
        PageRecords records(page);
        records.load();
        for (int n = 0; n < 2000; ++n) {
            const std::size_t before = page.bytesWritten;
            records.add(runOnFloor(n));
            records.setInPlay(runOnFloor(n + 1));
            ASSERT_TRUE(records.flushSoon());
            const std::size_t written = page.bytesWritten - before;
            if (n == 0) firstRunBytes = written;
            EXPECT_LE(written, 2 * firstRunBytes + 4096) << "run " << n;
        }
    }
    EXPECT_LE(firstRunBytes, std::size_t{8192});
    PageRecords reread(page);
    testing::internal::CaptureStderr();
    reread.load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(reread.finishedRuns(), 2000u);
    EXPECT_EQ(reread.totals().deepestFloor, 1999);
    const auto page3 = reread.newest(20, 10);
    ASSERT_EQ(page3.size(), 10u);
    EXPECT_EQ(page3.front(), runOnFloor(1979));
    EXPECT_EQ(page3.back(), runOnFloor(1970));
    ASSERT_TRUE(reread.inPlay());
    EXPECT_EQ(*reread.inPlay(), runOnFloor(2000));
}

// A full storage: the finished run stays in hand, one line says so, and it is written once there is room.
TEST(PageRecords, AFinishedRunTheStorageRefusesIsKeptAndWrittenLater)
{
    test::FakePage page;
    PageRecords records(page);
    records.load();
    records.add(runOnFloor(3));
    ASSERT_TRUE(records.flush());

    page.storageFull = true;
    records.add(runOnFloor(5));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(records.flush());
    EXPECT_FALSE(records.flushSoon());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("it is kept and tried again"), std::string::npos) << err;
    EXPECT_TRUE(records.holdsFinishedRun());
    EXPECT_EQ(records.newest(0, 5), (std::vector<RecordedRun>{runOnFloor(5), runOnFloor(3)})) << "shown meanwhile";

    page.storageFull = false;
    EXPECT_TRUE(records.flushSoon());
    EXPECT_FALSE(records.holdsFinishedRun());
    PageRecords reread(page);
    reread.load();
    EXPECT_EQ(reread.newest(0, 5), (std::vector<RecordedRun>{runOnFloor(5), runOnFloor(3)}));
}

}  // namespace
}  // namespace mh
