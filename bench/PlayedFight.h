#pragma once

#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "scene/SceneTree.h"
#include "state/FightManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace mh::bench {

// The game scene playing itself from a seeded start, round after round of the autoplay script: cards
// resolve, enemies take their turns, feed lines rise and fade, floors are cleared and dealt, the
// player dies and starts again. The first floor is dealt before it is handed over.
class PlayedFight {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit PlayedFight(std::unique_ptr<Preferences> prefs = {}, std::uint64_t seed = 5)
    {
        SessionConfig config;
        config.prefs = std::move(prefs);
        config.seed = seed;
        config.ads = false;
        session_ = std::make_unique<GameSession>(std::move(config));
        session_->start("Game");
        fight_ = session_->tree().findWithTag("Player")->get<FightManager>();
        while (session_->tree().time() < 2.5) frame();
    }

    void frame()
    {
        if (script_.finished()) script_ = ScriptPlayer(rounds());
        script_.beforeFrame(session_->tree());
        session_->frame(kFrame);
        script_.afterFrame(kFrame);
    }

    GameSession& session() { return *session_; }
    // An enemy's turn is being played out.
    bool enemyActing() const { return fight_->CurrentTurn.rfind("Enemy", 0) == 0; }

private:
    static std::vector<ScriptStep> rounds()
    {
        std::ifstream in(MURKHOLLOW_AUTOPLAY_ROUND);
        std::stringstream round;
        round << in.rdbuf();
        std::string script;
        for (int i = 0; i < 50; ++i) script += round.str();
        return parseScript(script, MURKHOLLOW_AUTOPLAY_ROUND);
    }

    std::unique_ptr<GameSession> session_;
    FightManager* fight_ = nullptr;
    ScriptPlayer script_{{}};
};

// Wall times of single frames, reported as benchmark counters in microseconds.
class FrameTimes {
public:
    using Clock = std::chrono::steady_clock;

    void add(Clock::duration d) { micros_.push_back(std::chrono::duration<double, std::micro>(d).count()); }
    std::size_t size() const { return micros_.size(); }

    // <name>_median, <name>_p99 and <name>_max; nothing when no frame was timed.
    void report(benchmark::State& state, const std::string& name)
    {
        if (micros_.empty()) return;
        std::sort(micros_.begin(), micros_.end());
        auto at = [&](double q) { return micros_[static_cast<std::size_t>(q * static_cast<double>(micros_.size() - 1))]; };
        state.counters[name + "_median_us"] = at(0.5);
        state.counters[name + "_p99_us"] = at(0.99);
        state.counters[name + "_max_us"] = micros_.back();
        state.counters[name + "_frames"] = static_cast<double>(micros_.size());
    }

private:
    std::vector<double> micros_;
};

}  // namespace mh::bench
