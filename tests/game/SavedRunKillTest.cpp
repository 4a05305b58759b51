// The saved run survives the game being killed at any moment: whatever the file holds after a
// SIGKILL is exactly the store as it stood at the end of one frame of the same run, so the last
// completed save is whole and nothing later is half-written.

#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "platform/PreferencesFile.h"
#include "inventory/ShopManager.h"
#include "player/PlayerStats.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace mh {
namespace {

constexpr std::uint64_t kSeed = 4242;
constexpr double kFrame = 1.0 / 60.0;
// After the script the game idles with nothing to save, far longer than any kill waits, so the
// process is always still running when it is killed.
constexpr long kIdleFrames = 10'000'000;

// A fight that only ever taps nodes that always exist: a card slot (played at once when it needs
// no target) and the will bar, turn after turn, so enemy turns, deaths and new floors all save.
std::string fightScript()
{
    std::string script;
    for (int turn = 0; turn < 200; ++turn)
        script += "tap Player/HUD/ActionCards/#2\nwait 0.3\ntap Player/HUD/Willpower/Card\nwait 2.2\n";
    return script;
}

PrefMap readStore(const std::filesystem::path& file)
{
    PrefMap values;
    std::string error;
    EXPECT_TRUE(parsePreferences(test::TempDir::read(file), values, error)) << file << ": " << error;
    return values;
}

std::string describeDifference(const PrefMap& stored, const PrefMap& nearest)
{
    std::string out;
    for (const auto& [key, value] : stored)
        if (auto it = nearest.find(key); it == nearest.end() || it->second != value) out += " " + key;
    for (const auto& [key, value] : nearest)
        if (!stored.count(key)) out += " -" + key;
    return out;
}

// The same run in this process, exactly as the headless runner plays it, frame by frame, until
// the store at the end of a frame is `stored`. SaveGame writes every key of the run in one call,
// so any store a frame ends with holds a whole save. On its first frame the replay restarts on
// `initial` as the killed game's next launch does, and the run it restores must be the one stored.
struct Replay {
    bool found = false;
    std::string closest;
};

void expectRestored(GameSession& session, const PrefMap& stored)
{
    auto key = [&](const std::string& k) { return stored.count(k) ? stored.at(k) : PrefValue{}; };
    if (!stored.count("BETA_SaveData") || std::get<std::int32_t>(key("PlayerHealth")) < 1) return;
    Node* player = session.tree().findWithTag("Player");
    auto* stats = player->get<PlayerStats>();
    EXPECT_EQ(PrefValue(stats->FloorCount), key("LastFloorOn"));
    EXPECT_EQ(PrefValue(stats->Health), key("PlayerHealth"));
    EXPECT_EQ(PrefValue(stats->Willpower), key("PlayerWillpower"));
    EXPECT_EQ(PrefValue(stats->Shield), key("PlayerShield"));
    EXPECT_EQ(PrefValue(session.tree().root()->child("Shop")->get<ShopManager>()->Coins), key("Coins"));
    Node* hand = findPath(player, "HUD/ActionCards");
    std::vector<PrefValue> names, savedNames;
    for (std::size_t i = 0; i < hand->childCount(); ++i)
        names.emplace_back(hand->child(i)->child("RealName")->text()->text);
    for (int i = 0; i < 5; ++i) savedNames.push_back(key("Card" + std::to_string(i)));
    EXPECT_EQ(names, savedNames);
}

Replay replayUntil(const PrefMap& initial, const PrefMap& stored)
{
    SessionConfig config;
    auto prefs = std::make_unique<MemoryPreferences>();
    prefs->replaceAll(initial);
    config.prefs = std::move(prefs);
    config.seed = kSeed;
    config.ads = false;
    GameSession session(std::move(config));
    session.start("Game");

    Replay replay;
    std::size_t fewest = SIZE_MAX;
    auto matches = [&] {
        const PrefMap& now = session.prefs().values();
        if (now == stored) return replay.found = true;
        std::string difference = describeDifference(stored, now);
        if (difference.size() < fewest) {
            fewest = difference.size();
            replay.closest = difference;
        }
        return false;
    };
    if (initial == stored) return Replay{true, {}};
    ScriptPlayer player(parseScript(fightScript(), "fight"));
    while (!player.finished()) {
        player.beforeFrame(session.tree());
        session.frame(kFrame);
        player.afterFrame(kFrame);
        if (session.tree().frameCount() == 1) expectRestored(session, initial);
        if (matches()) break;
    }
    for (int i = 0; i < 600 && !replay.found; ++i) {
        session.frame(kFrame);
        matches();
    }
    EXPECT_EQ(session.tree().errorCount(), 0);
    return replay;
}

pid_t launch(const std::filesystem::path& prefs, const std::filesystem::path& script,
             const std::filesystem::path& log)
{
    pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(log.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(126);
        std::string seed = std::to_string(kSeed);
        std::string frames = std::to_string(kIdleFrames);
        execl(MURKHOLLOW_BINARY, MURKHOLLOW_BINARY, "--headless", "--no-ads", "--scene", "Game", "--seed",
              seed.c_str(), "--script", script.c_str(), "--frames", frames.c_str(), "--prefs", prefs.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

TEST(SavedRunKill, EveryKillLeavesAStoreThatOneFrameOfTheRunEndedWith)
{
    test::TempDir dir;
    const auto prefs = dir / "preferences.json";
    const auto script = dir.write("fight.txt", fightScript());
    const auto log = dir / "stderr.txt";

    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> moment(30, 400);  // milliseconds after the launch
    PrefMap current;  // the first launch finds no file: a new run
    int saved = 0;
    for (int round = 0; round < 5; ++round) {
        pid_t pid = launch(prefs, script, log);
        ASSERT_GT(pid, 0);
        int wait = moment(rng);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the game ended by itself; see "
                                         << test::TempDir::read(log);
        if (!std::filesystem::exists(prefs)) continue;  // killed before its first flush

        PrefMap stored = readStore(prefs);
        Replay replay = replayUntil(current, stored);
        EXPECT_TRUE(replay.found) << "round " << round << ", killed after " << wait
                                  << " ms: no frame of the run ended with this store; the nearest differs in"
                                  << replay.closest;
        saved += stored.count("BETA_SaveData") ? 1 : 0;
        current = stored;  // the next launch restarts on what the kill left
    }
    EXPECT_GE(saved, 3) << "too few launches lived long enough to save the run";
}

}  // namespace
}  // namespace mh
