#include "platform/RecordsFile.h"

#include <benchmark/benchmark.h>

namespace mh {
namespace {

// A run as a few minutes of play leave it: a handful of cards and kinds killed.
RecordedRun typicalRun(int n)
{
    RecordedRun run;
    run.endedAt = "2026-12-24T18:05:42";
    run.ending = "death";
    run.floor = n % 30;
    run.killedBy = "Slime";
    run.level = 4;
    run.coins = 11;
    run.cardsPlayed = {{"Slash", 20}, {"Heal", 18}, {"Bash", 12}, {"Defend", 9}, {"Fireball", 6}};
    run.enemiesKilled = {{"Slime", 9}, {"Skeleton", 4}, {"Assassin", 3}};
    run.turns = 70;
    run.playSeconds = 612.5;
    run.seed = 14962352;
    return run;
}

// The whole records file to text, as the writer thread makes it before each write.
void SerializeRecords(benchmark::State& state)
{
    RecordsData data;
    for (int n = 0; n < state.range(0); ++n) data.runs.push_back(typicalRun(n));
    data.inPlay = typicalRun(0);
    for (auto _ : state) benchmark::DoNotOptimize(serializeRecords(data));
}
BENCHMARK(SerializeRecords)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What that frame does since the text is made on the writer thread: a copy of the records for it.
void CopyRecordsForTheWriter(benchmark::State& state)
{
    RecordsData data;
    for (int n = 0; n < state.range(0); ++n) data.runs.push_back(typicalRun(n));
    for (auto _ : state) {
        RecordsData copy = data;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(CopyRecordsForTheWriter)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mh
