// The saved run survives the game being killed at any moment: whatever the file holds after a
// SIGKILL is exactly the store as it stood at the end of one frame of the same run, so the last
// completed save is whole and nothing later is half-written.

#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "platform/PreferencesFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace mh {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kSeed = 4242;
constexpr long kFrames = 6000;
constexpr double kFrame = 1.0 / 60.0;

// A fight that only ever taps nodes that always exist: a card slot (played at once when it needs
// no target) and the will bar, turn after turn, so enemy turns, deaths and new floors all save.
std::string fightScript()
{
    std::string script;
    for (int turn = 0; turn < 40; ++turn)
        script += "tap Player/HUD/ActionCards/#2\nwait 0.3\ntap Player/HUD/Willpower/Card\nwait 2.2\n";
    return script;
}

PrefMap readStore(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    PrefMap values;
    std::string error;
    EXPECT_TRUE(parsePreferences(text.str(), values, error)) << file << ": " << error;
    return values;
}

// The same run in this process, exactly as the headless runner plays it: every distinct state the
// store passes through at the end of a frame, starting with the one it was loaded with.
std::vector<PrefMap> storeStates(const PrefMap& initial, const std::string& script)
{
    SessionConfig config;
    auto prefs = std::make_unique<MemoryPreferences>();
    prefs->replaceAll(initial);
    config.prefs = std::move(prefs);
    config.seed = kSeed;
    config.ads = false;
    GameSession session(std::move(config));
    session.start("Game");

    std::vector<PrefMap> states{initial};
    auto record = [&] {
        if (session.prefs().values() != states.back()) states.push_back(session.prefs().values());
    };
    ScriptPlayer player(parseScript(script, "fight"));
    while (!player.finished()) {
        player.beforeFrame(session.tree());
        session.frame(kFrame);
        player.afterFrame(kFrame);
        record();
    }
    for (long i = 0; i < kFrames; ++i) {
        session.frame(kFrame);
        record();
    }
    return states;
}

pid_t launch(const fs::path& prefs, const fs::path& script, const fs::path& log)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen(log.c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        std::string seed = std::to_string(kSeed);
        std::string frames = std::to_string(kFrames);
        execl(MURKHOLLOW_BINARY, MURKHOLLOW_BINARY, "--headless", "--no-ads", "--scene", "Game", "--seed",
              seed.c_str(), "--script", script.c_str(), "--frames", frames.c_str(), "--prefs", prefs.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "murkhollow-kill-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(SavedRunKill, EveryKillLeavesAStoreThatOneFrameOfTheRunEndedWith)
{
    TempDir dir;
    const fs::path prefs = dir.path() / "preferences.json";
    const fs::path scriptFile = dir.path() / "fight.txt";
    const fs::path log = dir.path() / "stderr.txt";
    std::ofstream(scriptFile) << fightScript();

    std::mt19937 rng(std::random_device{}());
    PrefMap current;  // the first launch finds no file: a new run
    double fullRun = 0;
    int killed = 0;
    for (int round = 0; round < 6; ++round) {
        std::vector<PrefMap> states = storeStates(current, fightScript());
        ASSERT_GT(states.size(), 10u) << "the scripted fight hardly saved anything";

        auto began = std::chrono::steady_clock::now();
        pid_t pid = launch(prefs, scriptFile, log);
        ASSERT_GT(pid, 0);
        int status = 0;
        if (round == 0) {
            // The first run goes to its end, to learn how long a whole run takes here.
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            fullRun = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed; see " << log;
        } else {
            std::uniform_real_distribution<double> moment(0.1 * fullRun, 0.9 * fullRun);
            std::this_thread::sleep_for(std::chrono::duration<double>(moment(rng)));
            kill(pid, SIGKILL);
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            if (WIFSIGNALED(status)) ++killed;
        }

        ASSERT_TRUE(fs::exists(prefs)) << "round " << round;
        PrefMap stored = readStore(prefs);
        bool matches = std::find(states.begin(), states.end(), stored) != states.end();
        EXPECT_TRUE(matches) << "round " << round << ": the file holds a store no frame of the run ended with";
        EXPECT_EQ(stored.count("BETA_SaveData"), 1u) << "round " << round;
        current = stored;  // the next launch restarts on what the kill left
    }
    EXPECT_GE(killed, 3) << "too few launches were still running when killed";
}

}  // namespace
}  // namespace mh
