#include "platform/RecordsFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <map>

namespace mh {
namespace {

namespace fs = std::filesystem;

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

// A folder of records with `runs` finished runs and a run in play, made once per size.
fs::path historyOf(int runs)
{
    static std::map<int, fs::path> made;
    if (auto it = made.find(runs); it != made.end()) return it->second;
    std::string pattern = (fs::temp_directory_path() / "murkhollow-records-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    const fs::path file = fs::path(pattern) / "p.records.json";
    FileRecords records(file);
    records.load();
    for (int n = 0; n < runs; ++n) {
        records.add(typicalRun(n));
        if (n % 1000 == 999) records.flush();
    }
    records.setInPlay(typicalRun(runs));
    records.flush();
    return made[runs] = file;
}

std::uintmax_t bytesOnDisk(const fs::path& folder)
{
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string().find(".last-good") == std::string::npos)
            bytes += entry.file_size();
    return bytes;
}

// What a start reads of the records: the summary and the run in play, whatever the history; and
// the heap the records hold once read.
void RecordsStartUp(benchmark::State& state)
{
    const fs::path file = historyOf(static_cast<int>(state.range(0)));
    std::size_t held = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        FileRecords records(file);
        records.load();
        held = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(records.totals());
    }
    state.counters["heap_bytes"] = static_cast<double>(held);
}
BENCHMARK(RecordsStartUp)->Arg(0)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A run ends: its entry appended, the run in play and the summary written whole. Bytes written
// are what the files grew or were rewritten with, the last good copies being hard links.
void RecordsRunEnds(benchmark::State& state)
{
    const fs::path file = historyOf(static_cast<int>(state.range(0)));
    FileRecords records(file);
    records.load();
    std::uintmax_t written = 0;
    std::int64_t ended = 0;
    for (auto _ : state) {
        const auto journalBefore = fs::exists(records.journalFile()) ? fs::file_size(records.journalFile()) : 0;
        records.add(typicalRun(static_cast<int>(ended)));
        records.setInPlay(typicalRun(0));
        records.flush();
        written += fs::file_size(records.journalFile()) - journalBefore + fs::file_size(records.summaryFile()) +
                   fs::file_size(records.inPlayFile());
        ++ended;
    }
    state.counters["bytes_per_run"] = static_cast<double>(written) / static_cast<double>(ended);
    state.counters["bytes_on_disk"] = static_cast<double>(bytesOnDisk(file.parent_path()));
}
BENCHMARK(RecordsRunEnds)->Arg(0)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A fight waits: every 10 s the run in play is kept, and nothing else is written.
void RecordsTenSecondsOfPlay(benchmark::State& state)
{
    const fs::path file = historyOf(static_cast<int>(state.range(0)));
    FileRecords records(file);
    records.load();
    RecordedRun run = typicalRun(0);
    std::uintmax_t written = 0;
    std::int64_t keeps = 0;
    for (auto _ : state) {
        run.playSeconds += 10;
        records.setInPlay(run);
        records.flush();
        written += fs::file_size(records.inPlayFile());
        ++keeps;
    }
    state.counters["bytes_per_10s"] = static_cast<double>(written) / static_cast<double>(keeps);
}
BENCHMARK(RecordsTenSecondsOfPlay)->Arg(0)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mh
