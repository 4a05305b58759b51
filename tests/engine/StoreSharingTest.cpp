#include "app/OpenStore.h"
#include "platform/PreferencesFile.h"
#include "platform/RecordsFile.h"
#include "platform/StoreLock.h"
#include "support/CaseName.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace mh {
namespace {

namespace fs = std::filesystem;

// Two games on one store used to share one temporary file, opened with truncation: one renamed
// it over the store while the other was still writing it, and the store was read torn or empty.
TEST(StoreSharing, GamesWritingOneStoreAtOnceNeverLeaveItTornOrEmpty)
{
    test::TempDir dir;
    const fs::path file = dir / "preferences.json";
    auto writer = [&](int id) {
        FilePreferences prefs(file);
        for (int k = 0; k < 300; ++k) prefs.setString("Key" + std::to_string(k), std::string(40, 'a' + id));
        for (int round = 0; round < 400; ++round) {
            prefs.setInt("Round", round);
            prefs.flush();
        }
    };
    std::atomic<bool> writing{true};
    int reads = 0, torn = 0;
    std::string example;
    std::thread reader([&] {
        while (writing) {
            std::error_code ec;
            if (!fs::exists(file, ec)) continue;
            PrefMap values;
            std::string error;
            ++reads;
            if (!parsePreferences(test::TempDir::read(file), values, error)) {
                ++torn;
                example = error;
            }
        }
    });
    std::vector<std::thread> games;
    for (int id = 0; id < 3; ++id) games.emplace_back(writer, id);
    for (auto& game : games) game.join();
    writing = false;
    reader.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads, e.g. " << example;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
}

TEST(StoreSharing, TheLockIsHeldByOneHolderAtATimeAndFreedWithIt)
{
    test::TempDir dir;
    const fs::path file = dir / "sub/preferences.json";
    std::ostringstream err;
    {
        StoreLock first = StoreLock::acquire(file, err);
        EXPECT_TRUE(first.held());
        EXPECT_EQ(err.str(), "") << "a free store is taken without a word";
        EXPECT_FALSE(StoreLock::tryAcquire(file)) << "a second holder on the same store";
        EXPECT_TRUE(StoreLock::tryAcquire(dir / "sub/other.json")) << "another store is another lock";
    }
    EXPECT_TRUE(StoreLock::tryAcquire(file)) << "released with its holder";
}

// A killed game leaves its temporary file behind; the next game to hold the lock clears those away,
// and only those, for nobody else can be writing one then.
TEST(StoreSharing, TheNextHolderClearsAwayTheTemporaryFilesAKillLeft)
{
    test::TempDir dir;
    const fs::path file = dir / "preferences.json";
    dir.write("preferences.json.tmp-a1B2c3", "half a sto");
    dir.write("preferences.json.tmp-notours.txt", "someone else's");
    dir.write("other.json.tmp-a1B2c3", "another store's");
    std::ostringstream err;
    auto store = openStore(file, err);
    EXPECT_EQ(err.str(), "");
    EXPECT_FALSE(fs::exists(dir / "preferences.json.tmp-a1B2c3"));
    EXPECT_TRUE(fs::exists(dir / "preferences.json.tmp-notours.txt"));
    EXPECT_TRUE(fs::exists(dir / "other.json.tmp-a1B2c3"));
}

struct Waiter {
    const char* what;
    std::vector<std::string> args;  // "--prefs FILE" is added
    const char* printed;            // on stdout once it has run, empty for nothing
    int coinsAfter;                 // what the store holds when it is done
};

void PrintTo(const Waiter& w, std::ostream* os) { *os << w.what; }

const Waiter kWaiters[] = {
    {"a second game", {"--headless", "--frames", "2"}, "", 7},
    // The window waits the same way (before it opens: a window that cannot play would stand frozen).
    {"a second game in a window", {"--window", "360x640", "--frames", "2"}, "", 7},
    {"prefs set", {"prefs", "set", "Coins", "int", "9"}, "", 9},
};

class SecondOnTheStore : public ::testing::TestWithParam<Waiter> {};

// The second one says so in one line and waits; it goes on from the store as the first left it.
TEST_P(SecondOnTheStore, SaysSoInOneLineAndWaitsForTheFirst)
{
    test::TempDir dir;
    const fs::path file = dir / "preferences.json";
    {
        FilePreferences seed(file);
        seed.setInt("Coins", 7);
        ASSERT_TRUE(seed.flush());
    }
    std::optional<StoreLock> first = StoreLock::tryAcquire(file);
    ASSERT_TRUE(first);

    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--prefs", file.string()});
    test::GameProcess second(dir.path(), args, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(second.waitForErr("is in use by another game")) << second.errSoFar();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(second.finishedNow()) << "it went on while the store was held";

    first.reset();
    auto outcome = second.finish();
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.errLines(), 1) << outcome.err;
    EXPECT_NE(outcome.err.find(file.string()), std::string::npos) << outcome.err;
    if (*GetParam().printed) {
        EXPECT_EQ(outcome.out, GetParam().printed);
    }
    FilePreferences after(file);
    after.load();
    EXPECT_EQ(after.getInt("Coins"), GetParam().coinsAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondOnTheStore, ::testing::ValuesIn(kWaiters), test::PrintedCaseName{});

// What only reads a store reads it as the game last flushed it, at once, and takes no lock.
TEST(StoreSharing, ReadOnlyCommandsGoOnWhileAGameHoldsTheStoreAndLeaveNoLockFile)
{
    test::TempDir dir;
    const fs::path file = dir / "preferences.json";
    const fs::path recordsFile = FileRecords::besidePreferences(file);
    {
        FilePreferences seed(file);
        seed.setInt("Coins", 7);
        ASSERT_TRUE(seed.flush());
        FileRecords records(recordsFile);
        RecordedRun died;
        died.ending = "death";
        died.killedBy = "Slime";
        died.floor = 3;
        records.add(died);
        ASSERT_TRUE(records.flush());
    }
    struct Reader {
        std::vector<std::string> args;
        const char* printed;  // the start of what it prints
    };
    const Reader readers[] = {
        {{"prefs", "list"}, "Coins\tint\t7\n"},
        {{"prefs", "get", "Coins"}, "int\t7\n"},
        {{"records", "list"}, "1\t"},
        {{"records", "show", "1"}, "ended\t"},
        {{"records", "export", (dir / "out.json").string()}, "exported 1 run to"},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(::testing::PrintToString(r.args));
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"--prefs", file.string()});
        EXPECT_FALSE(fs::exists(StoreLock::lockFile(file)));
        EXPECT_FALSE(fs::exists(StoreLock::lockFile(recordsFile)));
        {
            // A game playing on both stores.
            std::optional<StoreLock> prefsHeld = StoreLock::tryAcquire(file);
            std::optional<StoreLock> recordsHeld = StoreLock::tryAcquire(recordsFile);
            ASSERT_TRUE(prefsHeld && recordsHeld);
            auto outcome = test::GameProcess(dir.path(), args).finish(20);
            EXPECT_FALSE(outcome.timedOut) << "it waited for the game";
            EXPECT_EQ(outcome.code, 0) << outcome.err;
            EXPECT_EQ(outcome.err, "");
            EXPECT_EQ(outcome.out.rfind(r.printed, 0), 0u) << outcome.out;
        }
        fs::remove(StoreLock::lockFile(file));
        fs::remove(StoreLock::lockFile(recordsFile));
        auto outcome = test::GameProcess(dir.path(), args).finish(20);
        EXPECT_EQ(outcome.code, 0) << outcome.err;
        EXPECT_FALSE(fs::exists(StoreLock::lockFile(file))) << "no lock file left behind";
        EXPECT_FALSE(fs::exists(StoreLock::lockFile(recordsFile))) << "no lock file left behind";
    }
}

TEST(StoreSharing, AGameHoldsTheLockForItsWholeLifeAndAKillFreesIt)
{
    test::TempDir dir;
    const fs::path file = dir / "preferences.json";
    test::GameProcess game(dir.path(), {"--headless", "--frames", "100000000", "--prefs", file.string()});
    bool taken = false;
    for (int i = 0; i < 2000 && !taken && !game.finishedNow(); ++i) {
        taken = !StoreLock::tryAcquire(file);
        if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(taken) << "the game never locked its store: " << game.errSoFar();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(StoreLock::tryAcquire(file)) << "still running, still held";
    game.kill();
    game.finish();
    EXPECT_TRUE(StoreLock::tryAcquire(file)) << "a killed game leaves the store free";
}

// The preferences' and the records' writer threads fail at the same moments (a full disk, a folder
// gone): each failure is one whole line, never two torn into each other.
TEST(StoreWriterLines, TwoWritersFailingAtOnceWriteWholeLines)
{
    test::TempDir dir;
    dir.write("not-a-folder", "a file where the stores' folder should be");
    constexpr int kStores = 4000;
    testing::internal::CaptureStderr();
    {
        std::vector<std::unique_ptr<StoreFile>> stores;
        for (int i = 0; i < kStores; ++i)
            stores.push_back(std::make_unique<StoreFile>(dir / ("not-a-folder/store" + std::to_string(i) + ".json"),
                                                         "preferences file"));
        std::atomic<int> ready{0};
        auto writeHalf = [&stores, &ready](int from) {
            ++ready;
            while (ready < 2) std::this_thread::yield();
            for (int i = from; i < kStores; i += 2) stores[static_cast<std::size_t>(i)]->write("{}");
        };
        std::thread other(writeHalf, 1);
        writeHalf(0);
        other.join();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    std::istringstream lines(err);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_EQ(line.rfind("murkhollow: cannot write ", 0), 0u) << line;
        EXPECT_EQ(line.find("murkhollow:", 1), std::string::npos) << "torn: " << line;
    }
    EXPECT_EQ(count, kStores);
}

// Two stores whose names differ only after the dot keep records of their own, so a game on one
// never waits for a game on the other; records under the names of before are read and kept.
TEST(StoreSharing, EachStoreHasRecordsOfItsOwnAndTheEarlierNamesAreRead)
{
    test::TempDir dir;
    const fs::path json = dir / "p.json";
    const fs::path dat = dir / "p.dat";
    std::ostringstream err;
    RecordedRun died;
    died.ending = "death";
    died.killedBy = "Slime";
    {
        auto first = openRecords(json, err);
        first->add(died);
        ASSERT_TRUE(first->flush());
        ASSERT_TRUE(StoreLock::tryAcquire(FileRecords::besidePreferences(dat)))
            << "the other store's records are locked by this one's game";
        auto second = openRecords(dat, err);
        EXPECT_EQ(second->finishedRuns(), 0u) << "the runs of p.json shown for p.dat";
    }
    EXPECT_EQ(err.str(), "");

    // A store whose records are still in the first format's file, p.records.json: read and converted.
    test::TempDir old;
    RecordsData earlier;
    earlier.runs = {died, died};
    old.write("p.records.json", serializeRecords(earlier));
    auto records = openRecords(old / "p.json", err);
    EXPECT_EQ(records->finishedRuns(), 2u);
    EXPECT_TRUE(fs::exists(old / "p.records.json.converted"));
    EXPECT_TRUE(fs::exists(old / "p.json.records.journal"));
}

}  // namespace
}  // namespace mh
