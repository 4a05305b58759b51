// The crash-safety soak: the real game plays a fight by itself and is killed with SIGKILL at random
// moments, each launch restarting on the store the last kill left. After every kill the store must
// parse, hold a whole saved run, be exactly the store as it stood at the end of one frame of the
// same run (replayed here, frame by frame, from the store the launch started on), and restore: a
// launch on it, saved again straight after its restoring frame, writes back what it read.
//
// The kill moments come from --seed, so a failing sequence can be run again; which frame a kill
// lands on depends on the machine, and every one of them must pass.
//
//   murkhollow_soak [--binary build/murkhollow] [--kills 200] [--seed 1] [--max-ms 200] [--dir DIR]

#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "platform/PreferencesFile.h"
#include "save/SaveKeys.h"
#include "save/SaveScript.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace mh {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kGameSeed = 4242;
constexpr double kFrame = 1.0 / 60.0;
// Far more play than a launch lives through: every kill lands while the game is playing.
constexpr int kScriptRounds = 3000;
// After its script the game idles far longer than any kill waits, so it is always killed running.
constexpr long kIdleFrames = 10'000'000;
// Enemy turns still under way when the script ends finish well within this.
constexpr long kReplayIdleFrames = 1200;

struct Options {
    fs::path binary = MURKHOLLOW_BINARY;
    int kills = 200;
    std::uint64_t seed = 1;
    int maxMs = 200;
    fs::path dir;
};

// The autoplay round, again and again.
std::string autoplayScript()
{
    std::ifstream in(MURKHOLLOW_AUTOPLAY_ROUND);
    std::stringstream round;
    round << in.rdbuf();
    if (round.str().empty()) throw std::runtime_error(std::string("cannot read ") + MURKHOLLOW_AUTOPLAY_ROUND);
    std::string script;
    for (int i = 0; i < kScriptRounds; ++i) script += round.str();
    return script;
}

std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The session the headless runner builds for `--seed kGameSeed --no-ads`, on a store holding `store`.
GameSession sessionOn(const PrefMap& store)
{
    SessionConfig config;
    auto prefs = std::make_unique<MemoryPreferences>();
    prefs->replaceAll(store);
    config.prefs = std::move(prefs);
    config.seed = kGameSeed;
    config.ads = false;
    return GameSession(std::move(config));
}

std::string differingKeys(const PrefMap& a, const PrefMap& b)
{
    std::string out;
    for (const auto& [key, value] : a)
        if (auto it = b.find(key); it == b.end() || it->second != value) out += " " + key;
    for (const auto& [key, value] : b)
        if (!a.count(key)) out += " " + key;
    return out;
}

std::size_t differenceCount(const PrefMap& a, const PrefMap& b)
{
    std::size_t n = 0;
    for (const auto& [key, value] : a)
        if (auto it = b.find(key); it == b.end() || it->second != value) ++n;
    for (const auto& [key, value] : b) n += a.count(key) ? 0 : 1;
    return n;
}

struct Replay {
    bool found = false;
    std::uint64_t frame = 0;
    std::string nearest;  // the keys in which the closest frame's store differed
};

// Plays the launch again from `initial` exactly as the headless runner does, until a frame ends
// with the store `stored`.
Replay replayUntil(const PrefMap& initial, const PrefMap& stored, const std::vector<ScriptStep>& steps)
{
    Replay replay;
    if (stored == initial) return {true, 0, {}};
    GameSession session = sessionOn(initial);
    session.start("Game");
    std::size_t fewest = SIZE_MAX;
    const auto& flushes = dynamic_cast<const MemoryPreferences&>(session.prefs()).flushCount;
    int compared = flushes;
    auto matches = [&] {
        if (flushes == compared) return false;  // the store only changes in a frame that flushes
        compared = flushes;
        const PrefMap& now = session.prefs().values();
        std::size_t n = differenceCount(stored, now);
        if (n == 0) {
            replay.found = true;
            replay.frame = session.tree().frameCount();
        } else if (n < fewest) {
            fewest = n;
            replay.nearest = differingKeys(stored, now);
        }
        return replay.found;
    };
    ScriptPlayer player(steps);
    while (!player.finished()) {
        player.beforeFrame(session.tree());
        session.frame(kFrame);
        player.afterFrame(kFrame);
        if (matches()) return replay;
    }
    for (long i = 0; i < kReplayIdleFrames; ++i) {
        session.frame(kFrame);
        if (matches()) return replay;
    }
    return replay;
}

// Empty when a launch on `stored` restores the whole run: saved again straight after the frame
// that restores it, the store is what it read. Otherwise the keys that came back different.
std::string restoreDifference(const PrefMap& stored)
{
    GameSession session = sessionOn(stored);
    session.start("Game");
    session.frame(kFrame);
    SaveScript::SaveGame(&session.tree());
    std::string difference = differingKeys(stored, session.prefs().values());
    if (session.tree().errorCount() > 0) difference += " (and the scene reported errors)";
    return difference;
}

// The keys of the first save and their types; a whole saved run holds every one of them (keys are
// never deleted, so every later save does too).
std::string missingRunKeys(const PrefMap& firstSave, const PrefMap& stored)
{
    std::string out;
    for (const auto& [key, value] : firstSave) {
        auto it = stored.find(key);
        if (it == stored.end() || it->second.index() != value.index()) out += " " + key;
    }
    if (stored.count(savekeys::SaveData) == 0) out += std::string(" ") + savekeys::SaveData;
    return out;
}

// The first store the soak starts from: the run as its first save left it, played in this process.
PrefMap firstSavedRun(const std::vector<ScriptStep>& steps)
{
    GameSession session = sessionOn({});
    session.start("Game");
    ScriptPlayer player(steps);
    while (!player.finished() && !session.prefs().hasKey(savekeys::SaveData)) {
        player.beforeFrame(session.tree());
        session.frame(kFrame);
        player.afterFrame(kFrame);
    }
    if (!session.prefs().hasKey(savekeys::SaveData)) throw std::runtime_error("the autoplay script never saved the run");
    return session.prefs().values();
}

// Starts the game with `args`, its error output into `log`.
pid_t launch(const fs::path& binary, const std::vector<std::string>& args, const fs::path& log)
{
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(log.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(126);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--binary") options.binary = value();
        else if (arg == "--kills") options.kills = std::stoi(value());
        else if (arg == "--seed") options.seed = std::stoull(value());
        else if (arg == "--max-ms") options.maxMs = std::stoi(value());
        else if (arg == "--dir") options.dir = value();
        else throw std::invalid_argument("unknown option " + arg);
    }
    if (options.kills < 1 || options.maxMs < 1) throw std::invalid_argument("--kills and --max-ms must be positive");
    return options;
}

int soak(const Options& options)
{
    std::string pattern = ((options.dir.empty() ? fs::temp_directory_path() : options.dir) / "murkhollow-soak-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder at " + pattern);
    const fs::path dir = pattern;
    const fs::path prefsFile = dir / "preferences.json";
    const fs::path scriptFile = dir / "autoplay.txt";
    const fs::path tmpFile = dir / "preferences.json.tmp";
    const fs::path log = dir / "stderr.txt";
    std::ofstream(scriptFile) << autoplayScript();
    const std::vector<ScriptStep> steps = loadScript(scriptFile.string());

    // Every launch starts on a saved run, the first one included.
    const PrefMap firstSave = firstSavedRun(steps);
    {
        FilePreferences seed(prefsFile);
        seed.replaceAll(firstSave);
        if (!seed.flush()) throw std::runtime_error("cannot write " + prefsFile.string());
    }

    const std::vector<std::string> playArgs = {"--headless", "--no-ads", "--scene", "Game", "--seed", std::to_string(kGameSeed),
                                               "--script", scriptFile.string(), "--frames", std::to_string(kIdleFrames),
                                               "--prefs", prefsFile.string()};
    std::mt19937_64 rng(options.seed);
    std::uniform_int_distribution<int> moment(0, options.maxMs * 1000);  // microseconds after the launch
    PrefMap launchedOn = firstSave;
    int kills = 0, restored = 0, untouched = 0, cutShort = 0;
    std::uint64_t furthestFrame = 0;
    for (int round = 0; round < options.kills; ++round) {
        const int waitUs = moment(rng);
        std::error_code ec;
        const auto tmpBefore = fs::last_write_time(tmpFile, ec);
        const pid_t pid = launch(options.binary, playArgs, log);
        if (pid < 0) throw std::runtime_error("cannot start " + options.binary.string());
        std::this_thread::sleep_for(std::chrono::microseconds(waitUs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ++kills;

        auto fail = [&](const std::string& why) {
            std::cerr << "kill " << kills << " (after " << waitUs / 1000.0 << " ms): " << why << "\n";
        };
        if (!WIFSIGNALED(status)) fail("the game had ended by itself: " + readText(log));
        else if (std::string said = readText(log); !said.empty()) fail("the game said: " + said);
        // A temporary file this launch wrote and never renamed: the kill fell inside a flush.
        if (const auto tmpAfter = fs::last_write_time(tmpFile, ec); !ec && tmpAfter != tmpBefore) ++cutShort;

        PrefMap stored;
        std::string error;
        if (!parsePreferences(readText(prefsFile), stored, error)) {
            fail("the store does not parse: " + error);
            continue;  // the next launch meets the damaged file, as a player would
        }
        if (std::string missing = missingRunKeys(firstSave, stored); !missing.empty()) {
            fail("the store lacks keys of a saved run:" + missing);
        } else if (Replay replay = replayUntil(launchedOn, stored, steps); !replay.found) {
            fail("no frame of the run ended with this store; the nearest differs in" + replay.nearest);
        } else if (std::string lost = restoreDifference(stored); !lost.empty()) {
            fail("a launch on this store does not restore it whole; saved again it differs in" + lost);
        } else {
            ++restored;
            untouched += stored == launchedOn ? 1 : 0;
            furthestFrame = std::max(furthestFrame, replay.frame);
        }
        launchedOn = stored;
        if (kills % 25 == 0)
            std::cout << "soak: " << kills << " kills, " << restored << " whole saved runs restored\n" << std::flush;
    }

    // The restart after the last kill: the real game starts on that store and quits cleanly.
    {
        const fs::path finalPrefs = dir / "final.json";
        fs::copy_file(prefsFile, finalPrefs);
        const pid_t pid = launch(options.binary, {"--headless", "--no-ads", "--scene", "Game", "--frames", "1", "--prefs", finalPrefs.string()}, log);
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            !readText(log).empty()) {
            std::cerr << "the launch after the last kill failed: " << readText(log) << "\n";
            --restored;
        }
    }

    std::cout << "soak: kills " << kills << ", restarts " << kills << ", whole saved runs restored " << restored
              << " (store unchanged since its launch: " << untouched << "; killed with a flush half done: " << cutShort
              << "; latest frame a kill found: " << furthestFrame << "; floor reached: "
              << std::get<std::int32_t>(launchedOn.at(savekeys::LastFloorOn)) << ")\n";
    if (restored == kills) fs::remove_all(dir);
    else std::cout << "soak: the last store and the game's output are kept in " << dir << "\n";
    return restored == kills ? 0 : 1;
}

}  // namespace
}  // namespace mh

int main(int argc, char** argv)
{
    try {
        return mh::soak(mh::parseOptions(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "murkhollow_soak: " << e.what() << "\n";
        return 2;
    }
}
