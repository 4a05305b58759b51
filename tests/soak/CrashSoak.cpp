// murkhollow_soak: the crash-safety soak (tests/soak/KillSoak.h) as a program, for `make soak`.
//
//   murkhollow_soak [--binary build/murkhollow] [--kills 200] [--seed 1] [--max-ms 200] [--dir DIR] [--window]

#include "soak/KillSoak.h"

#include <iostream>
#include <stdexcept>
#include <string>

namespace {

// Starts from the defaults in Options and the binary built alongside; a repeated option keeps its
// last value. Bad input throws, numbers that std::stoi or std::stoull cannot read included, and
// main turns that into exit status 2.
mh::soak::Options parseOptions(int argc, char** argv)
{
    mh::soak::Options options;
    options.binary = MURKHOLLOW_BINARY;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves the loop's own index on, so the value is not read as an option next: for "--kills
        // 50" at i = 1 it returns argv[2], and the loop goes on at 3.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--binary") options.binary = value();
        else if (arg == "--kills") options.kills = std::stoi(value());
        else if (arg == "--seed") options.seed = std::stoull(value());
        else if (arg == "--max-ms") options.maxMs = std::stoi(value());
        else if (arg == "--dir") options.dir = value();
        else if (arg == "--window") options.window = true;
        else throw std::invalid_argument("unknown option " + arg);
    }
    if (options.kills < 1 || options.maxMs < 1) throw std::invalid_argument("--kills and --max-ms must be positive");
    return options;
}

}  // namespace

// Exits with 0 when every kill left a run that was restored whole, 1 when the soak finished but
// some did not, and 2 when it could not be carried out.
int main(int argc, char** argv)
{
    try {
        const mh::soak::Result r = mh::soak::run(parseOptions(argc, argv), std::cout);
        // Kills and restarts are the same number because each kill is followed by a launch on the
        // store it left, the last one by a final restart.
        std::cout << "soak: kills " << r.kills << ", restarts " << r.kills << ", whole saved runs restored "
                  << r.restored << " (store unchanged since its launch: " << r.untouched
                  << "; killed with a flush half done: " << r.cutShort
                  << "; latest frame a kill found: " << r.furthestFrame << "; floor reached: " << r.floor
                  << "; finished runs recorded, each once: " << r.finishedRuns << ")\n";
        if (!r.keptIn.empty()) std::cout << "soak: the last store and the game's output are kept in " << r.keptIn << "\n";
        return r.restored == r.kills && r.failures.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "murkhollow_soak: " << e.what() << "\n";
        return 2;
    }
}
