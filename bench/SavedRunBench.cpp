#include "app/GameSession.h"
#include "platform/Preferences.h"
#include "save/SaveScript.h"
#include "scene/SceneTree.h"
#include "scene/Templates.h"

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

}  // namespace
}  // namespace mh
