/*
 * Runs the records command against real files in a temporary folder and checks its exit code, its
 * two output streams and the files it leaves. Each test first writes a history through FileRecords
 * and flushes it; the command is then given only the preferences path and has to find the same
 * records from that. The fixture holds three ordinary runs, while the free-standing tests build
 * their own history for control characters, extreme numbers and a history with no finished run.
 */
#include "app/RecordsCommand.h"
#include "platform/RecordsFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

namespace mh {
namespace {

class RecordsCommand : public ::testing::Test {
protected:
    RecordsCommand()
    {
        FileRecords records(FileRecords::besidePreferences(prefs));
        // Oldest first, since the list shows the last one added as number 1. For n = 2 this gives
        // floor 8, abandoned, no killer; for n = 1 floor 4, killed by Slime, one Slime killed.
        for (int n = 0; n < 3; ++n) {
            RecordedRun run;
            run.endedAt = "2026-12-2" + std::to_string(n) + "T10:00:00";
            run.ending = n == 2 ? "abandon" : "death";
            run.killedBy = n == 2 ? "" : "Slime";
            run.floor = 4 * n;
            run.seed = 14962352 + static_cast<std::uint64_t>(n);
            run.enemiesKilled = {{"Slime", n}};
            records.add(run);
        }
        records.flush();
    }
    int run(std::vector<std::string> args)
    {
        // The streams are shared by successive calls in a test, so the old text is dropped first;
        // otherwise a check could match what an earlier call printed.
        out.str("");
        err.str("");
        return runRecordsCommand(args, prefs, out, err);
    }

    test::TempDir dir;
    std::filesystem::path prefs = dir / "preferences.json";
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(RecordsCommand, ListsNewestFirstShowsOneAndExportsAll)
{
    ASSERT_EQ(run({"list"}), 0) << err.str();
    // The seed is padded to nine digits and split in threes: 14962352 + 2 = 14962354 prints as
    // 014-962-354.
    EXPECT_EQ(out.str(), "1\t2026-12-22T10:00:00\tfloor 8\tabandoned\tlevel 1\tseed 014-962-354\n"
                         "2\t2026-12-21T10:00:00\tfloor 4\tkilled by Slime\tlevel 1\tseed 014-962-353\n"
                         "3\t2026-12-20T10:00:00\tfloor 0\tkilled by Slime\tlevel 1\tseed 014-962-352\n");

    // Number 2 in the list is the run added with n = 1.
    ASSERT_EQ(run({"show", "2"}), 0) << err.str();
    EXPECT_NE(out.str().find("floor\t4\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("enemies killed\tSlime 1\n"), std::string::npos) << out.str();

    const auto exported = dir / "out.json";
    ASSERT_EQ(run({"export", exported.string()}), 0) << err.str();
    RecordsData back;
    std::string error;
    ASSERT_TRUE(parseRecords(test::TempDir::read(exported), back, error)) << error;
    ASSERT_EQ(back.runs.size(), 3u);
    EXPECT_EQ(back.runs[1].killedBy, "Slime");
}

TEST_F(RecordsCommand, AWrongRequestSaysSoAndChangesNothing)
{
    const FileRecords files(FileRecords::besidePreferences(prefs));
    const std::string before = test::TempDir::read(files.journalFile());
    // An empty text here would let the final comparison pass without a journal to compare.
    ASSERT_NE(before, "");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    // Code 2 goes with a malformed request, answered with the usage text; code 1 with one that is
    // understood but cannot be met. 2x must not be taken for run 2, which exists.
    const Case cases[] = {
        {{}, 2, "usage: murkhollow records"},
        {{"show"}, 2, "usage: murkhollow records"},
        {{"show", "4"}, 1, "no run 4 (the runs are 1 to 3"},
        {{"show", "0"}, 1, "no run 0"},
        {{"show", "2x"}, 1, "no run 2x"},
        {{"export", (dir / "no/such/folder/out.json").string()}, 1, "cannot write"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.code);
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
    EXPECT_EQ(test::TempDir::read(files.journalFile()), before);
}

// Names in the records are the file's to say: whatever bytes they hold, and however large the
// numbers beside them, a run is one line in the list and one field per line in show, with no byte
// that a terminal would act on.
TEST(RecordsCommandOnStrangeRuns, StoredNamesAreEscapedAndExtremeNumbersShownAsKept)
{
    test::TempDir dir;
    const auto prefs = dir / "preferences.json";
    RecordedRun run;
    run.endedAt = "2026-12-24T10:00:00\n2\t2026-01-01\tfloor 99";
    run.ending = "death";
    run.killedBy = "Slime\x1b]0;owned\x07\x1b[2J";
    run.daily = "2026-12-24\r";
    run.cardsPlayed = {{"Slash\n3\tfake", std::numeric_limits<int>::max()}};
    // The literal is split because a hex escape takes every hex digit that follows, so 31 would be
    // read as part of it.
    run.enemiesKilled = {{"\x9b"
                          "31m",
                          5}};
    run.turns = std::numeric_limits<int>::max();
    run.playSeconds = 1e300;
    run.secondsToFloor10 = std::numeric_limits<double>::infinity();
    run.floor = std::numeric_limits<int>::max();
    {
        FileRecords records(FileRecords::besidePreferences(prefs));
        records.add(run);
        ASSERT_TRUE(records.flush());
    }
    for (const char* verb : {"list", "show"}) {
        SCOPED_TRACE(verb);
        std::ostringstream out, err;
        const std::vector<std::string> args =
            std::string(verb) == "list" ? std::vector<std::string>{"list"} : std::vector<std::string>{"show", "1"};
        ASSERT_EQ(runRecordsCommand(args, prefs, out, err), 0) << err.str();
        const std::string text = out.str();
        // char may be signed; without the cast, bytes from 0x80 up would compare as negative and
        // fail.
        for (char c : text)
            EXPECT_TRUE(c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 0x20) << int(c) << " in " << text;
        EXPECT_EQ(text.find('\x1b'), std::string::npos);
        if (std::string(verb) == "list") {
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        } else {
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14) << text;
            // The largest int, 2147483647, comes out as the bound 2000000000, and 1e300 seconds as
            // 1000000000.
            EXPECT_NE(text.find("turns\t2000000000\n"), std::string::npos) << text;
            EXPECT_NE(text.find("seconds played\t1000000000\n"), std::string::npos) << text;
            EXPECT_NE(text.find("killed by Slime\\x1b]0;owned\\x07\\x1b[2J"), std::string::npos) << text;
        }
    }
}

// The first run still in play: the history has no finished run to show.
TEST(RecordsCommandOnAFirstRun, ShowSaysThereAreNoRunsYet)
{
    test::TempDir dir;
    const auto prefs = dir / "preferences.json";
    {
        FileRecords records(FileRecords::besidePreferences(prefs));
        RecordedRun inPlay;
        inPlay.turns = 3;
        // No run is added, so the count of finished runs stays at zero although something was
        // written.
        records.setInPlay(inPlay);
        ASSERT_TRUE(records.flush());
    }
    std::ostringstream out, err;
    EXPECT_EQ(runRecordsCommand({"show", "1"}, prefs, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("no runs recorded yet"), std::string::npos) << err.str();
    // The range given for an unknown number, as in 1 to 3, would read 1 to 0 here.
    EXPECT_EQ(err.str().find("1 to 0"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace mh
