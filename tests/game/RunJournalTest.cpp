#include "run/RunJournal.h"
#include "game/FightFixture.h"
#include "game/RunBot.h"
#include "run/DeathScreen.h"
#include "run/SeedCode.h"
#include "platform/PreferencesFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace mh::test {
namespace {

const char* const kWillBar = "Player/HUD/Willpower/Card";

RunJournal& journal(Fight& game) { return *game.node("Journal")->get<RunJournal>(); }

// Slash on the Slime, which dies of it, then a wait with the poison that kills the player.
void killASlimeThenDieOfPoison(Fight& game)
{
    game.begin({"Slime", "Troll"});
    Node* slash = game.give(0, "Slash");
    game.tap(slash);
    game.random().pushInt(3);
    game.tap(game.enemyNode(0));
    game.seconds(1.6);
    game.stats().Health = 1;
    game.stats().Poisoned = 3;
    game.fm().CurrentTurn = "Player";
    game.random().pushInt(3);  // will regained
    game.tap(kWillBar);
    for (int i = 0; i < 600 && game.records().finishedRuns() == 0; ++i) game.frames(1);
}

TEST(RunJournal, ADeathAddsOneRecordWithTheRunsFigures)
{
    Fight game;
    game.frames(1);
    const std::uint64_t seed = journal(game).Current.seed;
    killASlimeThenDieOfPoison(game);

    ASSERT_EQ(game.records().finishedRuns(), 1u);
    const RecordedRun run = game.records().newest(0, 1).at(0);
    EXPECT_EQ(run.ending, "death");
    EXPECT_EQ(run.killedBy, "poison");
    EXPECT_EQ(run.floor, 0);
    EXPECT_EQ(run.level, 1);
    EXPECT_EQ(run.coins, game.node("Shop")->get<ShopManager>()->Coins) << "the reset gives the coins it had back";
    EXPECT_EQ(run.cardsPlayed, (std::map<std::string, int>{{"Slash", 1}}));
    EXPECT_EQ(run.enemiesKilled, (std::map<std::string, int>{{"Slime", 1}}));
    EXPECT_EQ(run.turns, 2) << "the Slash and the wait";
    EXPECT_GT(run.playSeconds, 3.0);
    EXPECT_EQ(run.seed, seed);
    EXPECT_EQ(run.daily, "");
    EXPECT_FALSE(run.easyMode);
    EXPECT_FLOAT_EQ(run.gameSpeed, 1.0f);
    EXPECT_EQ(run.endedAt.size(), 19u) << run.endedAt;

    // The death screen names the dead run's seed; the next run has a seed of its own.
    auto* screen = game.node("DeathScreen")->get<DeathScreen>();
    EXPECT_EQ(screen->Seed, seedCode(seed));
    EXPECT_EQ(game.node("DeathScreen/Seed")->text()->text, "Seed: " + seedCode(seed));
    ASSERT_TRUE(game.records().inPlay());
    EXPECT_NE(game.records().inPlay()->seed, seed);
    EXPECT_EQ(game.records().inPlay()->turns, 0);
}

TEST(RunJournal, AnAbandonedRunAddsOneRecordThatSaysSo)
{
    Fight game;
    game.begin({"HugeRat"});
    game.stats().FloorCount = 7;
    game.tap("Player/OpenSettings");
    game.tap("Settings/Run/Abandon");
    EXPECT_TRUE(game.records().finishedRuns() == 0) << "one tap only asks";
    game.tap("Settings/Run/Abandon");
    game.frames(1);
    ASSERT_EQ(game.records().finishedRuns(), 1u);
    const RecordedRun run = game.records().newest(0, 1).at(0);
    EXPECT_EQ(run.ending, "abandon");
    EXPECT_EQ(run.killedBy, "");
    EXPECT_EQ(run.floor, 7);
    EXPECT_EQ(game.node("DeathScreen/Seed")->text()->text, "Seed: " + seedCode(run.seed));
}

// A launch that restores the saved run goes on with the counts the last launch kept.
TEST(RunJournal, ARestoredRunGoesOnCounting)
{
    auto prefs = std::make_unique<MemoryPreferences>();
    auto records = std::make_unique<MemoryRecords>();
    {
        Fight first;
        first.begin({"Slime", "Troll"});
        Node* slash = first.give(0, "Slash");
        first.tap(slash);
        first.random().pushInt(3);
        first.tap(first.enemyNode(0));
        first.seconds(12);  // the Troll's turn saves the run
        ASSERT_TRUE(first.prefs().hasKey("BETA_SaveData"));
        prefs->replaceAll(first.prefs().values());
        first.records().flush();
        records = static_cast<MemoryRecords&>(first.records()).reopened();
    }
    const RecordedRun kept = *records->inPlay();
    EXPECT_EQ(kept.enemiesKilled, (std::map<std::string, int>{{"Slime", 1}}));

    Fight next(std::move(prefs), std::move(records));
    next.frames(2);
    EXPECT_EQ(journal(next).Current.seed, kept.seed);
    EXPECT_EQ(journal(next).Current.cardsPlayed, kept.cardsPlayed);
    EXPECT_EQ(journal(next).Current.enemiesKilled, kept.enemiesKilled);
    EXPECT_GE(journal(next).Current.playSeconds, kept.playSeconds);
}

// What a kill at a death leaves for the next launch: the stores as they stood on disk before the
// death frame's flushes, between them, or after both. Whatever the moment, the next launch has the
// dead run recorded once and the next run in play, and dies no death twice.
TEST(RunJournal, AKillAtADeathLeavesTheRunRecordedOnceWhateverTheMoment)
{
    enum class Kill { BeforeTheRecord, BetweenTheRecordAndTheSave, AfterBoth };
    struct Case {
        const char* what;
        Kill kill;
        std::uint64_t recorded;  // finished runs the next launch finds
    } cases[] = {
        {"before the record", Kill::BeforeTheRecord, 0},
        {"between the record and the save", Kill::BetweenTheRecordAndTheSave, 1},
        {"after both", Kill::AfterBoth, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<MemoryPreferences> prefs;
        std::unique_ptr<MemoryRecords> records;
        std::uint64_t deadSeed = 0;
        std::uint64_t nextSeed = 0;
        {
            Fight first;
            first.begin({"Slime", "Troll"});
            first.seconds(12);  // the Troll's turn saves the run
            ASSERT_TRUE(first.prefs().hasKey("BETA_SaveData"));
            deadSeed = journal(first).Current.seed;
            auto& memory = static_cast<MemoryRecords&>(first.records());
            const PrefMap beforeDeath = first.prefs().values();
            auto recordsBeforeDeath = memory.reopened();
            first.stats().Health = 0;
            first.frames(1);
            ASSERT_EQ(memory.stored.size(), 1u) << "the death frame made the record durable";
            nextSeed = journal(first).Current.seed;
            prefs = std::make_unique<MemoryPreferences>();
            prefs->replaceAll(c.kill == Kill::AfterBoth ? first.prefs().values() : beforeDeath);
            records = c.kill == Kill::BeforeTheRecord ? std::move(recordsBeforeDeath) : memory.reopened();
        }
        Fight next(std::move(prefs), std::move(records));
        next.frames(2);
        EXPECT_EQ(next.records().finishedRuns(), c.recorded);
        if (c.kill == Kill::BeforeTheRecord) {
            EXPECT_EQ(journal(next).Current.seed, deadSeed) << "the dying run is back, to end again";
            continue;
        }
        EXPECT_EQ(next.records().newest(0, 5).size(), 1u);
        EXPECT_EQ(next.records().newest(0, 1).at(0).seed, deadSeed);
        EXPECT_EQ(journal(next).Current.seed, nextSeed) << "the run begun at the death is the one in play";
        EXPECT_LE(next.stats().FloorCount, 1) << "the new run's first floor";
        EXPECT_EQ(next.stats().Health, 10);
        EXPECT_EQ(next.prefs().getString("RunsRecordedBefore"), "1");
        next.stats().Health = 0;
        next.frames(1);
        EXPECT_EQ(next.records().finishedRuns(), 2u);
        EXPECT_EQ(next.records().newest(0, 1).at(0).seed, nextSeed) << "the next death is the next run's";
    }
}

// A disk that takes the preferences but not the records: the finished run is kept and tried again,
// the saved run is not flushed past it, the player is told, and once there is room both go down in
// order. Until then a kill leaves the dying run saved, to end again.
TEST(RunJournal, AFinishedRunTheDiskRefusesIsKeptAndTheSavedRunWaitsForIt)
{
    auto prefs = std::make_unique<MemoryPreferences>();
    auto records = std::make_unique<MemoryRecords>();
    MemoryPreferences& savedPrefs = *prefs;
    MemoryRecords& disk = *records;
    Fight game(std::move(prefs), std::move(records));
    game.begin({"Slime", "Troll"});
    game.seconds(12);
    const std::uint64_t deadSeed = journal(game).Current.seed;
    const PrefMap dying = savedPrefs.values();
    const int flushesBefore = savedPrefs.flushCount;

    disk.refuseWrites = true;
    testing::internal::CaptureStderr();
    game.stats().Health = 0;
    game.seconds(3);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(disk.stored.empty());
    EXPECT_TRUE(game.records().holdsFinishedRun());
    EXPECT_EQ(game.records().newest(0, 1).at(0).seed, deadSeed) << "shown meanwhile";
    EXPECT_EQ(savedPrefs.flushCount, flushesBefore) << "the new run is not saved before the record";
    EXPECT_EQ(
        std::count(game.feed.begin(), game.feed.end(), "Your last run is not saved yet: the disk is full or read-only"),
        1);
    {
        // A kill now: the launch finds the dying run saved, and no record.
        auto again = std::make_unique<MemoryPreferences>();
        again->replaceAll(dying);
        Fight next(std::move(again), disk.reopened());
        next.frames(2);
        EXPECT_EQ(next.records().finishedRuns(), 0u);
        EXPECT_EQ(journal(next).Current.seed, deadSeed);
    }

    disk.refuseWrites = false;
    game.frames(1);
    ASSERT_EQ(disk.stored.size(), 1u);
    EXPECT_EQ(disk.stored[0].seed, deadSeed);
    EXPECT_GT(savedPrefs.flushCount, flushesBefore);
    EXPECT_EQ(savedPrefs.getString("RunsRecordedBefore"), "1");
    EXPECT_FALSE(game.records().holdsFinishedRun());
}

// Mid-run, the folder of the preferences file stops taking writes: the player is told once in the
// feed, the game goes on, and the store writes the run by itself once the folder takes it again.
TEST(RunJournal, APreferencesFileTheDiskRefusesIsToldOnceAndWrittenOnceItCan)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / "refused-preferences";
    fs::remove_all(dir);
    fs::create_directories(dir / "store");
    const fs::path file = dir / "store" / "preferences.json";
    auto store = std::make_unique<FilePreferences>(file);
    store->load();
    FilePreferences& prefs = *store;
    Fight game(std::move(store));
    game.begin({"Slime", "Troll"});
    game.seconds(2);
    const std::string line = "Your game is not saved yet: the disk is full or read-only";
    auto told = [&game, &line] { return std::count(game.feed.begin(), game.feed.end(), line); };
    ASSERT_EQ(told(), 0);

    // A plain file where the folder was: every write fails as on a full disk.
    fs::rename(dir / "store", dir / "away");
    std::ofstream(dir / "store") << "";
    testing::internal::CaptureStderr();
    game.random().pushInt(4);
    game.tap(kWillBar);  // the wait and the turns after it save the run
    // The writer's thread tells of the refusal; a loaded machine may take seconds to run it.
    const auto patience = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(30); };
    for (const auto until = patience(); told() == 0 && std::chrono::steady_clock::now() < until;) {
        game.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    game.seconds(6);  // more saves fail while it lasts
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told(), 1) << err;
    EXPECT_TRUE(prefs.writeRefused());
    EXPECT_EQ(game.fm().CurrentTurn, "Player") << "the game goes on";

    fs::remove(dir / "store");
    fs::rename(dir / "away", dir / "store");
    const int health = game.stats().Health;
    for (const auto until = patience(); prefs.writeRefused() && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(prefs.writeRefused()) << "tried again without a new change";
    FilePreferences reread(file);
    reread.load(StoreAccess::ReadOnly);
    EXPECT_EQ(reread.getInt("PlayerHealth"), health) << "the run as it stands";
    game.frames(1);
    EXPECT_EQ(told(), 1);
    fs::remove_all(dir);
}

// The same seed code and the same presses give the same game, line for line; another code another.
TEST(RunJournal, TheSameSeedCodePlayedTheSameWayGivesTheSameFeed)
{
    auto play = [](std::uint64_t seed) {
        Fight game;
        game.records().chooseNextSeed({seed, ""});
        game.frames(1);
        EXPECT_EQ(journal(game).Current.seed, seed);
        Bot bot(game);
        for (int step = 0; step < 3000 && game.stats().FloorCount < 4; ++step) bot.step();
        return game.feed;
    };
    const auto first = play(*parseSeedCode("123-456-789"));
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(play(*parseSeedCode("123-456-789")), first);
    EXPECT_NE(play(*parseSeedCode("123-456-788")), first);
}

// However many draws the looks take (a long stay in the shop draws the shopkeeper's gestures every
// frame), a seeded run's own draws stay where they were.
TEST(RunJournal, DrawsForTheLooksNeverMoveASeededRunsDraws)
{
    auto play = [](int extraLookDraws) {
        Fight game;
        SeededRandom looks(99);
        game.session->services().presentation = &looks;
        game.records().chooseNextSeed({*parseSeedCode("123-456-789"), ""});
        game.frames(1);
        Bot bot(game);
        for (int step = 0; step < 3000 && game.stats().FloorCount < 4; ++step) {
            if (step == 40)
                for (int i = 0; i < extraLookDraws; ++i) presentationRandom(game.session->services()).range(1, 6);
            bot.step();
        }
        game.session->services().presentation = nullptr;
        return game.feed;
    };
    const auto first = play(0);
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(play(500), first);
}

}  // namespace
}  // namespace mh::test
