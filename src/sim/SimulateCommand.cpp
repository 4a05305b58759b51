/*
 * Turns command-line words into SimOptions, plays the runs through a Simulator, reports them and
 * returns the process exit code. A bad word throws std::invalid_argument, which one handler turns
 * into a message, the usage text and exit code 2 before any asset is loaded. The records then pass
 * through summarize, whose result feeds the printed figures, the optional files and the final exit
 * code. Figures go to out, while errors, notices and the timing of save checks go to err, so the
 * two can be redirected apart.
 */
#include "sim/SimulateCommand.h"

#include "platform/Workers.h"
#include "sim/Bot.h"
#include "sim/SimReport.h"
#include "sim/Simulator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <stdexcept>

namespace mh::sim {

namespace {

// Accepts the text only if from_chars consumes all of it: "12x" stops at the x and is refused, as
// are a leading space or plus sign and a number too large for int. A minus sign does parse, so
// "-5" is turned away by the comparison with least instead.
int wholeNumber(const std::string& option, const std::string& text, int least)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty() || value < least)
        throw std::invalid_argument(option + " needs a whole number of at least " + std::to_string(least) + ", not '" +
                                    text + "'");
    return value;
}

bool writeFile(const std::filesystem::path& path, const std::string& text, std::ostream& err)
{
    std::ofstream file(path);
    file << text;
    // A failed open or write leaves the stream in a failed state that flush does not clear, so
    // this single test covers all three steps.
    if (file.flush()) return true;
    err << "murkhollow simulate: cannot write " << path.string() << "\n";
    return false;
}

// What the save checks cost in time, against everything else the runs did in the same process.
void printCheckTime(std::ostream& err, const std::vector<RunRecord>& records, double played, int jobs)
{
    std::uint64_t saves = 0;
    double seconds = 0;
    for (const RunRecord& r : records) {
        saves += r.savesChecked;
        seconds += r.checkSeconds;
    }
    // With several jobs the runs overlap: the time of all of them is the jobs' time added up.
    const double all = played * std::min<double>(jobs, static_cast<double>(records.size()));
    char line[200];
    // With 4 jobs, 2 records and 10 s played, all is 10 * 2 = 20 s; if the checks took 5 s of
    // that, the line shows 100 * 5 / 15 = 33.3 %. The test before the division keeps out a zero or
    // negative remainder, as with no records. The cast matches %llu on platforms where uint64_t is
    // a different type.
    std::snprintf(line, sizeof line, "save checks: %llu took %.3f s of %.3f s of runs, %.1f %% over the rest\n",
                  static_cast<unsigned long long>(saves), seconds, all,
                  all > seconds ? 100.0 * seconds / (all - seconds) : 0.0);
    err << line;
}

}  // namespace

const char* simulateUsage()
{
    return "usage: murkhollow simulate --runs N --seed S --bot newcomer|careful [--jobs J] [--easy] [--after-death]\n"
           "                          [--max-floor F] [--no-save-check] [--time-checks] [--out FILE] [--trace RUN]\n";
}

// The defaults quoted here are typed by hand and repeat the initialisers of SimOptions, so a
// change to one needs the same change in the other.
const char* simulateHelp()
{
    return "Plays whole runs of the real game headless, a bot at the controls, and prints their figures.\n"
           "Each run ends at the bot's first death; the rules are checked after every frame and the first\n"
           "broken one stops the simulation (exit 1).\n"
           "\n"
           "  --runs N         how many runs (default 100)\n"
           "  --seed S         the seed every run's own seed comes from (default 1)\n"
           "  --bot NAME       newcomer (the first affordable card, the easiest door) or careful\n"
           "                   (stat points, potions, the crossbow, the best card per will point)\n"
           "  --jobs J         runs played side by side (the figures do not depend on it)\n"
           "  --easy           the bot switches the easy mode on first\n"
           "  --after-death    start each run from the reset after a death (20 max will power,\n"
           "                   10 bolts, shield 2) rather than a new install's first run\n"
           "  --max-floor F    stop a run still alive when floor F is dealt (default 40)\n"
           "  --no-save-check  leave out the check that every save restores to the same run\n"
           "  --time-checks    print on stderr how long the save checks took\n"
           "  --out FILE       write every run as JSON to FILE, and the floors' histogram beside it (.svg)\n"
           "  --trace RUN      play run RUN alone and print its feed on stderr\n";
}

int runSimulateCommand(const std::vector<std::string>& words, std::optional<std::uint64_t> seed,
                       const std::optional<std::string>& assets, std::ostream& out, std::ostream& err)
{
    SimOptions options;
    std::optional<std::filesystem::path> outFile;
    try {
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::string& w = words[i];
            // Taking a value moves i on, so the loop does not read that value as an option of its
            // own. The reference w was bound before the move and still names the option, which the
            // error messages rely on.
            auto value = [&]() -> std::string {
                if (i + 1 >= words.size()) throw std::invalid_argument(w + " needs a value");
                return words[++i];
            };
            if (w == "--runs") options.runs = wholeNumber(w, value(), 1);
            else if (w == "--bot") options.bot = value();
            else if (w == "--jobs") options.jobs = wholeNumber(w, value(), 1);
            else if (w == "--easy") options.easy = true;
            else if (w == "--after-death") options.afterDeath = true;
            else if (w == "--max-floor") options.maxFloor = wholeNumber(w, value(), 1);
            else if (w == "--no-save-check") options.checkSaves = false;
            else if (w == "--time-checks") options.timeChecks = true;
            else if (w == "--out") outFile = value();
            else if (w == "--trace") options.traceRun = wholeNumber(w, value(), 0);
            else throw std::invalid_argument("unknown word '" + w + "'");
        }
    } catch (const std::invalid_argument& e) {
        err << "murkhollow simulate: " << e.what() << "\n" << simulateUsage();
        return 2;
    }
    // The seed and the asset folder arrive already parsed from the caller, not among the words;
    // when either is absent the default in SimOptions stands.
    if (seed) options.seed = *seed;
    if (assets) options.assets = *assets;
    // Too many jobs is a notice and not an error, because the figures are the same for any job
    // count. The lowered value is also the one printCheckTime multiplies by.
    if (options.jobs > workerLimit()) {
        err << "murkhollow simulate: --jobs " << options.jobs << ": this build runs at most " << workerLimit()
            << " at a time\n";
        options.jobs = workerLimit();
    }

    try {
        Simulator simulator(options);
        // The clock starts once the constructor has loaded the assets, so played leaves that
        // loading out.
        const auto began = std::chrono::steady_clock::now();
        // A traced run is played alone, exactly as it would have been played among the others.
        auto records =
            options.traceRun >= 0 ? std::vector<RunRecord>{simulator.playRun(options.traceRun)} : simulator.playAll();
        const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        SimSummary summary = summarize(records);
        printSummary(out, summary, options);
        if (options.timeChecks) printCheckTime(err, records, played, options.jobs);
        if (outFile) {
            auto svg = *outFile;
            // For runs.json the histogram goes to runs.svg in the same folder. The JSON is written
            // first, and if that fails the histogram is not attempted.
            svg.replace_extension(".svg");
            if (!writeFile(*outFile, toJson(records, summary, options).dump(1) + "\n", err) ||
                !writeFile(svg, floorHistogramSvg(records, options), err))
                return 1;
        }
        // A broken rule changes the exit code only here, after the figures and files are out, so
        // the failing run can still be studied from them.
        return summary.violation.empty() ? 0 : 1;
    } catch (const std::invalid_argument& e) {
        // This handler has to stand before the one for std::exception, its base class, which would
        // otherwise catch these too. It serves errors found by the Simulator constructor, such as
        // an unknown bot name, so they end like any other bad command line.
        err << "murkhollow simulate: " << e.what() << "\n" << simulateUsage();
        return 2;
    } catch (const std::exception& e) {
        err << "murkhollow simulate: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace mh::sim
