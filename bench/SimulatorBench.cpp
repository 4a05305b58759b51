#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

namespace {

// Whole newcomer runs on one thread, every invariant checked, the saved run restored at every save
// point: what `murkhollow simulate --runs N --seed 1 --bot newcomer` costs per run on one core.
void NewcomerRuns(benchmark::State& state, bool checkSaves)
{
    mh::sim::SimOptions options;
    options.runs = static_cast<int>(state.range(0));
    options.seed = 1;
    options.bot = "newcomer";
    options.jobs = 1;
    options.checkSaves = checkSaves;
    mh::sim::Simulator simulator(options);
    long floors = 0;
    for (auto _ : state) {
        auto records = simulator.playAll();
        for (const auto& r : records) floors += r.floors + 1;
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["floors"] = benchmark::Counter(static_cast<double>(floors), benchmark::Counter::kAvgIterations);
}

void NewcomerRunsCheckingSaves(benchmark::State& state) { NewcomerRuns(state, true); }
void NewcomerRunsWithoutSaveCheck(benchmark::State& state) { NewcomerRuns(state, false); }

}  // namespace

BENCHMARK(NewcomerRunsCheckingSaves)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(NewcomerRunsWithoutSaveCheck)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);
