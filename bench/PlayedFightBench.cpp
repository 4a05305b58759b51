#include "PlayedFight.h"

#include "client/FontSet.h"
#include "client/Snapshot.h"
#include "draw/DrawList.h"
#include "platform/PreferencesFile.h"
#include "state/SaveScript.h"
#include "state/ShopManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace mh::bench {
namespace {

std::size_t feedLines(GameSession& session)
{
    Node* player = session.tree().findWithTag("Player");
    std::size_t n = 0;
    for (std::size_t i = 0; i < player->childCount(); ++i) n += player->child(i)->name() == "ActionText" ? 1 : 0;
    return n;
}

// The headless cost of the game itself: one iteration is one frame of a fight being played, no
// drawing. Each frame is also timed on its own, for the median and the worst over all frames and
// over the frames of the enemies' turns.
void FrameOfAPlayedFight(benchmark::State& state)
{
    PlayedFight fight;
    FrameTimes all, enemyTurns;
    double sequences = 0;
    for (auto _ : state) {
        const bool acting = fight.enemyActing();
        const auto start = FrameTimes::Clock::now();
        fight.frame();
        const auto spent = FrameTimes::Clock::now() - start;
        all.add(spent);
        if (acting) enemyTurns.add(spent);
        sequences += static_cast<double>(fight.session().tree().runningSequences());
    }
    if (fight.session().tree().errorCount() > 0) state.SkipWithError("the game scene reported errors");
    all.report(state, "frame");
    enemyTurns.report(state, "enemy_turn");
    state.counters["sequences_running"] = sequences / static_cast<double>(all.size());
}
BENCHMARK(FrameOfAPlayedFight)->Unit(benchmark::kMicrosecond);

// A frame in the middle of a fight: an enemy's turn under way and at least two feed lines fading.
std::unique_ptr<PlayedFight> midFight()
{
    auto fight = std::make_unique<PlayedFight>();
    while (!(fight->enemyActing() && feedLines(fight->session()) >= 2)) fight->frame();
    return fight;
}

void DrawListOfAMidFightFrame(benchmark::State& state)
{
    auto fight = midFight();
    FontSet fonts;
    TextFitCache texts(fonts);
    SpriteCache sprites = makeSpriteCache(std::filesystem::path(MURKHOLLOW_ASSETS) / "sprites");
    Node& root = *fight->session().tree().root();
    buildDrawList(root, texts, &sprites);
    for (auto _ : state) benchmark::DoNotOptimize(buildDrawList(root, texts, &sprites));
    state.counters["feed_lines"] = static_cast<double>(feedLines(fight->session()));
}
BENCHMARK(DrawListOfAMidFightFrame)->Unit(benchmark::kMicrosecond);

// The whole drawing of that frame at 720 x 1280 with SDL's software renderer into memory.
void DrawAMidFightFrameInSoftware(benchmark::State& state)
{
    auto fight = midFight();
    OffscreenFrame frame(std::filesystem::path(MURKHOLLOW_ASSETS) / "sprites", 720, 1280);
    Node& root = *fight->session().tree().root();
    frame.draw(root);
    for (auto _ : state) frame.draw(root);
}
BENCHMARK(DrawAMidFightFrameInSoftware)->Unit(benchmark::kMillisecond);

// A store on the disk the game really writes to, in a folder of its own that goes when done.
class DiskStore {
public:
    DiskStore()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "murkhollow-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
    }
    ~DiskStore()
    {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    DiskStore(const DiskStore&) = delete;
    DiskStore& operator=(const DiskStore&) = delete;
    bool ok() const { return !dir_.empty(); }
    std::unique_ptr<FilePreferences> open() const { return std::make_unique<FilePreferences>(dir_ / "preferences.json"); }

private:
    std::filesystem::path dir_;
};

// SaveGame of the fight and a flush that makes it durable before it returns.
void SaveGameAndFlush(benchmark::State& state)
{
    DiskStore disk;
    if (!disk.ok()) return state.SkipWithError("no temporary folder");
    auto prefs = disk.open();
    FilePreferences* store = prefs.get();
    PlayedFight fight(std::move(prefs));
    auto* shop = fight.session().tree().root()->child("Shop")->get<ShopManager>();
    for (auto _ : state) {
        ++shop->Coins;  // a save that changes nothing would not be flushed
        SaveScript::SaveGame(&fight.session().tree());
        if (!store->flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(SaveGameAndFlush)->Unit(benchmark::kMicrosecond);

// What the frame that saves pays: SaveGame and the end-of-frame flush, which hands the store's
// text to the writer thread.
void SaveGameAndFlushSoon(benchmark::State& state)
{
    DiskStore disk;
    if (!disk.ok()) return state.SkipWithError("no temporary folder");
    auto prefs = disk.open();
    FilePreferences* store = prefs.get();
    PlayedFight fight(std::move(prefs));
    auto* shop = fight.session().tree().root()->child("Shop")->get<ShopManager>();
    for (auto _ : state) {
        ++shop->Coins;
        SaveScript::SaveGame(&fight.session().tree());
        store->flushSoon();
    }
    if (!store->flush()) state.SkipWithError("flush failed");
}
BENCHMARK(SaveGameAndFlushSoon)->Unit(benchmark::kMicrosecond);

// Frames of a played fight whose store is a real file: the frames that save (the store changed)
// against the rest, each frame timed on its own, flush included.
void FramesOfAPlayedFightOnDisk(benchmark::State& state)
{
    DiskStore disk;
    if (!disk.ok()) return state.SkipWithError("no temporary folder");
    PlayedFight fight(disk.open());
    FrameTimes saving, other;
    for (auto _ : state) {
        state.PauseTiming();
        const PrefMap before = fight.session().prefs().values();
        state.ResumeTiming();
        const auto start = FrameTimes::Clock::now();
        fight.frame();
        const auto spent = FrameTimes::Clock::now() - start;
        state.PauseTiming();
        (fight.session().prefs().values() == before ? other : saving).add(spent);
        state.ResumeTiming();
    }
    saving.report(state, "saving");
    other.report(state, "other");
}
BENCHMARK(FramesOfAPlayedFightOnDisk)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
}  // namespace mh::bench
