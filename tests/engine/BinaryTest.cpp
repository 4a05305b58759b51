/*
 * Runs the built game as a separate process and judges it from outside: exit code, stdout, stderr
 * and the files it leaves. The runGame helper starts the program with a filtered environment and
 * waits for its end, and the Binary fixture gives each test a temporary folder for stores, scripts
 * and assets. On these rest the tests of start-up, help, refused arguments, damaged stores,
 * scripted taps, seeds and the prefs and records commands. A test that runs the game several times
 * with the same store path relies on the order of its runs, as each finds what the earlier ones
 * left.
 */
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace mh {
namespace {

// The defaults describe a run that did not end normally; runGame also returns them when the
// program could not be started.
struct Outcome {
    bool exited = false;  // false: killed by a signal (a crash)
    int code = -1;
    std::string out;
    std::string err;
    // Counts line ends, so a last line without one is not counted.
    long errLines() const { return std::count(err.begin(), err.end(), '\n'); }
};

// Runs build/murkhollow with `args`, its data folder inside `dir`, and collects what it printed.
Outcome runGame(const test::TempDir& dir, const std::vector<std::string>& args)
{
    // The caller's data folder and advert id are left out, so that neither the tester's own store
    // nor their settings reach the game. Everything else is passed on.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("MURKHOLLOW_AD_GAME_ID=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("XDG_DATA_HOME=" + (dir / "xdg").string());
    // These pointers lead into the strings of env, which must not change or go away before the
    // spawn. The null at the end marks where the list stops; argv below is built the same way.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> argvStrings{MURKHOLLOW_BINARY};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Files rather than pipes: the game cannot block on a full pipe while this process waits for
    // it. Both are emptied at every run, so a second run in the same folder does not see the first
    // one's output.
    const auto outFile = dir / "stdout.txt";
    const auto errFile = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Outcome outcome;
    // The result is the error number itself, not -1 with errno. The program is started by its
    // path, without a search of PATH.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return outcome;
    }
    int status = 0;
    // Both output files are read after the child has ended, so they are complete by then.
    waitpid(pid, &status, 0);
    outcome.exited = WIFEXITED(status);
    // The exit status has a meaning only after a normal exit; for a signal the code stays -1,
    // which no real exit code equals.
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.out = test::TempDir::read(outFile);
    outcome.err = test::TempDir::read(errFile);
    return outcome;
}

struct Binary : ::testing::Test {
    test::TempDir dir;
    // Built from dir, so it must be declared after it.
    std::string prefs = (dir / "prefs.json").string();

    // A small assets folder of our own, for scenes the real game does not ship.
    std::string assets(const std::string& sceneName, const std::string& sceneText) const
    {
        // The index lists Title alone; the scene asked for is written beside it without being
        // listed. Passing "Title" as the name replaces the small Title.json written just before.
        dir.write("assets/scenes/index.json", R"({"scenes": ["Title"]})");
        dir.write("assets/scenes/Title.json", R"({"name": "Title"})");
        dir.write("assets/scenes/" + sceneName + ".json", sceneText);
        std::filesystem::create_directories(dir / "assets/templates");
        return (dir / "assets").string();
    }
};

TEST_F(Binary, HeadlessFramesRunAndExitCleanlyWithTheStoreInTheDataFolder)
{
    // No --prefs here: the store has to land under the XDG_DATA_HOME that runGame sets.
    auto run = runGame(dir, {"--headless", "--frames", "10"});
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto store = dir / "xdg/murkhollow/preferences.json";
    ASSERT_TRUE(std::filesystem::exists(store)) << "quitting flushes the store";
    struct stat st {};
    ASSERT_EQ(::stat(store.c_str(), &st), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner and
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A build order naming a scene that has no file is told at the start, not when a button first loads it.
TEST_F(Binary, AnIndexNamingAMissingSceneIsToldAtTheStart)
{
    const std::string folder = assets("Title", R"({"name": "Title"})");
    // Written after assets(), which would otherwise put its own index over this one.
    dir.write("assets/scenes/index.json", R"({"scenes": ["Title", "Lost"]})");
    auto run = runGame(dir, {"--headless", "--frames", "2", "--assets", folder, "--prefs", prefs});
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("index.json names scenes that have no file: " + folder + "/scenes/Lost.json"),
              std::string::npos)
        << run.err;
}

TEST_F(Binary, HelpAndVersion)
{
    auto help = runGame(dir, {"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--headless", "--frames", "--seed", "--prefs", "--scene", "--script", "--log-feed",
                               "--dump-tree", "prefs list"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // The simulator's own options, not the game's.
    auto simulate = runGame(dir, {"simulate", "--help"});
    EXPECT_EQ(simulate.code, 0);
    for (const char* option : {"--runs", "--bot", "--jobs", "--after-death", "--max-floor", "--trace"})
        EXPECT_NE(simulate.out.find(option), std::string::npos) << option;
    // Finding no --headless shows that simulate prints a help of its own and not the game's with
    // additions.
    EXPECT_EQ(simulate.out.find("--headless"), std::string::npos) << simulate.out;
    auto version = runGame(dir, {"--version"});
    EXPECT_EQ(version.code, 0);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the name.
    EXPECT_EQ(version.out.rfind("murkhollow ", 0), 0u) << version.out;
}

struct Refusal {
    const char* what;
    std::vector<std::string> args;  // "{assets}" and "{dir}" are replaced by the test's folders
    const char* expected;           // in the one line on stderr
};

// GoogleTest finds this overload by the argument's namespace and prints the case's description
// instead of its bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

// Each row gives arguments the game must refuse and a piece of the message that proves it refused
// for the right reason. Opening /dev/full works but writing to it fails, so that row checks that
// the result of the write is looked at. The long option is 2 dashes and 100000 letters, hence the
// 100002 bytes in its message.
const Refusal kRefusals[] = {
    {"unknown scene", {"--headless", "--scene", "Nowhere"}, "Nowhere"},
    {"scene name that is a path", {"--headless", "--scene", "../../../etc/passwd"}, "no scene named"},
    {"malformed scene file", {"--headless", "--assets", "{assets}", "--scene", "Broken"}, "Broken.json"},
    {"scene with an unknown key", {"--headless", "--assets", "{assets}", "--scene", "Misspelt"}, "chidlren"},
    {"missing script", {"--headless", "--script", "{dir}/absent.txt"}, "absent.txt"},
    {"bad script step", {"--headless", "--script", "{dir}/bad.txt"}, "bad.txt:2"},
    {"script taps a missing node", {"--headless", "--script", "{dir}/lost.txt"}, "no node at path 'Nope/Button'"},
    {"frames not a number", {"--headless", "--frames", "ten"}, "--frames"},
    {"negative frames", {"--headless", "--frames", "-3"}, "--frames"},
    {"unknown option", {"--headles"}, "unknown option --headles"},
    {"unknown command", {"play"}, "unknown command 'play'"},
    {"dump to a full disk",
     {"--headless", "--frames", "1", "--dump-tree", "/dev/full"},
     "cannot write the tree to /dev/full"},
    {"dump into a missing folder",
     {"--headless", "--frames", "1", "--dump-tree", "{dir}/none/dump.json"},
     "cannot write the tree to"},
    // Names from the command line are escaped and cut: one line, no escape codes for the terminal.
    {"command with a newline and escape codes",
     {"\x1b[31mred\nline\xc2\x9b"},
     "unknown command '\\x1b[31mred\\x0aline\\xc2\\x9b'"},
    {"option a hundred thousand bytes long", {"--" + std::string(100000, 'x')}, "... (100002 bytes)"},
    {"frames that are not UTF-8", {"--headless", "--frames", "\xff\xfe"}, "not '\\xff\\xfe'"},
};

// Binary already derives from testing::Test, so the parameter comes from the interface class;
// TestWithParam would bring in a second Test base.
class BinaryRefuses : public Binary, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BinaryRefuses, WithOneLineAndANonZeroExitNeverACrash)
{
    // The text stops inside the children list, so it is not valid JSON. Misspelt.json below is
    // valid JSON, and what is wrong there is the key.
    std::string assetsDir = assets("Broken", "{\"name\": \"Broken\", \"children\": [");
    dir.write("assets/scenes/Misspelt.json", R"({"name": "Misspelt", "chidlren": []})");
    // The first step is valid and the second is not, which is why the message must name bad.txt:2.
    dir.write("bad.txt", "wait 0.5\nfly away\n");
    dir.write("lost.txt", "frames 2\ntap Nope/Button\n");
    std::vector<std::string> args{"--prefs", prefs};
    // Taken by copy, because the placeholders are replaced in place and the table is shared and
    // const.
    for (std::string a : GetParam().args) {
        if (a == "{assets}") a = assetsDir;
        // Five is the length of "{dir}": "{dir}/bad.txt" becomes the folder's path followed by
        // "/bad.txt".
        if (a.rfind("{dir}", 0) == 0) a = dir.path().string() + a.substr(5);
        args.push_back(a);
    }
    auto run = runGame(dir, args);
    EXPECT_TRUE(run.exited) << "crashed";
    EXPECT_NE(run.code, 0);
    EXPECT_EQ(run.errLines(), 1) << run.err;
    // The bound holds for every row, including the option of 100002 bytes, so a long name must be
    // cut before it is printed.
    EXPECT_LT(run.err.size(), 600u) << "a line too long to read";
    EXPECT_NE(run.err.find(GetParam().expected), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, BinaryRefuses, ::testing::ValuesIn(kRefusals), test::PrintedCaseName{});

TEST_F(Binary, DamagedPreferencesGiveOneLineAndTheGameRuns)
{
    // The text breaks off in the middle of an entry, as a write that was cut short would leave it.
    dir.write("prefs.json", "{\"murkhollow-preferences\": 1, \"keys\": {\"BETA_Highscore\": {\"int\": 4");
    auto run = runGame(dir, {"--headless", "--frames", "10", "--prefs", prefs});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.errLines(), 1) << run.err;
    EXPECT_NE(run.err.find(prefs), std::string::npos) << run.err;
    // The damaged file must survive under a new name, so that its content is not lost when a fresh
    // store is written. Only the start of that name is checked.
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        kept = kept || e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0;
    EXPECT_TRUE(kept);
    // Runs on the store the first run left: a second complaint would mean that the damage was
    // still there.
    EXPECT_EQ(runGame(dir, {"--headless", "--frames", "1", "--prefs", prefs}).err, "") << "the new file is whole";
}

TEST_F(Binary, ScriptTapsReachTheSceneAndTheDumpShowsThem)
{
    std::string assetsDir = assets("Switches", R"({"name": "Switches", "children": [
        {"name": "Panel", "children": [{"name": "Switch", "toggle": {}}, {"name": "Other", "toggle": {}}]},
        {"name": "Label", "text": {"text": "Hi"}}]})");
    dir.write("taps.txt", "# one tap, then let it settle\nframes 2\ntap Panel/Switch\nwait 0.1\n");
    const std::string dump = (dir / "dump.json").string();
    // With --frames 0 the frames come from the script: two before the tap, so that the scene is
    // up, and 0.1 s after it.
    auto run = runGame(dir, {"--headless", "--assets", assetsDir, "--scene", "Switches", "--script",
                             (dir / "taps.txt").string(), "--frames", "0", "--dump-tree", dump, "--prefs", prefs});
    ASSERT_EQ(run.code, 0) << run.err;
    auto tree = nlohmann::json::parse(test::TempDir::read(dump));
    EXPECT_EQ(tree["name"], "Switches");
    const auto& panel = tree["children"][0];
    EXPECT_EQ(panel["children"][0]["name"], "Switch");
    // The two toggles start alike, so the difference between them shows that the tap reached the
    // named node and not its neighbour.
    EXPECT_EQ(panel["children"][0]["toggle"]["isOn"], true);
    EXPECT_EQ(panel["children"][1]["toggle"]["isOn"], false);
    EXPECT_EQ(tree["children"][1]["text"]["text"], "Hi");
    EXPECT_TRUE(tree["children"][1]["rect"].contains("anchorMin"));
}

TEST_F(Binary, TheSameSeedPlaysTheSameGame)
{
    int runs = 0;
    auto dumpAfter = [&](int seed) {
        // Each run starts from no store at all, so that no saved run is restored into it.
        const std::string name = std::to_string(++runs);
        const std::string dump = (dir / ("dump-" + name + ".json")).string();
        auto run =
            runGame(dir, {"--headless", "--no-ads", "--scene", "Game", "--seed", std::to_string(seed), "--frames",
                          "120", "--prefs", (dir / ("prefs-" + name + ".json")).string(), "--dump-tree", dump});
        EXPECT_EQ(run.code, 0) << run.err;
        return test::TempDir::read(dump);
    };
    std::string first = dumpAfter(1);
    // Two dumps that could not be read would both be empty and compare equal, so an empty first
    // one ends the test here.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(dumpAfter(1), first);
    // One other seed could lead to the same tree by chance; it is enough that one of the three
    // differs.
    bool anyDiffers = false;
    for (int seed : {2, 3, 4}) anyDiffers = anyDiffers || dumpAfter(seed) != first;
    EXPECT_TRUE(anyDiffers) << "the seed changes no draw";
}

TEST_F(Binary, PrefsCommandSetsGetsListsAndDeletes)
{
    // Puts "prefs" in front and the test's store at the end, so that all calls work on the same
    // file and each sees what the earlier ones changed.
    auto prefsCommand = [&](std::vector<std::string> words) {
        words.insert(words.begin(), "prefs");
        words.push_back("--prefs");
        words.push_back(prefs);
        return runGame(dir, words);
    };
    // The value begins with a dash and must still be read as a number, not as an option.
    EXPECT_EQ(prefsCommand({"set", "BETA_Highscore", "int", "-12"}).code, 0);
    EXPECT_EQ(prefsCommand({"set", "BETA_BabyMode", "float", "0.5"}).code, 0);
    EXPECT_EQ(prefsCommand({"set", "Card0", "string", "Poison Stab"}).code, 0);
    EXPECT_EQ(prefsCommand({"get", "BETA_Highscore"}).out, "int\t-12\n");
    EXPECT_EQ(prefsCommand({"get", "Card0"}).out, "string\tPoison Stab\n");
    // The list is in order of key, not of setting: BETA_BabyMode was set second and comes first.
    EXPECT_EQ(prefsCommand({"list"}).out,
              "BETA_BabyMode\tfloat\t0.5\nBETA_Highscore\tint\t-12\nCard0\tstring\tPoison Stab\n");
    EXPECT_EQ(prefsCommand({"delete", "Card0"}).code, 0);

    // A value with a line break and a terminal's control sequence: one escaped line in the list,
    // the exact bytes from get.
    EXPECT_EQ(prefsCommand({"set", "Note", "string", "two\nlines\x1b[2J"}).code, 0);
    EXPECT_EQ(prefsCommand({"get", "Note"}).out, "string\ttwo\nlines\x1b[2J\n");
    EXPECT_EQ(prefsCommand({"list"}).out,
              "BETA_BabyMode\tfloat\t0.5\nBETA_Highscore\tint\t-12\nNote\tstring\ttwo\\x0alines\\x1b[2J\n");
    EXPECT_EQ(prefsCommand({"delete", "Note"}).code, 0);

    auto missing = prefsCommand({"get", "Card0"});
    // Code 1 is for a well-formed command that cannot be met, such as an absent key; the malformed
    // ones below give 2.
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.errLines(), 1) << missing.err;

    struct Bad {
        std::vector<std::string> words;
    };
    // 4294967296 is 2 to the power 32, too large for a 32-bit int: it must be refused, not wrapped
    // round to 0. The last row has no words, which leaves "prefs" without a command.
    const Bad bad[] = {{{"set", "A", "int", "abc"}},
                       {{"set", "A", "int", "4294967296"}},
                       {{"set", "A", "float", "nan"}},
                       {{"set", "A", "bool", "1"}},
                       {{"set", "A", "int"}},
                       {{"set", "Card\xff", "int", "1"}},        // a key that is not UTF-8
                       {{"set", "Card0", "string", "Sl\xc3("}},  // nor a value
                       {{"frobnicate"}},
                       {{}}};
    for (const auto& b : bad) {
        auto run = prefsCommand(b.words);
        EXPECT_EQ(run.code, 2) << ::testing::PrintToString(b.words);
        // At least one line, not exactly one: a refusal may take more room here than in
        // BinaryRefuses.
        EXPECT_GE(run.errLines(), 1);
    }
    // Neither A nor Card0, deleted above, may appear: a refused set must not leave even a part of
    // its entry behind.
    EXPECT_EQ(prefsCommand({"list"}).out, "BETA_BabyMode\tfloat\t0.5\nBETA_Highscore\tint\t-12\n")
        << "refused commands change nothing";
}

// What only looks at a store makes nothing where there is none: no file, no lock, no folder.
TEST_F(Binary, ReadOnlyCommandsOnAMissingStoreSaySoAndMakeNothing)
{
    // The folder itself does not exist, so a command that creates anything beside the store would
    // have to create the folder first and be noticed.
    const auto folder = dir / "store";
    const std::string missing = (folder / "preferences.json").string();
    struct Case {
        std::vector<std::string> words;
        int code;
        const char* says;
    };
    // Listing or exporting no runs is a valid, empty answer and gives 0; asking for one particular
    // run or key gives 1. The export goes outside the folder under test, so its own file does not
    // disturb the check for that folder.
    const Case cases[] = {
        {{"prefs", "list"}, 1, "there is no preferences file"},
        {{"prefs", "get", "BETA_Highscore"}, 1, "there is no preferences file"},
        {{"records", "list"}, 0, "no runs recorded"},
        {{"records", "show", "1"}, 1, "no runs recorded yet"},
        {{"records", "export", (dir / "out.json").string()}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.words;
        args.insert(args.end(), {"--prefs", missing});
        auto run = runGame(dir, args);
        EXPECT_EQ(run.code, c.code) << ::testing::PrintToString(c.words) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_LE(run.errLines(), 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder)) << ::testing::PrintToString(c.words);
    }
}

// A saved run's keys as the game wrote them; a float under an int key reads as 0 at the next start.
TEST_F(Binary, PrefsSetKeepsAKeysTypeUnlessToldToChangeIt)
{
    // This run fills the store with the keys of a saved game, which everything below depends on;
    // hence ASSERT.
    ASSERT_EQ(runGame(dir, {"--headless", "--scene", "Game", "--frames", "200", "--prefs", prefs}).code, 0);
    auto prefsCommand = [&](std::vector<std::string> words) {
        words.insert(words.begin(), "prefs");
        words.insert(words.end(), {"--prefs", prefs});
        return runGame(dir, words);
    };
    ASSERT_EQ(prefsCommand({"get", "PlayerHealth"}).out, "int\t10\n");

    auto refused = prefsCommand({"set", "PlayerHealth", "float", "9.5"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.errLines(), 1) << refused.err;
    // The message must say which type the key holds and name the option that overrides the
    // refusal.
    EXPECT_NE(refused.err.find("holds an int"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--change-type"), std::string::npos) << refused.err;
    EXPECT_EQ(prefsCommand({"get", "PlayerHealth"}).out, "int\t10\n") << "the store is unchanged";
    // The game saved Card0 as a string, so even a value that is a valid int is refused.
    EXPECT_EQ(prefsCommand({"set", "Card0", "int", "3"}).code, 1) << "a string key stays a string";

    EXPECT_EQ(prefsCommand({"set", "PlayerHealth", "int", "7"}).code, 0) << "the same type needs no option";
    // With the option the key's type changes along with its value, as the next get shows by
    // printing float where int stood.
    EXPECT_EQ(prefsCommand({"set", "PlayerHealth", "float", "9.5", "--change-type"}).code, 0);
    EXPECT_EQ(prefsCommand({"get", "PlayerHealth"}).out, "float\t9.5\n");
    EXPECT_EQ(prefsCommand({"set", "NewKey", "float", "1.5"}).code, 0) << "a new key takes any type";
}

}  // namespace
}  // namespace mh
