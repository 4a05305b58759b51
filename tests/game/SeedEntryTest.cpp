/*
 * Drives the title scene without a window and checks how a seed is chosen there, either by typing
 * nine digits into the seed panel or by taking the daily dungeon. Taps go in through node paths,
 * and results come back from label texts and from the records' nextSeed. In the typed case the
 * test also runs frames until the game scene is up and its journal holds the seed. A saved run in
 * the preferences blocks both ways.
 */
#include "app/KeyMap.h"
#include "run/RunJournal.h"
#include "run/SeedCode.h"
#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace mh::test {
namespace {

std::string label(Headless& h, const std::string& path) { return h.node(path)->text()->text; }

// Each character picks a key node by name, so '4' taps "SeedPanel/Keys/Key4"; pass bare digits,
// without the dashes that the panel shows.
void typeCode(Headless& title, const std::string& digits)
{
    for (char d : digits) title.tap(std::string("SeedPanel/Keys/Key") + d);
}

// Frames until the background load of the game scene has replaced the title.
bool waitForScene(Headless& h, const std::string& name)
{
    // The load needs real time as well as frames, so each pass also sleeps a millisecond; after
    // 3000 passes the wait gives up and the caller sees false.
    for (int i = 0; i < 3000 && h.tree().sceneName() != name; ++i) {
        h.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return h.tree().sceneName() == name;
}

TEST(SeedEntry, ATypedCodeStartsANewRunFromThatSeed)
{
    Headless title;
    title.start("Title");
    title.frames(2);
    EXPECT_FALSE(title.node("SeedPanel")->activeSelf());
    title.tap("Gate/Seed");
    ASSERT_TRUE(title.node("SeedPanel")->activeSelf());
    // The keyboard's digits press the panel's keys.
    applyKey(title.tree(), "0");
    title.frames(1);
    EXPECT_EQ(label(title, "SeedPanel/Code"), "0__-___-___");
    title.tap("SeedPanel/Keys/Delete");
    // Eight digits leave the last place open, so Start must refuse and leave no seed behind.
    typeCode(title, "01496235");
    EXPECT_EQ(label(title, "SeedPanel/Code"), "014-962-35_");
    title.tap("SeedPanel/Keys/Start");
    EXPECT_EQ(label(title, "SeedPanel/Message"), "A seed code has nine digits");
    EXPECT_FALSE(title.records().nextSeed());

    // The 2 fills the ninth place and the 9 is the extra digit. The Delete that follows must
    // remove the 2, which shows that no hidden 9 was stored.
    typeCode(title, "29");
    EXPECT_EQ(label(title, "SeedPanel/Code"), "014-962-352") << "a tenth digit is not taken";
    title.tap("SeedPanel/Keys/Delete");
    EXPECT_EQ(label(title, "SeedPanel/Code"), "014-962-35_");
    typeCode(title, "2");
    title.tap("SeedPanel/Keys/Start");
    ASSERT_TRUE(title.records().nextSeed());
    EXPECT_EQ(title.records().nextSeed()->seed, 14962352u);

    ASSERT_TRUE(waitForScene(title, "Game"));
    title.frames(2);
    EXPECT_EQ(title.node("Journal")->get<RunJournal>()->Current.seed, 14962352u);
    EXPECT_FALSE(title.records().nextSeed()) << "the choice is taken by the run it started";
}

// A run in play is never dropped for a new one: the title says what to do instead.
TEST(SeedEntry, ARunInPlayIsKeptAndThePlayerIsToldWhy)
{
    auto prefs = std::make_unique<MemoryPreferences>();
    // This key marks a run in play, and it is set before the title starts.
    prefs->setString("BETA_SaveData", "Saved");
    Headless title(std::move(prefs));
    title.start("Title");
    title.frames(2);
    title.tap("Gate/Seed");
    typeCode(title, "123456789");
    title.tap("SeedPanel/Keys/Start");
    EXPECT_EQ(label(title, "SeedPanel/Message"), "Finish or abandon the run in play first");
    title.tap("SeedPanel/Close");
    title.tap("Gate/Daily");
    EXPECT_EQ(label(title, "Footer"), "Finish or abandon the run in play first");
    EXPECT_FALSE(title.records().nextSeed());
    // Gives a scene change that had been started in spite of the message some frames to show
    // itself.
    title.frames(30);
    EXPECT_EQ(title.tree().sceneName(), "Title");
    EXPECT_EQ(title.prefs().getString("BETA_SaveData"), "Saved");
}

TEST(DailyDungeon, StartsTodaysSeedAndTellsTodaysBest)
{
    auto records = std::make_unique<MemoryRecords>();
    RecordedRun earlier;
    earlier.daily = isoDate(today());
    // The better run is added first, so a label built from the latest record would read floor 7
    // and fail.
    earlier.floor = 12;
    records->add(earlier);
    earlier.floor = 7;
    records->add(earlier);
    Headless title(nullptr, std::move(records));
    title.start("Title");
    title.frames(2);
    EXPECT_EQ(label(title, "Gate/Daily/Best"), "Today: floor 12");
    title.tap("Gate/Daily");
    ASSERT_TRUE(title.records().nextSeed());
    EXPECT_EQ(title.records().nextSeed()->seed, dailySeed(today()));
    EXPECT_EQ(title.records().nextSeed()->daily, isoDate(today()));
}

}  // namespace
}  // namespace mh::test
