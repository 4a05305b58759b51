#include "sim/Simulator.h"

#include "app/GameSession.h"
#include "app/KindDresser.h"
#include "platform/Preferences.h"
#include "platform/SceneLoading.h"
#include "platform/Workers.h"
#include "player/PlayerStats.h"
#include "run/FightManager.h"
#include "scene/SceneTree.h"
#include "scene/Templates.h"
#include "sim/Bot.h"
#include "sim/BotInput.h"
#include "sim/GameView.h"
#include "sim/InvariantChecker.h"
#include "sim/RunRecorder.h"

#include <atomic>
#include <iostream>
#include <stdexcept>

namespace mh::sim {

namespace {

// A run whose turn state and floor stay the same this long is stuck.
constexpr double kStallSeconds = 300;

std::uint64_t splitMix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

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

Simulator::~Simulator() = default;

std::uint64_t Simulator::runSeed(int index) const
{
    return splitMix(splitMix(options_.seed) ^ static_cast<std::uint64_t>(index));
}

RunRecord Simulator::playRun(int index) const { return playRun(index, templates_); }

RunRecord Simulator::playRun(int index, std::shared_ptr<TemplateLibrary> templates) const
{
    const std::uint64_t seed = runSeed(index);
    SessionConfig config;
    config.seed = seed;
    config.templates = templates;
    config.kinds = kinds_;
    auto store = std::make_unique<MemoryPreferences>();
    MemoryPreferences& prefs = *store;
    config.prefs = std::move(store);
    GameSession session(std::move(config));
    session.tree().setRethrowErrors(true);
    session.start(*scene_, "Game");

    GameView view(session.tree());
    BotInput input(session.tree());
    auto bot = makeBot(options_.bot);
    if (options_.easy) bot->wantEasyMode();
    RunRecorder recorder(seed, kinds_.get());
    InvariantChecker checker(view, options_.checkSaves ? scene_.get() : nullptr, templates, kinds_);
    if (options_.timeChecks) checker.timeChecks();
    session.services().feedLog = [&](const std::string& line) {
        recorder.feedLine(line);
        checker.feedLine(line);
        if (index == options_.traceRun)
            std::cerr << session.tree().frameCount() << "\tfloor " << view.stats().FloorCount << "\t" << line << "\n";
    };

    std::string violation;
    std::uint64_t frames = 0;
    double still = 0;
    std::string lastTurn;
    int lastFloor = -2;
    std::size_t refusalsSeen = 0;
    try {
        // The first frame starts the scene's behaviours, which hide their panels; only then does the
        // screen look like something a player would touch.
        session.frame(SceneTree::kFixedStep);
        ++frames;
        if (options_.afterDeath) {
            // The first run's floor is dealt, then the game starts over as a death makes it; the
            // figures count from the new run.
            auto* fight = session.tree().findWithTag("Player")->get<FightManager>();
            for (; fight->Spawning; ++frames) session.frame(SceneTree::kFixedStep);
            fight->StartOver();
            session.frame(SceneTree::kFixedStep);  // the old hand's cards go at the frame's end
            ++frames;
        }
        for (;;) {
            if (input.refusals().size() > refusalsSeen) {
                const auto& r = input.refusals()[refusalsSeen];
                violation = "the bot pressed " + r.path + ", which a player could not: " + r.reason;
                break;
            }
            if (auto broken = checker.afterFrame(prefs)) {
                violation = *broken;
                break;
            }
            if (recorder.afterFrame(view)) break;
            if (recorder.floor() >= options_.maxFloor || recorder.stalemate()) break;
            if (options_.easy && frames == 8 && prefs.getFloat("BETA_BabyMode") != 0.75f) {
                violation = "the easy-mode toggle in the settings left BETA_BabyMode at " +
                            std::to_string(prefs.getFloat("BETA_BabyMode"));
                break;
            }
            still = (view.turn() == lastTurn && recorder.floor() == lastFloor) ? still + SceneTree::kFixedStep : 0;
            lastTurn = view.turn();
            lastFloor = recorder.floor();
            if (still > kStallSeconds) {
                violation = "nothing has moved for " + std::to_string(static_cast<int>(kStallSeconds)) +
                            " seconds in the state \"" + lastTurn + "\"";
                break;
            }
            bot->act(view, input);
            session.frame(SceneTree::kFixedStep);
            ++frames;
        }
    } catch (const std::exception& e) {
        violation = std::string("a behaviour failed: ") + e.what();
    }
    RunRecord record = recorder.finish(view, frames);
    record.savesChecked = checker.savesChecked();
    record.checkSeconds = checker.checkSeconds();
    if (!violation.empty())
        record.violation = "run " + std::to_string(index) + " (seed " + std::to_string(seed) + "), frame " +
                           std::to_string(frames) + ", floor " + std::to_string(view.stats().FloorCount) +
                           ", state \"" + view.turn() + "\": " + violation;
    return record;
}

std::vector<RunRecord> Simulator::playAll() const
{
    const int runs = options_.runs;
    std::vector<RunRecord> records(static_cast<std::size_t>(runs));
    std::atomic<int> next{0};
    std::atomic<int> firstBroken{runs};
    auto worker = [&](std::shared_ptr<TemplateLibrary> templates) {
        for (;;) {
            int i = next.fetch_add(1);
            if (i >= runs || i > firstBroken.load()) return;
            records[static_cast<std::size_t>(i)] = playRun(i, templates);
            if (!records[static_cast<std::size_t>(i)].violation.empty()) {
                int seen = firstBroken.load();
                while (i < seen && !firstBroken.compare_exchange_weak(seen, i)) {}
            }
        }
    };
    int jobs = std::max(1, std::min({options_.jobs, runs, workerLimit()}));
    runSideBySide(
        jobs, [&](int w) { worker(w == 0 ? templates_ : gameTemplates(templates_->directory(), kinds_)); });
    if (firstBroken.load() < runs) records.resize(static_cast<std::size_t>(firstBroken.load()) + 1);
    return records;
}

}  // namespace mh::sim
