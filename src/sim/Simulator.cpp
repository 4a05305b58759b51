/*
 * Plays runs of the game with a bot and returns one record for each. Simulator loads the kinds,
 * templates and scene once; every run then gets its own OneRun, which starts a session on a fresh
 * store and steps it. After each frame OneRun looks for faults, then for the end of the run, and
 * only then lets the bot act and steps again. playAll shares the run indices out among workers
 * through one atomic counter and cuts the records after the lowest-numbered broken run.
 */
#include "sim/Simulator.h"

#include "app/GameSession.h"
#include "app/KindDresser.h"
#include "platform/Preferences.h"
#include "platform/SceneLoading.h"
#include "platform/Workers.h"
#include "scene/FileSceneLoading.h"
#include "scene/SceneTree.h"
#include "scene/Templates.h"
#include "sim/Bot.h"
#include "sim/BotInput.h"
#include "sim/GameView.h"
#include "sim/InvariantChecker.h"
#include "sim/RunRecorder.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"
#include "state/StoreKeys.h"

#include <atomic>
#include <memory>
#include <optional>
#include <iostream>
#include <stdexcept>

namespace mh::sim {

namespace {

// A run whose turn state and floor stay the same this long is stuck.
constexpr double kStallSeconds = 300;

// One step of the SplitMix64 generator. Unsigned arithmetic wraps by definition, and each
// operation can be undone, so two different inputs never give the same output.
std::uint64_t splitMix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// One run of the game played by a bot, watched frame by frame by the recorder and the checks.
class OneRun {
public:
    // The initialisers run in the order the members are declared, not the order written here: the
    // session must exist before the view and the input take its tree, and the view before the
    // checker takes it. The templates and kinds are copied into startedSession, not moved, because
    // the checker needs them again afterwards.
    OneRun(const SimOptions& options, const Node& scene, std::shared_ptr<TemplateLibrary> templates,
           std::shared_ptr<const KindLibrary> kinds, int index, std::uint64_t seed)
        : options_(options), index_(index), seed_(seed),
          session_(startedSession(seed, templates, kinds, scene, prefs_)), view_(session_->tree()),
          input_(session_->tree()), bot_(makeBot(options.bot)), recorder_(seed),
          checker_(view_, options.checkSaves ? &scene : nullptr, templates, kinds)
    {
        if (options_.easy) bot_->wantEasyMode();
        if (options_.timeChecks) checker_.timeChecks();
        // The callback keeps this, so a OneRun must stay where it was built while its session
        // lives. It is set after the session has started, so lines fed during the start do not
        // reach it.
        session_->services().feedLog = [this](const std::string& line) { noteFeedLine(line); };
    }

    RunRecord play()
    {
        std::string violation;
        // An exception ends the run but not the simulation: its text becomes the violation, and
        // record still fills in the figures gathered up to then.
        try {
            // The first frame starts the scene's behaviours, which hide their panels; only then does
            // the screen look like something a player would touch.
            frame();
            if (options_.afterDeath) startOverAfterTheFirstDeal();
            for (;;) {
                // Faults are looked for before the end of the run, so a rule broken in the very
                // frame of the death is still reported.
                if (auto fault = faultThisFrame()) {
                    violation = *fault;
                    break;
                }
                if (runIsOver()) break;
                bot_->act(view_, input_);
                frame();
            }
        } catch (const std::exception& e) {
            violation = std::string("a behaviour failed: ") + e.what();
        }
        return record(violation);
    }

private:
    // The game scene started on a fresh store, which `prefs` is left pointing at.
    static std::unique_ptr<GameSession> startedSession(std::uint64_t seed, std::shared_ptr<TemplateLibrary> templates,
                                                       std::shared_ptr<const KindLibrary> kinds, const Node& scene,
                                                       MemoryPreferences*& prefs)
    {
        SessionConfig config;
        config.seed = seed;
        config.templates = std::move(templates);
        config.kinds = std::move(kinds);
        auto store = std::make_unique<MemoryPreferences>();
        prefs = store.get();
        config.prefs = std::move(store);
        auto session = std::make_unique<GameSession>(std::move(config));
        // Lets an exception thrown in a behaviour travel out of the frame to the handler in play,
        // which reports it as a violation.
        session->tree().setRethrowErrors(true);
        session->start(scene, "Game");
        return session;
    }

    void frame()
    {
        session_->frame(SceneTree::kFixedStep);
        ++frames_;
    }

    void noteFeedLine(const std::string& line)
    {
        recorder_.feedLine(line);
        checker_.feedLine(line);
        // The default traceRun of -1 matches no index handed out by playAll, which start at 0.
        if (index_ == options_.traceRun)
            std::cerr << session_->tree().frameCount() << "\tfloor " << view_.stats().FloorCount << "\t" << line << "\n";
    }

    // The first run's floor is dealt, then the game starts over as a death makes it; the figures
    // count from the new run.
    void startOverAfterTheFirstDeal()
    {
        auto* fight = session_->tree().findWithTag("Player")->get<FightManager>();
        // These frames count in frames_, but the recorder's and the checker's afterFrame do not
        // see them.
        for (; fight->Spawning; ++frames_) session_->frame(SceneTree::kFixedStep);
        fight->StartOver();
        frame();  // the old hand's cards go at the frame's end
    }

    // What this frame shows that a player's game could never do, if anything.
    std::optional<std::string> faultThisFrame()
    {
        // The first refused press ends the run. It is tested ahead of the invariants, so when both
        // go wrong in one frame the report names the press.
        if (input_.refusals().size() > refusalsSeen_) {
            const auto& r = input_.refusals()[refusalsSeen_];
            return "the bot pressed " + r.path + ", which a player could not: " + r.reason;
        }
        if (auto broken = checker_.afterFrame(*prefs_)) return broken;
        return std::nullopt;
    }

    // The run ended (or got as far as it may), or it is stuck in a way worth reporting.
    bool runIsOver()
    {
        // This call is how the recorder gets to see the frame, so it comes before its floor and
        // stalemate are read below.
        if (recorder_.afterFrame(view_)) return true;
        if (recorder_.floor() >= options_.maxFloor || recorder_.stalemate()) return true;
        // 0.75 has an exact float value, so comparing without a tolerance is sound.
        if (options_.easy && frames_ == 8 && prefs_->getFloat(storekeys::EasyModeFactor) != 0.75f) {
            lateViolation_ = "the easy-mode toggle in the settings left BETA_BabyMode at " +
                             std::to_string(prefs_->getFloat(storekeys::EasyModeFactor));
            return true;
        }
        // Adds up game time, not wall time: each frame with the same turn state and floor adds one
        // fixed step, and a change in either sets the sum back to 0. A slow machine therefore
        // cannot make a run look stuck.
        still_ = (view_.turn() == lastTurn_ && recorder_.floor() == lastFloor_) ? still_ + SceneTree::kFixedStep : 0;
        lastTurn_ = view_.turn();
        lastFloor_ = recorder_.floor();
        if (still_ > kStallSeconds) {
            lateViolation_ = "nothing has moved for " + std::to_string(static_cast<int>(kStallSeconds)) +
                             " seconds in the state \"" + lastTurn_ + "\"";
            return true;
        }
        return false;
    }

    RunRecord record(std::string violation)
    {
        // At most one of the two texts is set, since play leaves its loop at the first fault or at
        // the end of the run. An empty text leaves record.violation empty, which is how playAll
        // and the exit code recognise a clean run.
        if (violation.empty()) violation = lateViolation_;
        RunRecord record = recorder_.finish(view_, frames_);
        record.savesChecked = checker_.savesChecked();
        record.checkSeconds = checker_.checkSeconds();
        if (!violation.empty())
            record.violation = "run " + std::to_string(index_) + " (seed " + std::to_string(seed_) + "), frame " +
                               std::to_string(frames_) + ", floor " + std::to_string(view_.stats().FloorCount) +
                               ", state \"" + view_.turn() + "\": " + violation;
        return record;
    }

    const SimOptions& options_;
    const int index_;
    const std::uint64_t seed_;
    // Must stay declared before session_. Its initialiser would otherwise run after startedSession
    // had filled it in, and set it back to null.
    MemoryPreferences* prefs_ = nullptr;  // the session's store, set as the session is made
    std::unique_ptr<GameSession> session_;
    GameView view_;
    BotInput input_;
    std::unique_ptr<Bot> bot_;
    RunRecorder recorder_;
    InvariantChecker checker_;
    std::uint64_t frames_ = 0;
    double still_ = 0;
    std::string lastTurn_;
    int lastFloor_ = -2;
    std::size_t refusalsSeen_ = 0;
    std::string lateViolation_;  // found by the end-of-run checks
};

}  // namespace

// Checks the options before touching the disk, so a mistyped bot name fails at once. The loading
// order is fixed: templates need the kinds, and the scene needs the templates.
Simulator::Simulator(SimOptions options) : options_(std::move(options))
{
    if (!makeBot(options_.bot)) {
        std::string known;
        for (const auto& name : botNames()) known += (known.empty() ? "" : ", ") + name;
        throw std::invalid_argument("there is no bot named '" + options_.bot + "' (the bots: " + known + ")");
    }
    if (options_.runs < 0) throw std::invalid_argument("the number of runs cannot be negative");
    kinds_ = KindLibrary::load(options_.assets / "kinds");
    templates_ = gameTemplates(options_.assets / "templates", kinds_);
    FileSceneLoading scenes(options_.assets / "scenes", *templates_);
    scene_ = scenes.load(scenes.nameOf(1));
}

// Defined here because the header only forward-declares Node, and destroying the unique_ptr to it
// needs the full type.
Simulator::~Simulator() = default;

std::uint64_t Simulator::runSeed(int index) const
{
    // Mixing the seed before the index goes in keeps neighbouring seeds apart: without the inner
    // call, seed 1 with index 0 and seed 0 with index 1 would both give splitMix(1). For one seed,
    // different indices always give different run seeds.
    return splitMix(splitMix(options_.seed) ^ static_cast<std::uint64_t>(index));
}

RunRecord Simulator::playRun(int index) const { return playRun(index, templates_); }

RunRecord Simulator::playRun(int index, std::shared_ptr<TemplateLibrary> templates) const
{
    OneRun run(options_, *scene_, std::move(templates), kinds_, index, runSeed(index));
    return run.play();
}

std::vector<RunRecord> Simulator::playAll() const
{
    const int runs = options_.runs;
    // Sized up front so that each worker writes only the element of the index it claimed, with no
    // lock and no reallocation. The constructor has already refused a negative count, which would
    // become huge in this cast.
    std::vector<RunRecord> records(static_cast<std::size_t>(runs));
    std::atomic<int> next{0};
    std::atomic<int> firstBroken{runs};
    auto worker = [&](std::shared_ptr<TemplateLibrary> templates) {
        for (;;) {
            int i = next.fetch_add(1);
            // Indices are claimed in rising order, so every run below a broken one has already
            // been claimed and is played to its end. Only higher ones are skipped.
            if (i >= runs || i > firstBroken.load()) return;
            records[static_cast<std::size_t>(i)] = playRun(i, templates);
            if (!records[static_cast<std::size_t>(i)].violation.empty()) {
                int seen = firstBroken.load();
                // Lowers firstBroken to i unless a lower index is already there; a failed exchange
                // reloads seen, so the test is made against the current value. If run 5 breaks and
                // then run 3, it goes from 5 to 3; had 3 come first, 5 would change nothing.
                while (i < seen && !firstBroken.compare_exchange_weak(seen, i)) {}
            }
        }
    };
    // Asking for 8 jobs with 3 runs gives at most 3. With no runs it is still 1, and that worker
    // returns at its first claim.
    int jobs = std::max(1, std::min({options_.jobs, runs, workerLimit()}));
    runSideBySide(
        jobs, [&](int w) { worker(w == 0 ? templates_ : gameTemplates(templates_->directory(), kinds_)); });
    // Drops what was played past the lowest broken run, which varies with thread timing. If run 3
    // is the lowest, 4 records remain, the same for any number of jobs.
    if (firstBroken.load() < runs) records.resize(static_cast<std::size_t>(firstBroken.load()) + 1);
    return records;
}

}  // namespace mh::sim
