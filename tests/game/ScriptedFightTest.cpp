#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace mh::test {
namespace {

struct FeedLine {
    long frame;
    std::string text;
};

// Runs the real binary with its standard output sent to `out`; returns the exit status.
int runTo(std::vector<std::string> args, const std::filesystem::path& out)
{
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The fight script of tests/scripts plays two player turns on the first floor; whatever the
// enemies do, the feed must show a card played on an enemy, the enemies answering, and a card
// played again in the next player turn.
TEST(ScriptedFight, TheBinaryPlaysAPlayerTurnTheEnemiesAndTheNextPlayerTurn)
{
    TempDir dir;
    const auto script = std::filesystem::path(MURKHOLLOW_ASSETS).parent_path() / "tests/scripts/fight_first_floor.txt";
    const auto out = dir.path() / "feed.txt";
    int status = runTo({MURKHOLLOW_BINARY, "--headless", "--no-ads", "--scene", "Game", "--seed", "8", "--script",
                        script.string(), "--log-feed", "--prefs", (dir.path() / "prefs").string()},
                       out);
    ASSERT_EQ(status, 0);

    std::ifstream in(out);
    std::vector<FeedLine> feed;
    for (std::string line; std::getline(in, line);) {
        auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        feed.push_back({std::stol(line.substr(0, tab)), line.substr(tab + 1)});
    }
    ASSERT_FALSE(feed.empty());
    EXPECT_EQ(feed.front().text, "Spawning new dungeon...");

    const std::regex cardOnEnemy("^(Slash|Bash|Fireball|Poison Stab) damages [A-Za-z]+ for [0-9]+ HP.*!$");
    std::vector<std::size_t> plays;
    for (std::size_t i = 0; i < feed.size(); ++i)
        if (std::regex_match(feed[i].text, cardOnEnemy)) plays.push_back(i);
    ASSERT_EQ(plays.size(), 2u) << out;
    ASSERT_GT(plays[1], plays[0] + 1) << "the enemies said nothing between the two turns";
    for (std::size_t i = plays[0] + 1; i < plays[1]; ++i) {
        // An enemy the first card killed says so in the frame of the blow.
        if (feed[i].text.ends_with(" has died!") && feed[i].frame == feed[plays[0]].frame) continue;
        EXPECT_GT(feed[i].frame, feed[plays[0]].frame) << feed[i].text;
        EXPECT_LT(feed[i].frame, feed[plays[1]].frame) << feed[i].text;
    }
}

}  // namespace
}  // namespace mh::test
