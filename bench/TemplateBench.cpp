#include "scene/Templates.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace mh {
namespace {

// One of the game's own enemy cards, behaviours and all; the file is read once, before timing.
void InstantiateEnemyCard(benchmark::State& state)
{
    TemplateLibrary templates(std::filesystem::path(MURKHOLLOW_ASSETS) / "templates");
    if (!templates.exists("Cards/Enemies/Slime")) {
        state.SkipWithError("no Cards/Enemies/Slime template");
        return;
    }
    for (auto _ : state) {
        auto card = templates.instantiate("Cards/Enemies/Slime");
        benchmark::DoNotOptimize(card.get());
    }
}
BENCHMARK(InstantiateEnemyCard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mh
