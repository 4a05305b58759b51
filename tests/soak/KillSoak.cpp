#include "soak/KillSoak.h"

#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "platform/PreferencesFile.h"
#include "platform/RecordsFile.h"
#include "state/SaveScript.h"
#include "state/StoreKeys.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace mh::soak {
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

// The records as a launch finds them beside `prefsFile`: the finished runs, oldest first, and the
// run in play with the count it follows.
struct RecordsSeen {
    std::vector<RecordedRun> runs;
    std::optional<RecordedRun> inPlay;
    std::string said;  // what reading them wrote on stderr
};

RecordsSeen recordsBeside(const fs::path& prefsFile)
{
    RecordsSeen seen;
    std::ostringstream err;
    auto* old = std::cerr.rdbuf(err.rdbuf());
    {
        FileRecords records(FileRecords::besidePreferences(prefsFile));
        records.load();
        seen.runs = records.newest(0, static_cast<std::size_t>(records.finishedRuns()));
        std::reverse(seen.runs.begin(), seen.runs.end());
        seen.inPlay = records.inPlay();
    }
    std::cerr.rdbuf(old);
    seen.said = err.str();
    return seen;
}

// The session the headless runner builds for `--seed kGameSeed --no-ads`, on a store holding `store`
// and the records `seen`.
GameSession sessionOn(const PrefMap& store, const RecordsSeen& seen = {})
{
    SessionConfig config;
    auto prefs = std::make_unique<MemoryPreferences>();
    prefs->replaceAll(store);
    config.prefs = std::move(prefs);
    MemoryRecords records;
    records.stored = seen.runs;
    records.storedInPlay = seen.inPlay;
    records.storedInPlayFollows = seen.runs.size();
    config.records = records.reopened();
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
Replay replayUntil(const PrefMap& initial, const RecordsSeen& records, const PrefMap& stored,
                   const std::vector<ScriptStep>& steps)
{
    Replay replay;
    if (stored == initial) return {true, 0, {}};
    GameSession session = sessionOn(initial, records);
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
std::string restoreDifference(const PrefMap& stored, const RecordsSeen& records)
{
    GameSession session = sessionOn(stored, records);
    session.start("Game");
    session.frame(kFrame);
    // Killed between recording a run's end and saving the next run: the launch starts the next run.
    const std::string all = std::to_string(records.runs.size());
    if (auto it = stored.find(storekeys::RunsRecordedBefore); it != stored.end() && it->second != PrefValue(all)) {
        const bool next = session.prefs().getString(storekeys::RunsRecordedBefore) == all &&
                          session.prefs().getInt(storekeys::LastFloorOn) <= 1;
        return next ? "" : " (the run recorded as over was not followed by a new run)";
    }
    SaveScript::SaveGame(&session.tree());
    std::string difference = differingKeys(stored, session.prefs().values());
    if (session.tree().errorCount() > 0) difference += " (and the scene reported errors)";
    return difference;
}

// Empty when the records a kill left hold every run that ended exactly once: the saved run follows
// all the finished runs, or fewer when the kill fell between recording a run's end and saving the
// next run (the saved run's writer may lag a death or two behind); the run that was in play at the
// launch is still in play or is the first run recorded since, so none was lost or recorded again.
// (Two runs in a row may share a seed: every launch draws from the same --seed, and a new run
// begun at the same point of a launch gets the same one.) A saved run already recorded must start
// the next run rather than be restored: restoreDifference checks that.
std::string recordsFault(const RecordsSeen& before, const RecordsSeen& after, const PrefMap& stored)
{
    if (!after.said.empty()) return "reading the records said: " + after.said;
    const auto it = stored.find(storekeys::RunsRecordedBefore);
    const auto* follows = it == stored.end() ? nullptr : std::get_if<std::string>(&it->second);
    if (follows == nullptr) return "the saved run does not say how many finished runs it follows";
    const std::uint64_t recorded = after.runs.size();
    const std::uint64_t earlier = before.runs.size();
    if (std::stoull(*follows) > recorded)
        return "the saved run follows " + *follows + " finished runs, the records hold " + std::to_string(recorded) +
               ": a run was lost";
    if (recorded < earlier)
        return "the records went back from " + std::to_string(earlier) + " runs to " + std::to_string(recorded);
    const std::uint64_t wasInPlay = before.inPlay ? before.inPlay->seed : 0;
    if (wasInPlay == 0) return "";
    if (recorded > earlier && after.runs[earlier].seed != wasInPlay)
        return "the run in play at the launch (seed " + std::to_string(wasInPlay) +
               ") ended, but the run recorded next has seed " + std::to_string(after.runs[earlier].seed) +
               ": it was lost, or another recorded again";
    if (recorded == earlier && after.inPlay && after.inPlay->seed != wasInPlay)
        return "the run in play at the launch (seed " + std::to_string(wasInPlay) +
               ") is neither recorded nor in play: it was lost";
    return "";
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
    if (stored.count(storekeys::SaveData) == 0) out += std::string(" ") + storekeys::SaveData;
    return out;
}

// The first store the soak starts from: the run as its first save left it, played in this process.
PrefMap firstSavedRun(const std::vector<ScriptStep>& steps)
{
    GameSession session = sessionOn({});
    session.start("Game");
    ScriptPlayer player(steps);
    while (!player.finished() && !session.prefs().hasKey(storekeys::SaveData)) {
        player.beforeFrame(session.tree());
        session.frame(kFrame);
        player.afterFrame(kFrame);
    }
    if (!session.prefs().hasKey(storekeys::SaveData))
        throw std::runtime_error("the autoplay script never saved the run");
    return session.prefs().values();
}

// Starts the game with `args`, its error output into `log`; a window opens offscreen, silent.
pid_t launch(const fs::path& binary, const std::vector<std::string>& args, const fs::path& log, bool window)
{
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(log.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(126);
        if (window && (::setenv("SDL_VIDEODRIVER", "offscreen", 1) != 0 || ::setenv("SDL_AUDIODRIVER", "dummy", 1) != 0))
            _exit(126);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// The store's temporary files: each flush writes one of its own name, and the next launch clears
// away those that a kill left.
std::set<fs::path> temporaryFiles(const fs::path& dir)
{
    std::set<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("preferences.json.tmp-", 0) == 0) found.insert(entry.path());
    return found;
}

}  // namespace

Result run(const Options& options, std::ostream& log)
{
    Result result;
    std::string pattern = ((options.dir.empty() ? fs::temp_directory_path() : options.dir) / "murkhollow-soak-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder at " + pattern);
    const fs::path dir = pattern;
    const fs::path prefsFile = dir / "preferences.json";
    const fs::path scriptFile = dir / "autoplay.txt";
    const fs::path stderrFile = dir / "stderr.txt";
    std::ofstream(scriptFile) << autoplayScript();
    const std::vector<ScriptStep> steps = loadScript(scriptFile.string());

    // Every launch starts on a saved run, the first one included.
    const PrefMap firstSave = firstSavedRun(steps);
    {
        FilePreferences seed(prefsFile);
        seed.replaceAll(firstSave);
        if (!seed.flush()) throw std::runtime_error("cannot write " + prefsFile.string());
    }

    const std::vector<std::string> how = options.window ? std::vector<std::string>{"--window", "720x1280"}
                                                        : std::vector<std::string>{"--headless"};
    std::vector<std::string> playArgs = how;
    for (const std::string& a : std::vector<std::string>{"--no-ads", "--scene", "Game", "--seed", std::to_string(kGameSeed),
                                                         "--script", scriptFile.string(), "--frames",
                                                         std::to_string(kIdleFrames), "--prefs", prefsFile.string()})
        playArgs.push_back(a);
    std::mt19937_64 rng(options.seed);
    std::uniform_int_distribution<int> moment(0, options.maxMs * 1000);  // microseconds after the launch
    PrefMap launchedOn = firstSave;
    RecordsSeen recordsLaunchedOn;
    int& kills = result.kills;
    int& restored = result.restored;
    for (int round = 0; round < options.kills; ++round) {
        const int waitUs = moment(rng);
        const std::set<fs::path> tmpBefore = temporaryFiles(dir);
        const pid_t pid = launch(options.binary, playArgs, stderrFile, options.window);
        if (pid < 0) throw std::runtime_error("cannot start " + options.binary.string());
        std::this_thread::sleep_for(std::chrono::microseconds(waitUs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ++kills;

        const std::size_t failedBefore = result.failures.size();
        auto fail = [&](const std::string& why) {
            std::ostringstream line;
            line << "kill " << kills << " (after " << waitUs / 1000.0 << " ms): " << why;
            result.failures.push_back(line.str());
            log << line.str() << "\n" << std::flush;
        };
        if (!WIFSIGNALED(status)) fail("the game had ended by itself: " + readText(stderrFile));
        else if (std::string said = readText(stderrFile); !said.empty()) fail("the game said: " + said);
        // A temporary file this launch wrote and never renamed: the kill fell inside a flush.
        for (const fs::path& tmp : temporaryFiles(dir)) {
            if (!tmpBefore.count(tmp)) {
                ++result.cutShort;
                break;
            }
        }

        PrefMap stored;
        std::string error;
        if (!parsePreferences(readText(prefsFile), stored, error)) {
            fail("the store does not parse: " + error);
            continue;  // the next launch meets the damaged file, as a player would
        }
        if (std::string missing = missingRunKeys(firstSave, stored); !missing.empty()) {
            fail("the store lacks keys of a saved run:" + missing);
        }
        const RecordsSeen records = recordsBeside(prefsFile);
        if (std::string wrong = recordsFault(recordsLaunchedOn, records, stored); !wrong.empty()) {
            fail(wrong);
        } else if (Replay replay =
                       options.window ? Replay{true, 0, {}} : replayUntil(launchedOn, recordsLaunchedOn, stored, steps);
                   !replay.found) {
            fail("no frame of the run ended with this store; the nearest differs in" + replay.nearest);
        } else if (std::string lost = restoreDifference(stored, records); !lost.empty()) {
            fail("a launch on this store does not restore it whole; saved again it differs in" + lost);
        } else if (result.failures.size() == failedBefore) {
            ++restored;
            result.untouched += stored == launchedOn ? 1 : 0;
            result.furthestFrame = std::max(result.furthestFrame, replay.frame);
        }
        result.finishedRuns = records.runs.size();
        launchedOn = stored;
        recordsLaunchedOn = records;
        if (kills % 25 == 0)
            log << "soak: " << kills << " kills, " << restored << " whole saved runs restored\n" << std::flush;
    }

    // The restart after the last kill: the real game starts on that store and quits cleanly.
    {
        const fs::path finalPrefs = dir / "final.json";
        fs::copy_file(prefsFile, finalPrefs);
        std::vector<std::string> once = how;
        for (const std::string& a : std::vector<std::string>{"--no-ads", "--scene", "Game", "--frames", "1", "--prefs",
                                                             finalPrefs.string()})
            once.push_back(a);
        const pid_t pid = launch(options.binary, once, stderrFile, options.window);
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            !readText(stderrFile).empty()) {
            result.failures.push_back("the launch after the last kill failed: " + readText(stderrFile));
            log << result.failures.back() << "\n";
            --restored;
        }
    }

    result.floor = std::get<std::int32_t>(launchedOn.at(storekeys::LastFloorOn));
    if (restored == kills) fs::remove_all(dir);
    else result.keptIn = dir;
    return result;
}

}  // namespace mh::soak
