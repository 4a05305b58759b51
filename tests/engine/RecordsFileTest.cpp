/*
 * Checks that recorded runs survive being written, read back, damaged and cut short. Runs are made
 * by number with sampleRun, so a test needs only a range of numbers to know what a history must
 * hold, and newestFirst spells that range out in the order the store returns it. The format tests
 * pass text straight between the writing and parsing functions. The file tests open a FileRecords
 * on a temporary path, and most then open a second one on the same path to see what reached the
 * disk.
 */
#include "platform/RecordsFile.h"
#include "platform/Printable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace mh {
namespace {

// What is set here derives from n alone, so equal numbers give equal runs and a test can rebuild
// the expected one. n = 7 gives a death by Slime on floor 7 at level 1, 21 coins, 70 turns, easy
// mode on and no daily. Turns and seed differ for each n, while endedAt repeats every 60 runs, so
// order in these tests rests on position rather than on time.
RecordedRun sampleRun(int n)
{
    RecordedRun run;
    run.endedAt = "2026-12-24T18:05:" + std::string(n % 60 < 10 ? "0" : "") + std::to_string(n % 60);
    run.ending = n % 3 == 0 ? "abandon" : "death";
    run.floor = n % 40;
    run.killedBy = n % 3 == 0 ? "" : "Slime";
    run.level = 1 + n % 7;
    run.coins = n * 3;
    run.cardsPlayed = {{"Slash", n}, {"Heal", 2 * n}, {"Crossbow", 1}};
    run.enemiesKilled = {{"Slime", n % 5}, {"Slertch", n % 2}};
    run.turns = 10 * n;
    run.playSeconds = 12.25 * n;
    // Set only for runs that got to floor 10 or beyond: n = 12 gives 100.5, while n = 45 is on
    // floor 5 and gives 0.
    run.secondsToFloor10 = n % 40 >= 10 ? 100.5 : 0;
    run.seed = 999'999'999ull - static_cast<std::uint64_t>(n);
    run.daily = n % 4 == 0 ? "2026-12-24" : "";
    run.easyMode = n % 2 == 1;
    run.gameSpeed = n % 2 == 0 ? 1.0f : 2.0f;
    return run;
}

TEST(RecordsFormat, EveryFieldReadsBackAsWritten)
{
    RecordsData data;
    for (int n = 0; n < 5; ++n) data.runs.push_back(sampleRun(n));
    data.inPlay = sampleRun(7);
    RecordsData back;
    std::string error;
    ASSERT_TRUE(parseRecords(serializeRecords(data), back, error)) << error;
    EXPECT_EQ(back, data);
}

TEST(RecordsFormat, DamageIsNamedAndNothingIsHalfRead)
{
    struct Case {
        const char* text;
        const char* says;
    };
    // Each text gets past the check that stops the one before it: cut-off JSON, no format key, a
    // version other than 1, no list, a list entry of the wrong type, an entry lacking a field.
    const Case cases[] = {
        {R"({"murkhollow-records": 1, "runs": [)", "not valid JSON"},
        {R"({"runs": []})", "not a records file"},
        {R"({"murkhollow-records": 2, "runs": []})", "unknown records format version 2"},
        {R"({"murkhollow-records": 1})", "no \"runs\" list"},
        {R"({"murkhollow-records": 1, "runs": [7]})", "run 1 is not an object"},
        {R"({"murkhollow-records": 1, "runs": [{"ending": "death"}]})", "run 1 has no \"endedAt\""},
    };
    for (const auto& c : cases) {
        RecordsData out;
        // A run put in beforehand shows whether a failing parse touches its output.
        out.runs.push_back(sampleRun(1));
        std::string error;
        EXPECT_FALSE(parseRecords(c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(out.runs.size(), 1u) << "a failed read leaves what was there";
    }

    // One bad field in an otherwise whole run: named with its run.
    RecordsData two;
    two.runs = {sampleRun(1), sampleRun(2)};
    std::string text = serializeRecords(two);
    // Run 2 has 10 * 2 = 20 turns and run 1 has 10, so the match falls in the second run. Old and
    // new text are both 11 characters long.
    const auto at = text.rfind("\"turns\": 20");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, "\"turns\": -4");
    RecordsData out;
    std::string error;
    EXPECT_FALSE(parseRecords(text, out, error));
    EXPECT_EQ(error, "run 2's \"turns\" is not a whole number from 0 to 2000000000");
}

// Every entry the game writes reads back as it was: a run, the run in play, the summary.
TEST(RecordsFormat, EntriesReadBackAsWritten)
{
    for (int n = 0; n < 5; ++n) {
        RecordedRun back;
        std::string error;
        const std::string line = journalEntry(sampleRun(n));
        // The first line break is the last character, so there is none inside; the parser below is
        // given the line without it.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
        ASSERT_TRUE(parseJournalEntry(line.substr(0, line.size() - 1), back, error)) << error;
        EXPECT_EQ(back, sampleRun(n));
    }
    std::optional<RecordedRun> inPlay;
    std::uint64_t follows = 0;
    std::string error;
    ASSERT_TRUE(parseInPlay(serializeInPlay(sampleRun(7), 41), inPlay, follows, error)) << error;
    EXPECT_EQ(inPlay, sampleRun(7));
    EXPECT_EQ(follows, 41u);

    TotalsAt at{{}, 300, 123456};
    for (int n = 0; n < 300; ++n) at.totals.add(sampleRun(n));
    TotalsAt back;
    ASSERT_TRUE(parseTotals(serializeTotals(at), back, error)) << error;
    EXPECT_EQ(back.totals, at.totals);
    EXPECT_EQ(back.entries, 300u);
    EXPECT_EQ(back.journalBytes, 123456u);
    EXPECT_EQ(back.totals.lastRuns.size(), RecordsTotals::kChartRuns);
}

// The most a run can hold, and more than that: what is kept is always within what the reader
// takes, and reads back as kept; the totals add up without wrapping.
TEST(RecordsFormat, ExtremeValuesAreKeptWithinWhatTheReaderTakes)
{
    struct Case {
        const char* what;
        void (*set)(RecordedRun&);
    };
    // The long name is 255 + 2 + 300 bytes, so a cut after 256 bytes would part the two bytes of
    // the accented character.
    const Case cases[] = {
        {"turns at the largest int", [](RecordedRun& r) { r.turns = std::numeric_limits<int>::max(); }},
        {"negative counts", [](RecordedRun& r) { r.coins = -5, r.floor = std::numeric_limits<int>::min(); }},
        {"kills at the largest int",
         [](RecordedRun& r) {
             r.enemiesKilled = {{"Slime", std::numeric_limits<int>::max()}, {"Troll", -2}};
         }},
        {"seconds past any play", [](RecordedRun& r) { r.playSeconds = r.secondsToFloor10 = 1e300; }},
        {"seconds not a number", [](RecordedRun& r) { r.playSeconds = std::nan(""); }},
        {"a speed of nothing", [](RecordedRun& r) { r.gameSpeed = 0; }},
        {"a name too long, cut inside a character",
         [](RecordedRun& r) { r.killedBy = std::string(255, 'x') + "\xc3\xa9" + std::string(300, 'y'); }},
        {"bytes that are not UTF-8", [](RecordedRun& r) { r.killedBy = "\xff\xfe\x1b[2J"; }},
        {"a thousand kinds",
         [](RecordedRun& r) {
             for (int i = 0; i < 1000; ++i) r.cardsPlayed["card" + std::to_string(i)] = i;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordedRun run = sampleRun(4);
        c.set(run);
        const RecordedRun kept = withinBounds(run);
        RecordedRun back;
        std::string error;
        const std::string line = journalEntry(kept);
        ASSERT_TRUE(parseJournalEntry(line.substr(0, line.size() - 1), back, error)) << error;
        // Bytes that are not UTF-8 may not come back unchanged, so for them only the parse and the
        // size are checked.
        if (isValidUtf8(kept.killedBy)) {
            EXPECT_EQ(back, kept);
        }
        EXPECT_LE(line.size(), kMostEntryBytes);

        MemoryRecords records;
        // The raw run goes in, not the bounded one, so add itself has to keep the totals within
        // limits.
        for (int i = 0; i < 3; ++i) records.add(run);
        const RecordsTotals& t = records.totals();
        EXPECT_GE(t.deepestFloor, 0);
        // Three runs can each bring at most kMostRecordedCount kills of a kind; the product is
        // widened first, as it need not fit an int.
        for (const auto& [kind, n] : t.killsByKind) EXPECT_LE(n, 3ull * kMostRecordedCount) << kind;
        TotalsAt back3;
        ASSERT_TRUE(parseTotals(serializeTotals({t, 3, 0}), back3, error)) << error;
    }
}

// Numbers from `from` up to but not including `to`, highest first: (11997, 12000) gives 11999,
// 11998, 11997, and equal bounds give an empty list. The loop compares before it decrements, so
// `from` itself is included.
std::vector<RecordedRun> newestFirst(int from, int to)
{
    std::vector<RecordedRun> runs;
    for (int n = to; n-- > from;) runs.push_back(sampleRun(n));
    return runs;
}

// A records file of the first format is damaged: one line, its bytes kept, and the game starts.
TEST(RecordsFile, ADamagedFileIsReportedInOneLineKeptAsItWasAndTheGameStarts)
{
    test::TempDir dir;
    const auto file = dir / "murkhollow/preferences.records.json";
    const std::string damaged = std::string("{\"murkhollow-records\": 1, \"runs\": [{\"floor\": 3\0\xff", 40);
    dir.write("murkhollow/preferences.records.json", damaged);

    FileRecords records(file);
    testing::internal::CaptureStderr();
    records.load();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("records file " + file.string() + " is damaged (not valid JSON"), std::string::npos) << err;
    EXPECT_NE(err.find("starting with no records"), std::string::npos) << err;
    EXPECT_EQ(records.finishedRuns(), 0u);
    ASSERT_TRUE(records.keptDamagedFile());
    EXPECT_EQ(test::TempDir::read(*records.keptDamagedFile()), damaged) << "the damaged bytes are kept as they were";

    // The next run starts a journal; the kept file stays.
    records.add(sampleRun(3));
    ASSERT_TRUE(records.flush());
    // A second object reads from the disk alone, so this shows what was written rather than what
    // the first one remembers.
    FileRecords again(file);
    again.load();
    EXPECT_EQ(again.newest(0, 10), std::vector<RecordedRun>{sampleRun(3)});
    EXPECT_EQ(test::TempDir::read(*records.keptDamagedFile()), damaged);
}

// Records of the first format are converted at the first start, the run in play with them; the
// file is kept beside as NAME.converted, and a damaged one falls back to its last good copy.
TEST(RecordsFile, TheFirstFormatIsConvertedAndKept)
{
    // The last-good copy is written before run 29 is appended, so falling back to it loses that
    // one run: 30 are read from the whole file, 29 from the copy.
    struct Case {
        const char* what;
        bool damageCurrent;
        int runs;  // read
    } cases[] = {{"whole", false, 30}, {"damaged, from its last good copy", true, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const auto file = dir / "p.records.json";
        RecordsData first;
        for (int n = 0; n < 29; ++n) first.runs.push_back(sampleRun(n));
        first.inPlay = sampleRun(99);
        dir.write("p.records.json.last-good", serializeRecords(first));
        first.runs.push_back(sampleRun(29));
        dir.write("p.records.json",
                  c.damageCurrent ? std::string("{\"murkhollow-records\": 1, \"ru") : serializeRecords(first));
        {
            FileRecords records(file);
            testing::internal::CaptureStderr();
            records.load();
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(err.empty(), !c.damageCurrent) << err;
            EXPECT_EQ(records.finishedRuns(), static_cast<std::uint64_t>(c.runs));
            EXPECT_EQ(records.newest(0, 100), newestFirst(0, c.runs));
            EXPECT_EQ(records.inPlay(), sampleRun(99));
            EXPECT_TRUE(std::filesystem::exists(dir / "p.records.json.converted"));
            // The next number in sequence, 30 or 29, so the expected history is unbroken from 0.
            records.add(sampleRun(c.runs));
            ASSERT_TRUE(records.flush());
        }
        FileRecords again(file);
        testing::internal::CaptureStderr();
        again.load();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "converted once";
        EXPECT_EQ(again.newest(0, 100), newestFirst(0, c.runs + 1));
    }
}

// Years of play: a start reads the summary, not the history, and pages are read on demand. The
// summary lost or behind the journal (a kill between the two) is made good from the journal.
TEST(RecordsFile, ALongHistoryIsReadByItsSummaryAndPagesOnDemand)
{
    test::TempDir dir;
    const auto file = dir / "records.json";
    FileRecords written(file);
    written.load();
    std::string behind;  // the summary as it stood 1,000 runs before the end
    for (int n = 0; n < 12000; ++n) {
        written.add(sampleRun(n));
        // The flush must come before the summary is read below: after n = 10999 it has covered
        // 11,000 runs, 1,000 short of the end.
        if (n % 1000 == 999) {
            ASSERT_TRUE(written.flush());
        }
        if (n == 10999) behind = test::TempDir::read(written.summaryFile());
    }
    ASSERT_TRUE(written.flush());
    const RecordsTotals totals = written.totals();
    EXPECT_EQ(totals.runs, 12000u);

    // Each case spoils the files left by the one before, so the loop has to put them back at its
    // end. The second case removes both the summary and its last-good copy, or the copy could
    // stand in for it.
    struct Case {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"as written", [] {}},
        {"no summary",
         [&] {
             std::filesystem::remove(written.summaryFile());
             std::filesystem::remove(written.summaryFile().string() + ".last-good");
         }},
        {"a summary behind the journal", [&] { std::ofstream(written.summaryFile()) << behind; }},
        {"a run cut short by a kill after the last",
         [&] { std::ofstream(written.journalFile(), std::ios::app) << journalEntry(sampleRun(1)).substr(0, 60); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        FileRecords records(file);
        testing::internal::CaptureStderr();
        records.load();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(records.totals(), totals);
        EXPECT_EQ(records.newest(0, 3), newestFirst(11997, 12000));
        // newest skips as many runs as its first argument, counted from the latest: 11999 - 5000 =
        // 6999, then 6998. Past 11,999 runs only run 0 is left, so asking for five returns one.
        EXPECT_EQ(records.newest(5000, 2), newestFirst(6998, 7000));
        EXPECT_EQ(records.newest(11999, 5), newestFirst(0, 1));
        records.add(sampleRun(12000));
        ASSERT_TRUE(records.flush());
        EXPECT_EQ(records.newest(0, 2), newestFirst(11999, 12001)) << "appended after the last whole run";
        FileRecords reread(file);
        reread.load();
        EXPECT_EQ(reread.finishedRuns(), 12001u);
        // Back as it was for the next case.
        std::filesystem::resize_file(records.journalFile(), std::filesystem::file_size(records.journalFile()) -
                                                                journalEntry(sampleRun(12000)).size());
        // The summary now counts a run that was just cut off the journal, so it and its copy are
        // removed and the fresh load counts the journal again.
        std::filesystem::remove(records.summaryFile());
        std::filesystem::remove(records.summaryFile().string() + ".last-good");
        FileRecords back(file);
        back.load();
        ASSERT_TRUE(back.flush());
    }
}

// A damaged entry in the middle of the journal is named in one line and passed over; the runs
// around it are all there.
TEST(RecordsFile, ADamagedEntryIsPassedOverAndTheRestKept)
{
    test::TempDir dir;
    std::string text = kJournalHeader;
    // Entry 2 is unreadable but still ends with a line break, which is what keeps entry 3 apart
    // from it.
    for (int n = 0; n < 5; ++n) text += n == 2 ? std::string("{\"floor\": \x01garbage\n") : journalEntry(sampleRun(n));
    FileRecords records(dir / "records.json");
    dir.write(records.journalFile().filename().string(), text);
    testing::internal::CaptureStderr();
    records.load();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("has 1 damaged entry"), std::string::npos) << err;
    // The two counts part here: totals add up only what could be read, while finishedRuns counts
    // entries, readable or not.
    EXPECT_EQ(records.totals().runs, 4u);
    EXPECT_EQ(records.finishedRuns(), 5u) << "the damaged entry still counts as a run that ended";
    EXPECT_EQ(records.newest(0, 10),
              (std::vector<RecordedRun>{sampleRun(4), sampleRun(3), sampleRun(1), sampleRun(0)}));
    EXPECT_EQ(test::TempDir::read(records.journalFile()), text) << "nothing rewritten";
}

// A writer adding a run per flush, killed at random moments: the journal left always holds whole
// runs, in order, never fewer than were seen before.
TEST(RecordsFile, AKilledWriterNeverLeavesAHalfWrittenRun)
{
    test::TempDir dir;
    const auto file = dir / "murkhollow/preferences.records.json";
    std::filesystem::create_directories(file.parent_path());
    // While the writer runs, only the count is read (the summary and the journal's tail); once it is
    // killed, every run is read back and compared.
    auto countIn = [&file]() -> int {
        FileRecords records(file);
        testing::internal::CaptureStderr();
        records.load();
        // Any message from the load counts as damage. While the writer is running, -1 merely makes
        // the waiting loop try again.
        if (!testing::internal::GetCapturedStderr().empty()) return -1;
        return static_cast<int>(records.finishedRuns());
    };
    auto runsIn = [&file]() -> int {
        FileRecords records(file);
        testing::internal::CaptureStderr();
        records.load();
        if (!testing::internal::GetCapturedStderr().empty()) return -1;
        const auto n = static_cast<int>(records.finishedRuns());
        // The writer adds sampleRun(0), sampleRun(1) and so on, so n runs must be exactly the
        // numbers below n; a gap, a repeat or a swap gives -2.
        if (records.newest(0, static_cast<std::size_t>(n)) != newestFirst(0, n)) return -2;
        return n;
    };
    std::mt19937 rng(20261224);
    int last = 0;
    for (int round = 0; round < 150; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileRecords records(file);
            records.load();
            // Starts from the count on disk, so numbers go on where the killed writer stopped. The
            // loop has no end condition: the child stays in it until the signal comes and so does
            // not run on into the rest of the test.
            for (int n = static_cast<int>(records.finishedRuns());; ++n) {
                records.add(sampleRun(n));
                records.setInPlay(sampleRun(n + 1));
                if (n % 2) records.flushSoon();
                else records.flush();
            }
        }
        // Waits until at least one new run is on disk, for up to 5000 tries with 1 ms of sleep
        // each, so that a round makes progress before the kill. The delay after it, 0 to 2999
        // microseconds, moves the moment of the kill about.
        for (int waited = 0; waited < 5000 && countIn() <= last; ++waited) ::usleep(1000);
        ::usleep(static_cast<useconds_t>(rng() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        const int now = runsIn();
        ASSERT_GE(now, last) << "round " << round << ": damaged (-1), mixed (-2) or went back";
        last = now;
    }
    EXPECT_GT(last, 1) << "no flush ever completed, so nothing was tested";
}

}  // namespace
}  // namespace mh
