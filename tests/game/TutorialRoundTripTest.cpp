#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the real binary with an argument vector and returns its exit status.
int run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(TutorialRoundTrip, TheBinaryPlaysTheTutorialFromTheTitleAndBack)
{
    std::string dirTemplate = (std::filesystem::temp_directory_path() / "murkhollow-roundtrip-XXXXXX").string();
    ASSERT_NE(mkdtemp(dirTemplate.data()), nullptr);
    const std::filesystem::path dir = dirTemplate;
    const auto script = std::filesystem::path(MURKHOLLOW_ASSETS).parent_path() / "tests/scripts/tutorial_round_trip.txt";
    const auto dump = dir / "tree.json";

    // Every tap of the script names a node of the scene it expects, so a missing scene change fails the run.
    int status = run({MURKHOLLOW_BINARY, "--headless", "--scene", "Title", "--script", script.string(), "--prefs",
                      (dir / "prefs").string(), "--dump-tree", dump.string()});
    EXPECT_EQ(status, 0);

    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no tree dump at " << dump;
    auto tree = nlohmann::json::parse(in);
    EXPECT_EQ(tree["name"], "Title");
    ASSERT_TRUE(tree.contains("behaviours"));
    EXPECT_EQ(tree["behaviours"][0]["type"], "ManageTitleScreen");
    std::filesystem::remove_all(dir);
}

}  // namespace
