#include "platform/PreferencesFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace mh::test {
namespace {

using nlohmann::json;

// Starts the real binary with its standard output sent to `out`, `extraEnv` added to the environment.
pid_t start(std::vector<std::string> args, const std::filesystem::path& out, std::vector<std::string> extraEnv = {})
{
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (auto& e : extraEnv) env.push_back(e.data());
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// The exit status, or -1 when the program did not exit by itself (a crash, a signal).
int exitStatus(pid_t pid)
{
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int run(std::vector<std::string> args, const std::filesystem::path& out)
{
    return exitStatus(start(std::move(args), out));
}

std::vector<std::string> headless(const TempDir& dir, const std::string& script, const std::string& dump)
{
    return {MURKHOLLOW_BINARY,
            "--headless",
            "--seed",
            "7",
            "--scene",
            "Title",
            "--prefs",
            (dir / "prefs").string(),
            "--script",
            script,
            "--log-feed",
            "--dump-tree",
            (dir / dump).string()};
}

// A saved run as the game writes one, then set to floor 9 with two slimes of 1 health each and a
// hand of Slashes, so that two cards clear the floor and the next door leads to the shop.
void seedStore(const TempDir& dir)
{
    ASSERT_EQ(run({MURKHOLLOW_BINARY, "--headless", "--no-ads", "--seed", "5", "--scene", "Game", "--frames", "200",
                   "--prefs", (dir / "prefs").string()},
                  dir / "seed.txt"),
              0);
    FilePreferences prefs(dir / "prefs");
    prefs.load();
    prefs.setInt("LastFloorOn", 9);
    prefs.setInt("EnemyCount", 2);
    const char* row[] = {"Slime", "Slime", "None", "None"};
    for (int i = 0; i < 4; ++i) {
        prefs.setString("Enemy" + std::to_string(i), row[i]);
        prefs.setInt("Enemy" + std::to_string(i) + "_Health", 1);
    }
    for (int i = 0; i < 5; ++i) prefs.setString("Card" + std::to_string(i), "Slash");
    prefs.setInt("PlayerWillpower", 50);
    prefs.setInt("Coins", 20);
    prefs.setInt("PlayerBolts", 5);
    prefs.setInt("PlayerMaxBolts", 10);
    ASSERT_TRUE(prefs.flush());
}

const json& children(const json& node)
{
    static const json none = json::array();
    auto it = node.find("children");
    return it != node.end() ? *it : none;
}

const json* child(const json& node, const std::string& name)
{
    for (const auto& c : children(node))
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

const json& at(const json& root, const std::vector<std::string>& path)
{
    const json* n = &root;
    for (const auto& step : path) {
        n = child(*n, step);
        if (!n) throw std::runtime_error("no node " + step + " in the dump");
    }
    return *n;
}

const json& fields(const json& node, const std::string& behaviour)
{
    if (auto list = node.find("behaviours"); list != node.end())
        for (const auto& b : *list)
            if (b.value("type", "") == behaviour) return b.at("fields");
    throw std::runtime_error("no " + behaviour + " in the dump");
}

std::string label(const json& node, const std::string& name) { return at(node, {name}).at("text").value("text", ""); }

// What a player sees of the run: floor, health, will, coins, bolts, the row and the hand.
struct RunView {
    std::string scene;
    int floor = 0, health = 0, willpower = 0, coins = 0, bolts = 0;
    bool shopShown = false;
    std::vector<std::pair<std::string, int>> enemies;
    std::vector<std::string> hand;

    bool operator==(const RunView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RunView& v)
{
    out << v.scene << " floor " << v.floor << " health " << v.health << " will " << v.willpower << " coins " << v.coins
        << " bolts " << v.bolts << (v.shopShown ? " in the shop" : "") << " row";
    for (const auto& [kind, health] : v.enemies) out << " " << kind << ":" << health;
    out << " hand";
    for (const auto& card : v.hand) out << " " << card;
    return out;
}

RunView viewOf(const std::filesystem::path& dumpFile)
{
    json root = json::parse(std::ifstream(dumpFile));
    RunView v;
    v.scene = root.value("name", "");
    if (v.scene != "Game") return v;
    const json& player = at(root, {"Player"});
    const json& stats = fields(player, "PlayerStats");
    v.floor = stats.at("FloorCount");
    v.health = stats.at("Health");
    v.willpower = stats.at("Willpower");
    v.bolts = fields(player, "AttackScript").at("Bolts");
    v.coins = fields(at(root, {"Shop"}), "ShopManager").at("Coins");
    v.shopShown = at(root, {"Shop"}).value("active", false);
    for (const auto& enemy : children(at(player, {"Enemies"})))
        v.enemies.emplace_back(label(enemy, "CardName"), fields(enemy, "EnemyStats").at("Health").get<int>());
    for (const auto& card : children(at(player, {"HUD", "ActionCards"}))) v.hand.push_back(label(card, "CardName"));
    return v;
}

std::vector<std::string> feedOf(const std::filesystem::path& out)
{
    std::vector<std::string> lines;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find('\t') + 1));
    return lines;
}

// From the title into the run, as a keyboard player: the start advert closed with Esc, Enter for
// the endless mode. It is also the way back in after a quit.
const std::string kToTheFight = "wait 4\nkey Escape\nframes 2\nkey Return\nwait 2\n";

// The first card on the first slime, then the enemies' turn.
const std::string kIntoTheFight = kToTheFight + "key Q\nframes 1\nkey 1\nwait 8\n";

// The second card clears the floor, 1 takes the first door to floor 10 and its shop, 4 buys a
// bolt there, Esc leaves the shop and the next floor is dealt.
const std::string kThroughTheShop = R"(
key Q
frames 1
key 2
wait 5
key 1
wait 4
key 4
frames 2
key Escape
wait 4
)";

TEST(KeyboardPlay, FromTheTitleThroughAFightTheMapAndTheShopByKeysOnly)
{
    // The same game twice, once without the purchase: the two ends differ by exactly one bolt's price.
    RunView withBolt, withoutBolt;
    std::vector<std::string> feed;
    for (bool buy : {true, false}) {
        TempDir dir;
        seedStore(dir);
        std::string shop = kThroughTheShop;
        if (!buy) shop.replace(shop.find("key 4\n"), 6, "\n");
        auto script = dir.write("keys.txt", kIntoTheFight + shop);
        ASSERT_EQ(run(headless(dir, script.string(), "end.json"), dir / "feed.txt"), 0);
        (buy ? withBolt : withoutBolt) = viewOf(dir / "end.json");
        if (buy) feed = feedOf(dir / "feed.txt");
    }

    const std::regex slash("^Slash damages Slime for [0-9]+ HP!$"), slimesTurn("^The Slime .*");
    std::vector<std::string> seen;
    for (const auto& line : feed) {
        if (std::regex_match(line, slash)) seen.push_back("card");
        else if (std::regex_match(line, slimesTurn) && !seen.empty() && seen.back() == "card") seen.push_back("enemy");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"card", "enemy", "card"})) << "feed of " << feed.size() << " lines";

    EXPECT_EQ(withBolt.scene, "Game");
    EXPECT_EQ(withBolt.floor, 10) << "the door led on from floor 9";
    EXPECT_FALSE(withBolt.shopShown) << "Esc left the shop";
    EXPECT_FALSE(withBolt.enemies.empty()) << "leaving the shop let the next row be dealt";
    EXPECT_EQ(withoutBolt.coins - withBolt.coins, 1) << withBolt << "\n" << withoutBolt;
    EXPECT_EQ(withBolt.bolts - withoutBolt.bolts, 1) << withBolt << "\n" << withoutBolt;
}

// The tutorial by keys alone: Enter moves the messages on, 1 presses the leftmost card it asks
// for, Space the will-power card; only a tutorial played through to its end returns to the title.
TEST(KeyboardPlay, TheTutorialFromTheTitleAndBackByKeysOnly)
{
    std::string script = "wait 4\nkey Escape\nframes 2\nkey T\nwait 1.5\n";
    auto messages = [&script](int n) {
        for (int i = 0; i < n; ++i) script += "key Return\nframes 2\n";
        script += "wait 0.6\n";
    };
    auto card = [&script](const char* key) { script += std::string("key ") + key + "\nwait 0.6\n"; };
    messages(5);  // the opening texts, then the screen makes way for Slash
    card("1");
    messages(3);
    card("Space");
    messages(2);
    card("1");  // Defend, now the leftmost card
    messages(2);
    card("1");  // Bash
    messages(5);

    TempDir dir;
    auto file = dir.write("tutorial.txt", script);
    ASSERT_EQ(run({MURKHOLLOW_BINARY, "--headless", "--seed", "3", "--scene", "Title", "--prefs",
                   (dir / "prefs").string(), "--script", file.string(), "--dump-tree", (dir / "end.json").string()},
                  dir / "out.txt"),
              0);
    EXPECT_EQ(json::parse(std::ifstream(dir / "end.json")).value("name", ""), "Title");
}

// A run quit once the enemies' turn is over comes back, after a new launch from the title, as it
// was left; one quit while the card is still in play comes back at the start of that turn, since
// the run is saved only at the end of a turn and a restored run always resumes in the player's turn.
TEST(KeyboardPlay, AQuitRunComesBackWhereItWasLeft)
{
    struct Case {
        const char* when;
        std::string play;
        bool asLeft;  // else as at the start of the turn
    } cases[] = {
        {"after the enemies' turn", kIntoTheFight, true},
        {"while the card is in play", kToTheFight + "key Q\nframes 1\nkey 1\nwait 0.5\n", false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        seedStore(dir);
        std::filesystem::copy_file(dir / "prefs", dir / "seeded");
        auto play = dir.write("play.txt", c.play);
        ASSERT_EQ(run(headless(dir, play.string(), "left.json"), dir / "feed.txt"), 0) << c.when;
        auto back = dir.write("back.txt", kToTheFight);
        ASSERT_EQ(run(headless(dir, back.string(), "back.json"), dir / "feed.txt"), 0) << c.when;
        RunView left = viewOf(dir / "left.json"), found = viewOf(dir / "back.json");
        ASSERT_EQ(left.enemies.size(), 1u) << c.when << ", the first card killed a slime: " << left;

        std::filesystem::rename(dir / "seeded", dir / "prefs");
        ASSERT_EQ(run(headless(dir, back.string(), "start.json"), dir / "feed.txt"), 0) << c.when;
        RunView turnStart = viewOf(dir / "start.json");
        ASSERT_NE(turnStart, left) << c.when;
        EXPECT_EQ(found, c.asLeft ? left : turnStart) << c.when;
    }
}

// Closing the window (the quit event a window manager or a terminal's signal sends) while the
// game runs ends it cleanly, and the next launch finds the run the window last showed.
TEST(KeyboardPlay, ClosingTheWindowKeepsTheRun)
{
    TempDir dir;
    seedStore(dir);
    // The window plays in real time: the floor comes back, a card is played, the slime answers. SDL's
    // dummy drivers give it a window and a sound device with no display; the offscreen video driver
    // would also load a GL stack whose leaks, in libraries unloaded at exit, no sanitizer can name.
    auto play = dir.write("window.txt", "wait 1.5\nkey Q\nframes 1\nkey 1\nwait 3\nscreenshot " +
                                            (dir / "played.png").string() + "\n");
    pid_t pid = start({MURKHOLLOW_BINARY, "--no-ads", "--seed", "7", "--scene", "Game", "--prefs",
                       (dir / "prefs").string(), "--script", play.string(), "--frames", "100000000"},
                      dir / "window.txt.out", {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_GT(pid, 0);
    // The script's last step says when the window has played; 60 s only guards a hung test.
    for (int i = 0; i < 600 && !std::filesystem::exists(dir / "played.png"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const bool played = std::filesystem::exists(dir / "played.png");
    kill(pid, SIGTERM);
    ASSERT_EQ(exitStatus(pid), 0) << "the window's quit path ends the program cleanly";
    ASSERT_TRUE(played);

    FilePreferences left(dir / "prefs");
    left.load();
    auto back = dir.write("back.txt", kToTheFight);
    ASSERT_EQ(run(headless(dir, back.string(), "back.json"), dir / "feed.txt"), 0);
    RunView found = viewOf(dir / "back.json");
    ASSERT_EQ(found.scene, "Game");
    EXPECT_EQ(found.enemies.size(), 1u) << "the slime the window's card killed stays dead: " << found;
    EXPECT_EQ(found.floor, left.getInt("LastFloorOn"));
    EXPECT_EQ(found.health, left.getInt("PlayerHealth"));
    ASSERT_EQ(found.hand.size(), 5u);
    for (std::size_t i = 0; i < found.hand.size(); ++i) {
        std::string card = found.hand[i];
        std::erase(card, ' ');  // the store names a card by its template, "Poison Stab" by "PoisonStab"
        EXPECT_EQ(card, left.getString("Card" + std::to_string(i))) << "card " << i;
    }
}

}  // namespace
}  // namespace mh::test
