#pragma once

// The crash-safety soak: the real game plays a fight by itself and is killed with SIGKILL at random
// moments, each launch restarting on the store the last kill left. After every kill the store must
// parse, hold a whole saved run, be exactly the store as it stood at the end of one frame of the
// same run (replayed in this process, frame by frame, from the store the launch started on), and
// restore: a launch on it, saved again straight after its restoring frame, writes back what it read.
// The records beside it must hold every run that ended exactly once (recordsFault in KillSoak.cpp).
//
// The kill moments come from the seed, so a failing sequence can be run again; which frame a kill
// lands on depends on the machine, and every one of them must pass.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace mh::soak {

struct Options {
    std::filesystem::path binary;  // build/murkhollow
    int kills = 200;
    std::uint64_t seed = 1;
    int maxMs = 200;            // kills fall 0 to maxMs after each launch
    std::filesystem::path dir;  // where its folder goes; the system's temporary folder when empty
    // The game in its window under SDL's offscreen driver instead of headless. A window's frames
    // follow the clock, so its run cannot be replayed: every check but the replay is made.
    bool window = false;
};

struct Result {
    int kills = 0;
    int restored = 0;   // kills after which all checks held; equal to kills when all is well
    int untouched = 0;  // kills that found the store as the launch had found it
    int cutShort = 0;   // kills that fell inside a flush (a temporary file written, never renamed)
    std::uint64_t furthestFrame = 0;
    int floor = 0;      // the floor of the last store
    std::size_t finishedRuns = 0;  // recorded in the last records, each exactly once
    std::vector<std::string> failures;
    std::filesystem::path keptIn;  // the folder, kept when something failed
};

// Throws std::runtime_error when it cannot set up (no folder, no autoplay script, no binary).
// Failures are written to `log` as they happen, with a line of progress every 25 kills.
Result run(const Options& options, std::ostream& log);

}  // namespace mh::soak
