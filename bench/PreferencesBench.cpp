#include "platform/PreferencesFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace mh {
namespace {

// About the size of a saved run: a hundred keys of the three types.
void fill(Preferences& prefs)
{
    for (int i = 0; i < 100; ++i) {
        std::string key = "BETA_Key" + std::to_string(i);
        if (i % 3 == 0) prefs.setInt(key, i * 1000);
        else if (i % 3 == 1) prefs.setFloat(key, static_cast<float>(i) / 7.0f);
        else prefs.setString(key, "Poison Stab " + std::to_string(i));
    }
}

// A real flush: write the temporary file, fsync it, keep the last good copy, rename, fsync the folder.
void FlushOf100KeyStore(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "murkhollow-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::filesystem::path dir = pattern;
    FilePreferences prefs(dir / "preferences.json");
    fill(prefs);
    int n = 0;
    for (auto _ : state) {
        prefs.setInt("BETA_Key0", ++n);  // every frame that flushes changed something
        if (!prefs.flush()) state.SkipWithError("flush failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(FlushOf100KeyStore)->Unit(benchmark::kMicrosecond);

// The same store turned into text and back, without the disk.
void SerializeAndParse100Keys(benchmark::State& state)
{
    MemoryPreferences prefs;
    fill(prefs);
    for (auto _ : state) {
        PrefMap parsed;
        std::string error;
        bool ok = parsePreferences(serializePreferences(prefs.values()), parsed, error);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(SerializeAndParse100Keys)->Unit(benchmark::kMicrosecond);

// Every key of the store read once, as the restore reads a saved run: the time is per key.
void GetOfEachOf100Keys(benchmark::State& state)
{
    MemoryPreferences prefs;
    fill(prefs);
    std::vector<std::string> keys;
    for (const auto& entry : prefs.values()) keys.push_back(entry.first);
    for (auto _ : state)
        for (const std::string& key : keys) benchmark::DoNotOptimize(prefs.getInt(key));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(GetOfEachOf100Keys);

// Every int key written again with a new value, as a save writes the run over the last one.
void SetOfEachOf100Keys(benchmark::State& state)
{
    MemoryPreferences prefs;
    fill(prefs);
    std::vector<std::string> keys;
    for (const auto& [key, value] : prefs.values())
        if (std::holds_alternative<std::int32_t>(value)) keys.push_back(key);
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (const std::string& key : keys) prefs.setInt(key, n);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(SetOfEachOf100Keys);

}  // namespace
}  // namespace mh
