#include "app/GameSession.h"
#include "platform/Preferences.h"
#include "platform/SceneLoading.h"
#include "scene/FileSceneLoading.h"
#include "scene/SceneTree.h"
#include "scene/Templates.h"
#include "sim/InvariantChecker.h"
#include "state/SaveScript.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace mh {
namespace {

// The game scene with its first floor dealt and a full row of four enemies.
std::unique_ptr<GameSession> fightWithFourEnemies()
{
    SessionConfig config;
    config.seed = 5;
    config.ads = false;
    auto session = std::make_unique<GameSession>(std::move(config));
    session->start("Game");
    for (int i = 0; i < 180; ++i) session->frame(1.0 / 60.0);
    Node* row = findPath(session->tree().root(), "Player/Enemies");
    while (row->childCount() < 4) session->templates().instantiate("Cards/Enemies/Slime", row);
    session->frame(1.0 / 60.0);
    return session;
}

// One save of the whole run into the store: the player, four enemies, the hand and the items.
void SaveGameOfAFullRow(benchmark::State& state)
{
    auto session = fightWithFourEnemies();
    for (auto _ : state) {
        SaveScript::SaveGame(&session->tree());
        benchmark::DoNotOptimize(session->prefs().values().size());
    }
}
BENCHMARK(SaveGameOfAFullRow);

// The saved run copied over the store that holds the one before it, as each restore check starts:
// the same keys, every whole number of the run changed.
void ReplaceAllWithTheNextSave(benchmark::State& state)
{
    auto session = fightWithFourEnemies();
    SaveScript::SaveGame(&session->tree());
    const PrefMap save = session->prefs().values();
    PrefMap next = save;
    for (auto& [key, value] : next)
        if (auto* number = std::get_if<std::int32_t>(&value)) ++*number;
    const PrefMap* saves[] = {&save, &next};
    MemoryPreferences store;
    store.replaceAll(save);
    std::size_t turn = 0;
    for (auto _ : state) store.replaceAll(*saves[++turn % 2]);
    state.counters["keys"] = static_cast<double>(save.size());
}
BENCHMARK(ReplaceAllWithTheNextSave);

// A launch on a saved run: the game scene loaded and its first frame, which restores the run.
void StartOnASavedRun(benchmark::State& state)
{
    auto saved = fightWithFourEnemies();
    SaveScript::SaveGame(&saved->tree());
    const auto store = saved->prefs().values();
    for (auto _ : state) {
        SessionConfig config;
        auto prefs = std::make_unique<MemoryPreferences>();
        prefs->replaceAll(store);
        config.prefs = std::move(prefs);
        config.ads = false;
        GameSession session(std::move(config));
        session.start("Game");
        session.frame(1.0 / 60.0);
        benchmark::DoNotOptimize(session.tree().root());
    }
}
BENCHMARK(StartOnASavedRun)->Unit(benchmark::kMillisecond);

// One save round-trip check with everything it touches warm: a fresh copy of the game scene, the
// saved fight restored into it, its first frame, the second save and the comparison, the drop.
// Against the simulator's own figure per check it shows what a cold cache adds.
void CheckOfASavedFight(benchmark::State& state)
{
    auto saved = fightWithFourEnemies();
    SaveScript::SaveGame(&saved->tree());
    const auto store = saved->prefs().values();
    auto templates = std::make_shared<TemplateLibrary>(saved->templates().directory());
    FileSceneLoading scenes(saved->templates().directory().parent_path() / "scenes", *templates);
    auto scene = scenes.load("Game");
    sim::RestoreProbe probe(*scene, templates);
    for (auto _ : state) benchmark::DoNotOptimize(probe.check(store));
}
BENCHMARK(CheckOfASavedFight)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mh
