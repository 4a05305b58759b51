#include "web/PageBackup.h"
#include "web/FakePage.h"

#include "platform/PreferencesText.h"
#include "platform/RecordsText.h"
#include "web/PageRecords.h"
#include "web/PageStore.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace mh {
namespace {

RecordedRun runOnFloor(int floor, const char* ending)
{
    RecordedRun run;
    run.endedAt = "2026-12-24T18:05:42";
    run.ending = ending;
    run.floor = floor;
    run.killedBy = std::string(ending) == "death" ? "Slime" : "";
    run.enemiesKilled = {{"Slime", 4}};
    run.seed = 14962352;
    return run;
}

// A player mid-run with a history: a saved run on floor 6, two finished runs, the run in play counted.
struct Player {
    test::FakePage page;
    PageStore prefs{page};
    PageRecords records{page};

    Player(int runs, bool midRun)
    {
        prefs.load();
        records.load();
        prefs.setInt("Coins", 40 + runs);
        for (int i = 0; i < runs; ++i) records.add(runOnFloor(i + 2, i % 2 ? "abandon" : "death"));
        if (midRun) {
            prefs.setInt("BETA_SaveData", 1);
            prefs.setInt("Floor", 6);
            records.setInPlay(runOnFloor(6, "death"));
        }
        prefs.flush();
        records.flush();
    }
};

// The whole history as a fresh start of the page reads it: the preferences, the runs oldest first
// and the run in play.
struct History {
    PrefMap prefs;
    std::vector<RecordedRun> runs;
    std::optional<RecordedRun> inPlay;
    bool operator==(const History&) const = default;
};
History historyIn(test::FakePage& page)
{
    PageStore prefs(page);
    PageRecords records(page);
    prefs.load();
    records.load();
    History h{prefs.values(), records.newest(0, records.finishedRuns()), records.inPlay()};
    std::reverse(h.runs.begin(), h.runs.end());
    return h;
}

TEST(PageBackup, ABackupRestoredInAnotherBrowserGivesTheSameRecordsAndRun)
{
    Player from(11, true);  // more runs than one item of the journal holds
    const std::string backup = PageBackup::make(from.prefs, from.records);

    Player to(19, false);  // a longer history of its own, replaced only through the restore
    BackupContents contents;
    std::string error;
    ASSERT_TRUE(PageBackup::read(backup, contents, error)) << error;
    EXPECT_TRUE(contents.hasSavedRun());
    EXPECT_EQ(contents.records.runs.size(), 11u);
    ASSERT_TRUE(PageBackup::restore(contents, to.page, to.prefs));

    const History restored = historyIn(to.page);
    EXPECT_EQ(restored, historyIn(from.page));
    EXPECT_EQ(restored.runs.size(), 11u);
    ASSERT_TRUE(restored.inPlay);
    EXPECT_EQ(restored.inPlay->floor, 6);
}

TEST(PageBackup, AStorageThatRefusesTheRestoreKeepsTheOldHistoryWhole)
{
    Player from(3, true);
    BackupContents contents;
    std::string error;
    ASSERT_TRUE(PageBackup::read(PageBackup::make(from.prefs, from.records), contents, error)) << error;

    Player to(5, false);
    const auto stored = to.page.storage;
    to.page.storageFull = true;
    EXPECT_FALSE(PageBackup::restore(contents, to.page, to.prefs));
    EXPECT_EQ(to.page.storage, stored);
    EXPECT_EQ(to.prefs.getInt("Coins"), 45);  // the game in memory goes on with its own
}

// Each refused file says why, and leaves what the reader was given as it was.
TEST(PageBackup, ADamagedOrForeignFileIsRefusedWithItsReason)
{
    Player player(1, true);
    const std::string good = PageBackup::make(player.prefs, player.records);
    auto edited = [&good](auto edit) {
        nlohmann::json doc = nlohmann::json::parse(good);
        edit(doc);
        return doc.dump();
    };
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "not valid JSON"},
        {"a records file", serializeRecords({player.records.newest(0, 1), std::nullopt}), "not a Murkhollow backup"},
        {"a newer format", edited([](auto& doc) { doc["murkhollow-backup"] = 2; }), "backup format 2"},
        {"no records", edited([](auto& doc) { doc.erase("records"); }), "holds no records"},
        {"a wrong type in the preferences",
         edited([](auto& doc) { doc["preferences"]["keys"]["BETA_SaveData"] = {{"int", "one"}}; }),
         "its preferences are damaged"},
        {"a damaged run", edited([](auto& doc) { doc["records"]["runs"][0]["floor"] = -4; }), "its records are damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackupContents contents;
        contents.prefs["Kept"] = std::int32_t{7};
        std::string error;
        EXPECT_FALSE(PageBackup::read(c.text, contents, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(contents.prefs.size(), 1u);
        EXPECT_TRUE(contents.records.runs.empty());
    }
}

}  // namespace
}  // namespace mh
