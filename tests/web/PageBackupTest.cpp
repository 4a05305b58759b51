#include "web/PageBackup.h"
#include "web/FakePage.h"

#include "platform/PreferencesText.h"
#include "platform/RecordsText.h"
#include "web/PageRecords.h"
#include "web/PageStore.h"

#include <gtest/gtest.h>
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

TEST(PageBackup, ABackupRestoredInAnotherBrowserGivesTheSameRecordsAndRun)
{
    Player from(2, true);
    const std::string backup = PageBackup::make(from.prefs, from.records);

    Player to(5, false);  // a history of its own, replaced only through the restore
    BackupContents contents;
    std::string error;
    ASSERT_TRUE(PageBackup::read(backup, contents, error)) << error;
    EXPECT_TRUE(contents.hasSavedRun());
    EXPECT_EQ(contents.records.runs.size(), 2u);
    ASSERT_TRUE(PageBackup::restore(std::move(contents), to.prefs, to.records));

    // What a fresh start of that page reads is the first page's whole history.
    PageStore prefs(to.page);
    PageRecords records(to.page);
    prefs.load();
    records.load();
    EXPECT_EQ(prefs.values(), from.prefs.values());
    EXPECT_EQ(records.data(), from.records.data());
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
        {"a records file", serializeRecords(player.records.data()), "not a Murkhollow backup"},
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
