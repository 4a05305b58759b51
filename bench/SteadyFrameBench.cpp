#include "AllocationCount.h"

#include "app/GameSession.h"
#include "scene/SceneTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace mh {
namespace {

// A frame of the game scene mid-fight, waiting for the player: the hand dealt, enemies standing,
// the torches flickering and the ornaments rocking. Each frame is timed on its own; the counters
// give the median and the heap allocations made per frame (after a minute of play to warm up, so
// that every buffer has grown to what the scene needs).
void SteadyFrameOfTheGameScene(benchmark::State& state)
{
    SessionConfig config;
    config.ads = false;
    config.seed = 5;
    GameSession session(std::move(config));
    session.start("Game");
    for (int i = 0; i < 60 * 60; ++i) session.frame(1.0 / 60.0);
    if (session.tree().root()->child("Player") == nullptr) {
        state.SkipWithError("the game scene has no player node");
        return;
    }
    std::vector<double> ns;
    ns.reserve(1 << 20);
    std::uint64_t frames = 0;
    const std::uint64_t before = bench::allocationsOnThisThread();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        session.frame(1.0 / 60.0);
        const auto end = std::chrono::steady_clock::now();
        if (ns.size() < ns.capacity()) ns.push_back(std::chrono::duration<double, std::nano>(end - start).count());
        ++frames;
    }
    const std::uint64_t allocations = bench::allocationsOnThisThread() - before;
    if (session.tree().errorCount() > 0) state.SkipWithError("the game scene reported errors");
    std::sort(ns.begin(), ns.end());
    state.counters["median_ns"] = ns.empty() ? 0 : ns[ns.size() / 2];
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["allocs"] = static_cast<double>(allocations);
}
BENCHMARK(SteadyFrameOfTheGameScene)->Unit(benchmark::kNanosecond)->MinTime(2.0);

}  // namespace
}  // namespace mh
