#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace mh::sim {

// murkhollow simulate --runs N --seed S --bot NAME [--jobs J] [--easy] [--after-death] [--max-floor F]
//                     [--no-save-check] [--time-checks] [--out FILE]
// Prints the figures; with --out writes FILE (JSON with every run) and FILE's name with .svg (the
// histogram of floors reached). Returns the exit code: 0, 1 when a run broke an invariant, 2 for
// a bad command line.
int runSimulateCommand(const std::vector<std::string>& words, std::optional<std::uint64_t> seed,
                       const std::optional<std::string>& assets, std::ostream& out, std::ostream& err);

const char* simulateUsage();
// `murkhollow simulate --help`: the usage and what each option does.
const char* simulateHelp();

}  // namespace mh::sim
