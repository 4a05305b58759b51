#include "app/GameSession.h"
#include "platform/PreferencesFile.h"
#include "player/PlayerStats.h"
#include "run/FightManager.h"
#include "save/SaveScript.h"
#include "scene/SceneTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace mh {
namespace {

namespace fs = std::filesystem;

// A folder for one benchmark's store, removed afterwards.
class StoreFolder {
public:
    StoreFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "murkhollow-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~StoreFolder()
    {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;
    fs::path file() const { return path_ / "preferences.json"; }

private:
    fs::path path_;
};

// The game scene on its first floor; the store is a real file when `onDisk`, else in memory.
std::unique_ptr<GameSession> startFight(const StoreFolder& folder, bool onDisk)
{
    SessionConfig config;
    config.seed = 3;
    config.ads = false;
    if (onDisk) {
        auto prefs = std::make_unique<FilePreferences>(folder.file());
        prefs->load();
        config.prefs = std::move(prefs);
    }
    auto session = std::make_unique<GameSession>(std::move(config));
    session->start("Game");
    for (int i = 0; i < 180; ++i) session->frame(1.0 / 60.0);
    return session;
}

double percentile(std::vector<double> sorted, double p)
{
    if (sorted.empty()) return 0;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
}

// One iteration is one frame of a floor being fought: whenever it is the player's turn they wait
// (a tap on the will bar), so the enemies act, feed lines rise and fade, floors are cleared and
// dealt, and every enemy turn saves the run. Each frame is timed on its own: the counters give the
// median, the 99th percentile and the longest frame. Argument 1 keeps the store in a real file, so
// the frames that save also carry the flush (temporary file, fsync, rename, fsync of the folder);
// those are counted and timed apart.
void FramesOfAFoughtFloor(benchmark::State& state)
{
    StoreFolder folder;
    auto session = startFight(folder, state.range(0) == 1);
    Node* player = session->tree().findWithTag("Player");
    auto* fight = player->get<FightManager>();
    Node* willBar = player->get<PlayerStats>()->WillText.node->parent();

    // A frame that flushed leaves the file with a new modification time (checked outside the timing).
    auto stamp = [&folder] {
        std::error_code ec;
        return fs::last_write_time(folder.file(), ec);
    };
    std::vector<double> micros;
    std::vector<double> savingMicros;
    auto lastStamp = stamp();
    for (auto _ : state) {
        if (fight->CurrentTurn == "Player") session->tree().click(willBar);
        const auto begin = std::chrono::steady_clock::now();
        session->frame(1.0 / 60.0);
        const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        state.PauseTiming();
        micros.push_back(took);
        if (auto now = stamp(); now != lastStamp) {
            savingMicros.push_back(took);
            lastStamp = now;
        }
        state.ResumeTiming();
    }
    if (session->tree().errorCount() > 0) state.SkipWithError("the game scene reported errors");
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = percentile(micros, 1.0);
    state.counters["saves"] = static_cast<double>(savingMicros.size());
    state.counters["save_median_us"] = percentile(savingMicros, 0.5);
    state.counters["save_max_us"] = percentile(savingMicros, 1.0);
}
BENCHMARK(FramesOfAFoughtFloor)->Arg(0)->Arg(1)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// One save of the whole run and the flush that makes it durable, to a real file.
void SaveGameAndFlush(benchmark::State& state)
{
    StoreFolder folder;
    auto session = startFight(folder, true);
    for (auto _ : state) {
        SaveScript::SaveGame(&session->tree());
        if (!session->prefs().flush()) state.SkipWithError("the flush failed");
    }
}
BENCHMARK(SaveGameAndFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mh
