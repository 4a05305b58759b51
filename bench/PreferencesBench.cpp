#include "platform/PreferencesFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace mh
