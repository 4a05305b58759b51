/*
 * Carries out the list, show and export forms of the records command and turns each outcome into
 * an exit code. Arguments are checked first, with 2 for a bad form; then the records are loaded
 * read-only, and a store that cannot be used gives 1. List and show share one numbering, where 1
 * is the newest run, so a number seen in the list can be given to show. The helpers turn a run
 * into text, passing its stored strings through `shown` on the way to the terminal.
 */
#include "app/RecordsCommand.h"

#include "app/OpenStore.h"
#include "platform/NumberText.h"
#include "platform/Printable.h"
#include "run/SeedCode.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <ostream>

namespace mh {

namespace {
// Stored names may hold anything a hand-edited file put there: a line break would make a false
// row, an escape sequence would reach the terminal.
std::string shown(const std::string& text) { return printable(text, 300); }

// Only the exact word "abandon" counts as giving up; any other stored ending, even an empty one,
// is told as a death. With no killer stored it reads "killed by unknown".
std::string ending(const RecordedRun& run)
{
    if (run.ending == "abandon") return "abandoned";
    return "killed by " + (run.killedBy.empty() ? std::string("unknown") : shown(run.killedBy));
}

// The map keeps its kinds in key order, so the same counts always print the same way: Bat 2 and
// Rat 5 give "Bat 2, Rat 5". An empty map gives "none", so the field is never blank.
std::string counts(const std::map<std::string, int>& byKind)
{
    std::string out;
    for (const auto& [kind, n] : byKind) out += (out.empty() ? "" : ", ") + shown(kind) + " " + std::to_string(n);
    return out.empty() ? "none" : out;
}

void showRun(std::ostream& out, const RecordedRun& run)
{
    // One label, a tab and a value per line. A floor 10 time of zero or less means there is no
    // time to show and prints as a dash.
    out << "ended\t" << shown(run.endedAt) << "\n"
        << "floor\t" << run.floor << "\n"
        << "end\t" << ending(run) << "\n"
        << "level\t" << run.level << "\n"
        << "coins\t" << run.coins << "\n"
        << "cards played\t" << counts(run.cardsPlayed) << "\n"
        << "enemies killed\t" << counts(run.enemiesKilled) << "\n"
        << "turns\t" << run.turns << "\n"
        << "seconds played\t" << static_cast<long long>(run.playSeconds) << "\n"
        << "seconds to floor 10\t"
        << (run.secondsToFloor10 > 0 ? std::to_string(static_cast<long long>(run.secondsToFloor10)) : "-") << "\n"
        << "seed\t" << (run.seed == kUnknownSeed ? "unknown" : seedCode(run.seed)) << "\n"
        << "daily\t" << (run.daily.empty() ? "-" : shown(run.daily)) << "\n"
        << "easy mode\t" << (run.easyMode ? "yes" : "no") << "\n"
        << "game speed\t" << run.gameSpeed << "x\n";
}
}  // namespace

int runRecordsCommand(const std::vector<std::string>& args, const std::filesystem::path& preferencesFile,
                      std::ostream& out, std::ostream& err)
{
    const char* usage = "usage: murkhollow records list|show N|export FILE [--prefs PATH]\n";
    // With no arguments the verb is empty, matches no form below and ends in the usage text.
    const std::string verb = args.empty() ? "" : args[0];
    // The sizes tested here are what make `args[1]` safe to read in the show and export branches.
    const bool known =
        (verb == "list" && args.size() == 1) || ((verb == "show" || verb == "export") && args.size() == 2);
    if (!known) {
        err << usage;
        return 2;
    }
    // Read as the game last wrote them, without waiting for a game that is playing on them.
    std::unique_ptr<FileRecords> records;
    StoreLoaded loaded = StoreLoaded::Fresh;
    try {
        records = readRecords(preferencesFile, loaded);
    } catch (const std::exception& e) {
        err << "murkhollow: " << e.what() << "\n";
        return 1;
    }
    const std::uint64_t count = records->totals().runs;
    if (verb == "list") {
        // Newest first, numbered as `show` takes them, read a page at a time.
        constexpr std::size_t kPage = 1000;
        std::uint64_t i = 0;
        // `i` is both the number of rows printed and the offset of the next page. With 2500 runs
        // the pages start at 0, 1000 and 2000, and the call at 2500 comes back empty and ends the
        // loop.
        for (std::vector<RecordedRun> page; !(page = records->newest(i, kPage)).empty();) {
            for (const RecordedRun& run : page) {
                ++i;
                out << i << '\t' << shown(run.endedAt) << "\tfloor " << run.floor << '\t' << ending(run) << "\tlevel "
                    << run.level << "\tseed " << (run.seed == kUnknownSeed ? "unknown" : seedCode(run.seed))
                    << (run.daily.empty() ? "" : "\tdaily " + shown(run.daily)) << '\n';
            }
        }
        // An empty list is still a success; the notice goes to `err`, so `out` holds nothing but
        // rows.
        if (i == 0) err << "murkhollow: no runs recorded in " << printable(records->file().string(), 400) << "\n";
        return 0;
    }
    if (verb == "show") {
        std::uint64_t n = 0;
        const std::string& text = args[1];
        // Reading into an unsigned type refuses "-1", and a leading space or plus sign fails as
        // well. `n` stays 0 when nothing could be read.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (count == 0) {
            err << "murkhollow: no runs recorded yet in " << printable(records->file().string(), 400) << "\n";
            return 1;
        }
        // All of the text must be used up, so "3x" is refused. `n >= 1` is tested before the
        // subtraction, which would otherwise wrap round at 0. Run 3 is fetched as one run at
        // offset 2.
        const std::vector<RecordedRun> run = ec == std::errc{} && end == text.data() + text.size() && n >= 1
                                                 ? records->newest(n - 1, 1)
                                                 : std::vector<RecordedRun>{};
        if (run.empty()) {
            err << "murkhollow: no run " << printable(text) << " (the runs are 1 to " << count
                << ", newest first; see murkhollow records list)\n";
            return 1;
        }
        showRun(out, run.front());
        return 0;
    }
    // export: the runs in the records file's own format, without the run in play.
    RecordsData finished;
    // Unlike list, this holds every run in memory at once, because the export is serialized as a
    // whole.
    finished.runs = records->newest(0, static_cast<std::size_t>(count));
    // `newest` gives the latest run first; the exported file goes from oldest to latest.
    std::reverse(finished.runs.begin(), finished.runs.end());
    const std::string& target = args[1];
    // Cleared so that a failure left over from an earlier call is not reported as the reason. A
    // stream may fail without setting it, hence the general wording in the message below.
    errno = 0;
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    if (file) file << serializeRecords(finished);
    // Closing flushes what is still buffered, so it has to come before the test: a disk that fills
    // up may only show here.
    file.close();
    if (!file) {
        err << "murkhollow: cannot write " << printable(target, 400) << ": "
            << (errno ? std::strerror(errno) : "the write failed") << "\n";
        return 1;
    }
    out << "exported " << counted(static_cast<long long>(finished.runs.size()), "run", "runs") << " to "
        << printable(target, 400) << "\n";
    return 0;
}

}  // namespace mh
