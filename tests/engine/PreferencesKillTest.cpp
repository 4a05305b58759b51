#include "platform/PreferencesFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

namespace mh {
namespace {

// State n of the writer: three keys whose values all follow from n, and a body whose length
// changes with n, so a torn or mixed file cannot pass for a whole state.
void writeState(Preferences& prefs, int n)
{
    prefs.setInt("Step", n);
    prefs.setFloat("Half", static_cast<float>(n) / 2.0f);
    prefs.setString("Body",
                    std::string(static_cast<std::size_t>((n * 37) % 3000 + 1), static_cast<char>('a' + n % 26)));
}

// The step of the whole state in `file`, or -1 with a failure recorded.
int checkWholeState(const std::filesystem::path& file)
{
    PrefMap values;
    std::string error;
    if (!parsePreferences(test::TempDir::read(file), values, error)) {
        ADD_FAILURE() << file << " does not parse: " << error;
        return -1;
    }
    MemoryPreferences expected;
    int n = std::get<std::int32_t>(values.at("Step"));
    writeState(expected, n);
    EXPECT_EQ(values, expected.values()) << file << " is not the whole state " << n;
    return n;
}

// The step in `file` as it stands, or -1 while it cannot be read.
int stepNow(const std::filesystem::path& file)
{
    PrefMap values;
    std::string error;
    if (!parsePreferences(test::TempDir::read(file), values, error)) return -1;
    auto it = values.find("Step");
    return it != values.end() && std::holds_alternative<std::int32_t>(it->second) ? std::get<std::int32_t>(it->second) : -1;
}

// Flushed on the caller's thread, or handed to the writer thread as the game's frames do.
class PreferencesCrash : public ::testing::TestWithParam<bool> {};

TEST_P(PreferencesCrash, KilledWhileFlushingTheFileIsAlwaysOneFlushedState)
{
    const bool inBackground = GetParam();
    test::TempDir dir;
    const auto file = dir / "murkhollow/preferences.json";
    {
        FilePreferences seed(file);
        writeState(seed, 0);
        ASSERT_TRUE(seed.flush());
    }

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int lastStep = 0;
    int kills = 0;
    for (int round = 0; round < 300; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Carries on from whatever the last run left, flushing as fast as it can until killed.
            FilePreferences prefs(file);
            prefs.load();
            for (int n = prefs.getInt("Step") + 1;; ++n) {
                writeState(prefs, n);
                if (inBackground) prefs.flushSoon();
                else prefs.flush();
            }
        }
        // Every kill falls among the writer's flushes, however slow the disk: first this run's
        // first flush (waited for at most five seconds), then a random moment more.
        for (int waited = 0; waited < 5000 && stepNow(file) <= lastStep; ++waited) ::usleep(1000);
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;
        ++kills;

        int step = checkWholeState(file);
        ASSERT_GE(step, lastStep) << "the file went back to an older state";
        lastStep = step;
        auto lastGood = file;
        lastGood += ".last-good";
        if (std::filesystem::exists(lastGood)) {
            EXPECT_LE(checkWholeState(lastGood), step);
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_EQ(kills, 300);
    EXPECT_GT(lastStep, 0) << "no flush ever completed, so nothing was tested";
}

INSTANTIATE_TEST_SUITE_P(Flush, PreferencesCrash, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InTheBackground" : "OnTheCallersThread"; });

}  // namespace
}  // namespace mh
