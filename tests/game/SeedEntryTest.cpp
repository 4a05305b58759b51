#include "FightFixture.h"

#include "app/KeyMap.h"
#include "run/RunJournal.h"
#include "run/SeedCode.h"
#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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

// The stores a player comes back to the title with, made by playing the real game.
enum class StoreState { FreshInstall, AfterADeath, AfterAnAbandon, MidRun };

struct Stores {
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<Records> records;
};

Stores storesFor(StoreState state)
{
    if (state == StoreState::FreshInstall) return {nullptr, nullptr};
    Fight game;
    game.begin({"Slime"});
    if (state == StoreState::MidRun) {
        // One wait and the slime's turn after it, then back to the title within seconds.
        game.tap("Player/HUD/Willpower/Card");
        game.seconds(5);
        EXPECT_EQ(game.fm().CurrentTurn, "Player");
    } else {
        if (state == StoreState::AfterAnAbandon) game.fm().LastBlow = "abandoned";
        game.stats().Health = 0;
        game.seconds(3);  // the new run is dealt and saved
    }
    game.records().flush();
    return {sameStore(game.prefs()), static_cast<MemoryRecords&>(game.records()).reopened()};
}

const char* const kName[] = {"fresh install", "after a death", "after an abandon", "mid-run"};

// Seed and Daily from every store a player meets: a run dealt and never played gives way without
// a word, a run in progress is given up only on Yes, and then as an abandoned run.
TEST(SeedAndDaily, StartTheChosenRunFromEveryStoreAskingOnlyBeforeARunInProgressIsLost)
{
    struct Case {
        StoreState state;
        bool daily;
        bool yes;  // the answer, where the question is asked
    };
    std::vector<Case> cases;
    for (StoreState state :
         {StoreState::FreshInstall, StoreState::AfterADeath, StoreState::AfterAnAbandon, StoreState::MidRun})
        for (bool daily : {false, true})
            for (bool yes : {true, false})
                if (state == StoreState::MidRun || yes) cases.push_back({state, daily, yes});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kName[static_cast<int>(c.state)]) + (c.daily ? ", Daily" : ", Seed") +
                     (c.yes ? ", Yes" : ", No"));
        Stores stores = storesFor(c.state);
        const bool asks = c.state == StoreState::MidRun;
        const std::size_t runsBefore = stores.records ? stores.records->finishedRuns() : 0;
        const int floorBefore = stores.prefs ? stores.prefs->getInt("LastFloorOn") : 0;
        Headless title(std::move(stores.prefs), std::move(stores.records));
        title.start("Title");
        title.frames(2);
        const std::uint64_t chosen = c.daily ? dailySeed(today()) : 123456789u;
        if (c.daily) {
            title.tap("Gate/Daily");
        } else {
            title.tap("Gate/Seed");
            typeCode(title, "123456789");
            title.tap("SeedPanel/Keys/Start");
        }
        ASSERT_EQ(title.node("AbandonPanel")->activeSelf(), asks);
        if (asks) {
            EXPECT_EQ(label(title, "AbandonPanel/Question"),
                      "Abandon your run on floor " + std::to_string(floorBefore) + " to " +
                          (c.daily ? "play today's dungeon?" : "play seed 123-456-789?"));
            // From the daily dungeon the answer comes by key (1 for Yes, Esc for No), else by a tap.
            if (c.daily) {
                applyKey(title.tree(), c.yes ? "1" : "Escape");
                title.frames(1);
            } else {
                title.tap(c.yes ? "AbandonPanel/Yes" : "AbandonPanel/Close");
            }
            EXPECT_FALSE(title.node("AbandonPanel")->activeSelf());
        }
        if (!c.yes) {
            title.frames(30);
            EXPECT_EQ(title.tree().sceneName(), "Title");
            EXPECT_FALSE(title.records().nextSeed());
            EXPECT_EQ(title.records().finishedRuns(), runsBefore) << "nothing recorded";
            EXPECT_EQ(title.prefs().getInt("LastFloorOn"), floorBefore) << "the saved run is kept";
            continue;
        }
        ASSERT_TRUE(waitForScene(title, "Game"));
        title.seconds(3);
        EXPECT_EQ(title.node("Journal")->get<RunJournal>()->Current.seed, chosen) << "the chosen run is played";
        auto* stats = title.node("Player")->get<PlayerStats>();
        EXPECT_LE(stats->FloorCount, 1) << "a new run's first floor";
        EXPECT_EQ(stats->Health, 10);
        ASSERT_EQ(title.records().finishedRuns(), runsBefore + (asks ? 1 : 0))
            << "only a run in progress is recorded, once";
        if (asks) {
            const RecordedRun last = title.records().newest(0, 1).at(0);
            EXPECT_EQ(last.ending, "abandon");
            EXPECT_EQ(last.floor, floorBefore);
            EXPECT_EQ(last.turns, 1);
        }
    }
}

// Yes to the question, and then the game cannot be loaded: the run in progress is neither recorded
// nor replaced, and once the game loads again it goes on with that run, recorded once at its end.
TEST(SeedAndDaily, AFailedLoadAfterYesKeepsTheRunInProgressUnrecorded)
{
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(testing::TempDir()) / "failed-load-assets";
    fs::remove_all(assets);
    fs::copy(MURKHOLLOW_ASSETS, assets, fs::copy_options::recursive);
    const fs::path scene = assets / "scenes" / "Game.json";
    fs::rename(scene, assets / "Game.json.kept");

    Stores stores = storesFor(StoreState::MidRun);
    const std::size_t runsBefore = stores.records->finishedRuns();
    const std::uint64_t seedInPlay = stores.records->inPlay()->seed;
    Headless title(std::move(stores.prefs), std::move(stores.records), assets);
    title.start("Title");
    title.frames(2);
    title.tap("Gate/Daily");
    ASSERT_TRUE(title.node("AbandonPanel")->activeSelf());
    testing::internal::CaptureStderr();
    title.tap("AbandonPanel/Yes");
    // Until the title has seen the load fail and let the choice go (or gives up waiting).
    for (int i = 0; i < 3000 && title.records().nextSeed() && title.tree().sceneName() == "Title"; ++i) {
        title.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot load scene 'Game'"), std::string::npos) << err;
    EXPECT_EQ(title.tree().sceneName(), "Title");
    EXPECT_EQ(title.records().finishedRuns(), runsBefore) << "no abandon recorded";
    EXPECT_FALSE(title.records().nextSeed()) << "the choice went with the load";
    ASSERT_TRUE(title.records().inPlay());
    EXPECT_EQ(title.records().inPlay()->seed, seedInPlay);

    fs::rename(assets / "Game.json.kept", scene);
    title.tap("Gate/EndlessMode");
    ASSERT_TRUE(waitForScene(title, "Game"));
    title.frames(2);
    EXPECT_EQ(title.node("Journal")->get<RunJournal>()->Current.seed, seedInPlay) << "the run in progress goes on";
    EXPECT_EQ(title.records().finishedRuns(), runsBefore);
    fs::remove_all(assets);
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
