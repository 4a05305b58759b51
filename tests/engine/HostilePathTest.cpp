#include "platform/PreferencesFile.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace mh {
namespace {

namespace fs = std::filesystem;

// What a path the game is pointed at, or one it writes beside its store, may turn out to be.
struct Fixture {
    test::TempDir dir;
    fs::path store = dir / "preferences.json";
    fs::path victim = dir / "victim.txt";  // what a planted link points at: it must stay as it was
    const std::string victimText = "not the game's to write\n";

    Fixture()
    {
        dir.write("victim.txt", victimText);
        ::chmod(victim.c_str(), 0644);
        FilePreferences seed(store);
        seed.setInt("BETA_Highscore", 3);
        EXPECT_TRUE(seed.flush());
    }
    void link(const fs::path& target, const fs::path& at) const
    {
        fs::remove(at);
        fs::create_symlink(target, at);
    }
    void socket(const fs::path& at) const
    {
        fs::remove(at);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(at.string().size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, at.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);  // the socket file stays
    }
    void fifo(const fs::path& at) const
    {
        fs::remove(at);
        ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
    }
    // A scene "Odd" whose one child is kept in a file of its own, made by `makeInclude`.
    std::string assetsWithInclude(const std::function<void(const fs::path&)>& makeInclude) const
    {
        dir.write("assets/scenes/index.json", R"({"scenes": ["Title", "Odd"]})");
        dir.write("assets/scenes/Title.json", R"({"name": "Title"})");
        dir.write("assets/scenes/Odd.json", R"({"name": "Odd", "children": [{"name": "Part", "include": "Part"}]})");
        fs::create_directories(dir / "assets/templates");
        makeInclude(dir / "assets/scenes/Part.json");
        return (dir / "assets").string();
    }
};

struct HostileCase {
    const char* name;
    // Plants the hostile path and gives the arguments after "--prefs <store>" (the store's own
    // path may be replaced by returning "--prefs" among them).
    std::function<std::vector<std::string>(Fixture&)> plant;
    bool runs;         // the game plays on (exit 0) rather than refusing to start
    const char* said;  // in the one line on stderr, empty for silence
    // Checked afterwards: what must be as it was.
    std::function<void(Fixture&)> check = [](Fixture&) {};
    // Without this GoogleTest would print a failing parameter as raw bytes.
    friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

// A short run that ends by itself, so exit code 0 can be expected wherever the game is meant to
// play on.
const std::vector<std::string> kPlay = {"--headless", "--frames", "2"};

void victimUntouched(Fixture& f)
{
    EXPECT_EQ(test::TempDir::read(f.victim), f.victimText) << "written through a link";
    struct stat st {};
    ASSERT_EQ(::stat(f.victim.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "its mode was changed through a link";
}

void storeStillThere(Fixture& f)
{
    // A fresh object has to load from disk, so the 3 cannot come from the memory of the one that
    // seeded it.
    FilePreferences after(f.store);
    after.load();
    EXPECT_EQ(after.getInt("BETA_Highscore"), 3);
}

std::vector<HostileCase> hostileCases()
{
    return {
        {"LinkWhereTheTemporaryFileWent",
         [](Fixture& f) {
             f.link(f.victim, f.dir / "preferences.json.tmp");
             return kPlay;
         },
         true, "",
         [](Fixture& f) {
             victimUntouched(f);
             storeStillThere(f);
         }},
        {"LinkWhereTheLastGoodCopyLies",
         [](Fixture& f) {
             f.link(f.victim, f.dir / "preferences.json.last-good");
             return kPlay;
         },
         true, "", victimUntouched},
        // The last good copy is made under a name of its own each time, so nothing can be planted
        // there; a folder where the copy itself lies is refused like any special file.
        {"FolderWhereTheLastGoodCopyLies",
         [](Fixture& f) {
             f.dir.write("preferences.json.last-good/keep.txt", "mine");
             return kPlay;
         },
         false, "is a folder, not a regular file; nothing was read or moved",
         [](Fixture& f) {
             EXPECT_EQ(test::TempDir::read(f.dir / "preferences.json.last-good/keep.txt"), "mine");
             EXPECT_NE(test::TempDir::read(f.store).find("BETA_Highscore"), std::string::npos) << "the store was moved";
         }},
        {"LinkWhereTheLockGoes",
         [](Fixture& f) {
             f.link(f.victim, f.dir / "preferences.json.lock");
             return kPlay;
         },
         true, "cannot lock preferences file", victimUntouched},
        {"StoreIsANamedPipe",
         [](Fixture& f) {
             f.fifo(f.store);
             return kPlay;
         },
         false, "a named pipe, not a regular file",
         [](Fixture& f) { EXPECT_TRUE(fs::is_fifo(f.store)) << "moved or replaced"; }},
        {"StoreIsASocket",
         [](Fixture& f) {
             f.socket(f.store);
             return kPlay;
         },
         false, "a socket, not a regular file",
         [](Fixture& f) { EXPECT_TRUE(fs::is_socket(f.store)) << "moved or replaced"; }},
        // The store is damaged and its last good copy is a pipe: neither is moved, and the line says so.
        {"DamagedStoreWithANamedPipeForItsLastGoodCopy",
         [](Fixture& f) {
             f.dir.write("preferences.json", "{\"murkhollow-prefer");
             f.fifo(f.dir / "preferences.json.last-good");
             return kPlay;
         },
         false, "a named pipe, not a regular file; nothing was read or moved",
         [](Fixture& f) {
             EXPECT_EQ(test::TempDir::read(f.store), "{\"murkhollow-prefer") << "the damaged store was moved";
             EXPECT_TRUE(fs::is_fifo(f.dir / "preferences.json.last-good"));
         }},
        {"PrefsListOnANamedPipe",
         [](Fixture& f) {
             f.fifo(f.store);
             return std::vector<std::string>{"prefs", "list"};
         },
         false, "a named pipe, not a regular file"},
        {"StoreLinkedToDevZero",
         [](Fixture& f) {
             f.link("/dev/zero", f.store);
             return kPlay;
         },
         false, "a device, not a regular file", [](Fixture& f) { EXPECT_EQ(fs::read_symlink(f.store), "/dev/zero"); }},
        {"StoreIsAFolder",
         [](Fixture& f) {
             fs::remove(f.store);
             f.dir.write("preferences.json/keep.txt", "mine");
             return kPlay;
         },
         false, "a folder, not a regular file",
         [](Fixture& f) { EXPECT_EQ(test::TempDir::read(f.store / "keep.txt"), "mine") << "the folder was moved"; }},
        {"StoreOfFiveMiB",
         [](Fixture& f) {
             f.dir.write("preferences.json", std::string(5u << 20, ' '));
             return kPlay;
         },
         true, "larger than 4 MiB"},
        {"ScriptIsANamedPipe",
         [](Fixture& f) {
             f.fifo(f.dir / "script.txt");
             return std::vector<std::string>{"--headless", "--script", (f.dir / "script.txt").string()};
         },
         false, "a named pipe, not a regular file"},
        {"ScriptIsDevUrandom",
         [](Fixture&) {
             return std::vector<std::string>{"--headless", "--script", "/dev/urandom"};
         },
         false, "a device, not a regular file"},
        {"ScriptIsAFolder",
         [](Fixture& f) {
             return std::vector<std::string>{"--headless", "--script", f.dir.path().string()};
         },
         false, "a folder, not a regular file"},
        {"ScriptOfFiveMiB",
         [](Fixture& f) {
             f.dir.write("script.txt", std::string(5u << 20, '\n'));
             return std::vector<std::string>{"--headless", "--script", (f.dir / "script.txt").string()};
         },
         false, "larger than 4 MiB"},
        {"SceneIncludesANamedPipe",
         [](Fixture& f) {
             std::string assets = f.assetsWithInclude([&](const fs::path& part) { f.fifo(part); });
             return std::vector<std::string>{"--headless", "--assets", assets, "--scene", "Odd"};
         },
         false, "a named pipe, not a regular file"},
        {"SceneIncludesDevZero",
         [](Fixture& f) {
             std::string assets = f.assetsWithInclude([&](const fs::path& part) { f.link("/dev/zero", part); });
             return std::vector<std::string>{"--headless", "--assets", assets, "--scene", "Odd"};
         },
         false, "a device, not a regular file"},
        {"StoreNameTooLongForItsLastGoodCopy",
         [](Fixture& f) {
             return std::vector<std::string>{"--prefs", (f.dir / std::string(240, 'p')).string(), "--headless",
                                             "--frames", "2"};
         },
         false, "its last good copy could not be kept beside it"},
        {"EmptyStoreName",
         [](Fixture&) {
             return std::vector<std::string>{"--prefs", "", "--headless"};
         },
         false, "--prefs needs a file name"},
    };
}

class HostilePath : public ::testing::TestWithParam<HostileCase> {};

// Each ends in one clear line (or none, where nothing is wrong for the player) and a safe
// outcome: never a hang, a crash, a write through a link or a move of what is not the game's.
TEST_P(HostilePath, IsRefusedOrSteppedAroundInOneLineWithoutHangingOrWritingThroughIt)
{
    Fixture f;
    std::vector<std::string> args = GetParam().plant(f);
    // Appended at the end, so the list case runs as "prefs list --prefs <store>". Only a case that
    // names its own store skips this.
    if (std::find(args.begin(), args.end(), "--prefs") == args.end())
        args.insert(args.end(), {"--prefs", f.store.string()});
    auto run = test::runGameIn(f.dir.path(), args, {}, 30);
    // Both checks end the test on failure, because an exit code means something only for a process
    // that ended by itself.
    ASSERT_FALSE(run.timedOut) << "hung";
    ASSERT_TRUE(run.exited) << "crashed";
    if (GetParam().runs) EXPECT_EQ(run.code, 0) << run.err;
    else EXPECT_NE(run.code, 0) << run.err;
    // An empty text starts with the terminating zero, which selects the branch that demands
    // complete silence.
    if (*GetParam().said) {
        EXPECT_EQ(run.errLines(), 1) << run.err;
        EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
    } else {
        EXPECT_EQ(run.err, "");
    }
    GetParam().check(f);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HostilePath, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mh
