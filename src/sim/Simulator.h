#pragma once

#include "app/AssetFolder.h"
#include "content/KindLibrary.h"
#include "sim/RunRecord.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mh {

class Node;
class TemplateLibrary;

namespace sim {

struct SimOptions {
    int runs = 100;
    std::uint64_t seed = 1;
    std::string bot = "newcomer";
    int jobs = 1;
    bool easy = false;
    // Each run starts from the reset a death leaves (as every run after a player's first does)
    // instead of a brand-new install's first run.
    bool afterDeath = false;
    // A run still alive when this floor is dealt is stopped there.
    int maxFloor = 40;
    bool checkSaves = true;
    // Each run adds up the time its save checks took (a run's record carries it).
    bool timeChecks = false;
    // The run whose feed is printed, with frame numbers, on stderr.
    int traceRun = -1;
    std::filesystem::path assets = defaultAssetFolder();
};

// Plays whole runs of the real game scene at the engine's fixed step, each from a fresh in-memory
// store (or the reset after a death on it), with a bot at the controls and the invariants checked after every frame. The scene file
// and the templates are read once and copied into each run. Runs are independent, so they can be
// spread over threads; each run's seed comes from the options' seed and its index alone, and the
// figures therefore do not depend on the number of threads.
class Simulator {
public:
    // Throws SceneError when the game scene cannot be loaded, std::invalid_argument for an unknown bot.
    explicit Simulator(SimOptions options);
    ~Simulator();

    // The seed of run `index`.
    std::uint64_t runSeed(int index) const;
    RunRecord playRun(int index) const;
    // Every run, in index order. After the first run that breaks an invariant no new runs are
    // started; the records end with the lowest-numbered such run.
    std::vector<RunRecord> playAll() const;

    const SimOptions& options() const { return options_; }

private:
    // Each thread reads its own templates: one library shared by all would serialise them on its lock.
    RunRecord playRun(int index, std::shared_ptr<TemplateLibrary> templates) const;

    SimOptions options_;
    std::shared_ptr<const KindLibrary> kinds_;
    std::shared_ptr<TemplateLibrary> templates_;
    std::unique_ptr<Node> scene_;
};

}  // namespace sim
}  // namespace mh
