#include "platform/PreferencesFile.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace mh::test {
namespace {

namespace fs = std::filesystem;

std::string nestedNodes(const std::string& name, int levels)
{
    std::string text = R"({"name": ")" + name + R"(", "children": [)";
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A saved run whose enemies and cards were edited by someone who meant harm: enemies whose
// templates exist but do not load, a name with escape codes a megabyte long, a card name that
// would retitle the terminal, a card whose file is cut short. The game must start, say what is wrong with each in one
// line of its own, print none of it raw, and play the rest of the run.
TEST(SavedRunFromAHostileStore, EachBrokenPieceIsReportedInOneSafeLineAndTheRunPlaysOn)
{
    TempDir dir;
    const fs::path assets = dir / "assets";
    fs::copy(MURKHOLLOW_ASSETS, assets, fs::copy_options::recursive);
    dir.write("assets/templates/Cards/Enemies/Loop.json",
              R"({"name": "Loop", "children": [{"name": "Again", "template": "Cards/Enemies/Loop"}]})");
    dir.write("assets/templates/Cards/Enemies/Deep.json", nestedNodes("Deep", 8000));
    dir.write("assets/templates/Cards/Actions/Cracked.json", R"({"name": "Cracked", "children": [)");
    // Their records are sound; only the looks they name are broken.
    for (const char* kind : {"Loop", "Deep"})
        dir.write(std::string("assets/kinds/enemies/") + kind + ".json",
                  std::string(R"({"id": ")") + kind + R"(", "name": ")" + kind + R"(", "look": "Cards/Enemies/)" +
                      kind + R"(", "health": 2, "base xp": 1})");
    dir.write("assets/kinds/cards/Cracked.json",
              R"({"id": "Cracked", "name": "Cracked", "look": "Cards/Actions/Cracked", "type": "Attack", "cost": 1,
                  "chance": 0, "target": "enemy", "effects": [{"effect": "damage", "roll": [1, 1], "supercharged": [1, 1]}]})");

    const fs::path store = dir / "preferences.json";
    const std::vector<std::string> play = {"--headless", "--no-ads", "--assets", assets.string(), "--scene",
                                           "Game",       "--seed",   "3",        "--prefs",       store.string()};
    std::vector<std::string> firstRun = play;
    firstRun.insert(firstRun.end(), {"--frames", "240"});
    auto first = runGameIn(dir.path(), firstRun);
    ASSERT_EQ(first.code, 0) << first.err;

    const std::string longName = "\x1b[2J" + std::string(1 << 20, 'x');
    {
        FilePreferences prefs(store);
        prefs.load();
        ASSERT_TRUE(prefs.hasKey("BETA_SaveData")) << "the first run saved no run";
        prefs.setInt("EnemyCount", 4);
        prefs.setString("Enemy0", "Loop");
        prefs.setString("Enemy1", "Deep");
        prefs.setString("Enemy2", longName);
        prefs.setString("Enemy3", "Slime");
        prefs.setInt("Enemy3_Health", 5);
        prefs.setString("Card0", "\x1b]0;owned\x07");
        prefs.setString("Card1", "Cracked");
        ASSERT_TRUE(prefs.flush());
    }

    std::vector<std::string> again = play;
    again.insert(again.end(), {"--frames", "60", "--dump-tree", (dir / "tree.json").string()});
    auto run = runGameIn(dir.path(), again);
    ASSERT_TRUE(run.exited) << "crashed";
    EXPECT_EQ(run.code, 0) << run.err.substr(0, 2000);
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "an escape byte reached the terminal";
    EXPECT_EQ(run.err.find('\x07'), std::string::npos);
    const auto said = lines(run.err);
    ASSERT_EQ(said.size(), 5u) << run.err.substr(0, 2000);
    for (const auto& line : said) EXPECT_LT(line.size(), 600u) << line.substr(0, 200);

    EXPECT_NE(said[0].find((assets / "templates/Cards/Enemies/Loop.json").string()), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("instantiates itself"), std::string::npos) << said[0];
    EXPECT_NE(said[1].find((assets / "templates/Cards/Enemies/Deep.json").string() + ": nests more than"),
              std::string::npos)
        << said[1];
    EXPECT_NE(said[2].find("'\\x1b[2Jxxxx"), std::string::npos) << said[2];
    EXPECT_NE(said[2].find("(" + std::to_string(longName.size()) + " bytes)"), std::string::npos) << said[2];
    // The hand is dealt from the last slot to the first.
    EXPECT_NE(said[3].find((assets / "templates/Cards/Actions/Cracked.json").string()), std::string::npos) << said[3];
    EXPECT_NE(said[3].find("under Card1; a new card is drawn in its place"), std::string::npos) << said[3];
    EXPECT_NE(said[4].find("'\\x1b]0;owned\\x07'"), std::string::npos) << said[4];

    // The Slime of the last place comes back; the rest of the run with it.
    const std::string tree = TempDir::read(dir / "tree.json");
    EXPECT_NE(tree.find("\"Slime\""), std::string::npos);
}

}  // namespace
}  // namespace mh::test
