/*
 * Tests how finished runs are stored: the text format, recovery from a damaged file, a long
 * history, and a writer killed in the middle of its work. All of them build their data with one
 * function that makes run n from n alone, so another process or a later read can work out what
 * each run should hold. The format tests use the serializer and parser directly, and the file
 * tests go through FileRecords and then look at what is on disk.
 */
#include "platform/RecordsFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

namespace mh {
namespace {

// Different remainders of n switch the fields, so nearby runs differ and the optional texts are
// sometimes empty. It must stay free of outside state, because the kill test compares runs written
// by a child process with runs built here.
RecordedRun sampleRun(int n)
{
    RecordedRun run;
    // Pads the seconds to two digits: n = 7 gives "07" and n = 67 gives "07" again, so the time
    // alone does not identify a run.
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
    // Set only when the run got to floor 10: n = 50 has floor 10 and gets 100.5, n = 40 has floor
    // 0 and gets 0.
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
    // The run still in play is kept apart from the finished ones and has to come back as well.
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
        // Puts a run in the target before the read, so a parser that clears or fills it before it
        // fails would be noticed.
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
    // Run 2 has 10 * 2 turns and run 1 has 10, so this text lies in the second run. The new text
    // has the same 11 characters, so nothing else moves.
    const auto at = text.rfind("\"turns\": 20");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, "\"turns\": -4");
    RecordsData out;
    std::string error;
    EXPECT_FALSE(parseRecords(text, out, error));
    EXPECT_EQ(error, "run 2's \"turns\" is not a whole number from 0 up");
}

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
    EXPECT_TRUE(records.data().runs.empty());
    // Must hold before the path is read below, so the test stops here if no file was kept.
    ASSERT_TRUE(records.keptDamagedFile());
    EXPECT_EQ(test::TempDir::read(*records.keptDamagedFile()), damaged) << "the damaged bytes are kept as they were";

    // The next write makes a whole file again; the kept one stays.
    records.add(sampleRun(3));
    ASSERT_TRUE(records.flush());
    FileRecords again(file);
    again.load();
    EXPECT_EQ(again.data().runs, std::vector<RecordedRun>{sampleRun(3)});
    EXPECT_EQ(test::TempDir::read(*records.keptDamagedFile()), damaged);
}

TEST(RecordsFile, ADamagedFileFallsBackToItsLastGoodCopy)
{
    test::TempDir dir;
    const auto file = dir / "records.json";
    {
        FileRecords records(file);
        records.add(sampleRun(1));
        ASSERT_TRUE(records.flush());
        records.add(sampleRun(2));
        ASSERT_TRUE(records.flush());  // the first state is now the last good copy
    }
    // Overwrites the file with both runs, so only the copy from the first flush is left to
    // restore.
    dir.write("records.json", "{\"murkhollow-records\": 1, \"ru");
    FileRecords records(file);
    testing::internal::CaptureStderr();
    records.load();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("restored the last good copy"), std::string::npos) << err;
    // The restored state is one flush old: run 1 is back, and run 2, which was only in the
    // overwritten file, is lost.
    EXPECT_EQ(records.data().runs, std::vector<RecordedRun>{sampleRun(1)});
}

// Years of play pass the preferences' 4 MiB limit; that is not damage in a records file.
TEST(RecordsFile, ALongHistoryIsNotTakenForDamage)
{
    test::TempDir dir;
    const auto file = dir / "records.json";
    {
        FileRecords records(file);
        for (int n = 0; n < 12000; ++n) records.add(sampleRun(n));
        ASSERT_TRUE(records.flush());
    }
    // Makes sure the history really passes 4 MiB, which takes about 350 bytes a run; a smaller
    // file would pass without testing the limit.
    ASSERT_GT(std::filesystem::file_size(file), std::size_t{4} << 20);
    FileRecords records(file);
    testing::internal::CaptureStderr();
    records.load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(records.data().runs.size(), 12000u);
}

// As the preferences' kill test: a writer adding a run per flush, killed at random moments; the file
// left is always one whole flushed state, never older than the last one seen.
TEST(RecordsFile, AKilledWriterNeverLeavesAHalfWrittenFile)
{
    test::TempDir dir;
    const auto file = dir / "murkhollow/preferences.records.json";
    // Gives the number of runs, -1 if the file does not parse, or -2 if run i is not the one built
    // from i. It parses the file directly, since a load through FileRecords could restore an older
    // copy and hide the damage.
    auto runsIn = [&file]() -> int {
        RecordsData data;
        std::string error;
        if (!parseRecords(test::TempDir::read(file), data, error)) return -1;
        for (std::size_t i = 0; i < data.runs.size(); ++i)
            if (data.runs[i] != sampleRun(static_cast<int>(i))) return -2;
        return static_cast<int>(data.runs.size());
    };
    {
        // Writes one run first, so there is a whole file to read before the first child has
        // flushed, and last can start at 1.
        FileRecords seed(file);
        seed.add(sampleRun(0));
        ASSERT_TRUE(seed.flush());
    }
    // A fixed seed gives the same delays in each test run, though the moment a kill lands still
    // depends on timing.
    std::mt19937 rng(20261224);
    int last = 1;
    for (int round = 0; round < 150; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop, so it cannot go on into the parent's checks. Only the
        // kill ends it.
        if (child == 0) {
            FileRecords records(file);
            records.load();
            // Goes on from the number of runs loaded, so that run n always stands at index n, as
            // runsIn expects.
            for (int n = static_cast<int>(records.data().runs.size());; ++n) {
                records.add(sampleRun(n));
                // Odd runs are written in the background and even ones at once, so the kill can
                // fall into either kind of write.
                if (n % 2) records.flushSoon();
                else records.flush();
            }
        }
        // Waits up to about five seconds for the child to get at least one new run to disk. The
        // file is read while the child writes, and an error code counts as no progress.
        for (int waited = 0; waited < 5000 && runsIn() <= last; ++waited) ::usleep(1000);
        ::usleep(static_cast<useconds_t>(rng() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        // Collects the child before the file is judged, so nothing is writing any more and no dead
        // process is left over.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // False if the child ended by itself, in which case the round would not have tested a
        // kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        const int now = runsIn();
        ASSERT_GE(now, last) << "round " << round << ": the file is torn (-1), mixed (-2) or went back";
        last = now;
    }
    EXPECT_GT(last, 1) << "no flush ever completed, so nothing was tested";
}

}  // namespace
}  // namespace mh
