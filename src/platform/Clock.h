#pragma once

#include <algorithm>
#include <chrono>

namespace mh {

// A frame is never longer than this, so that a stall (a dragged window, a debugger, a tab brought
// back) is not one giant frame.
inline double cappedFrameSeconds(double seconds) { return std::clamp(seconds, 0.0, 0.1); }

// Gives each frame its length. The client measures real time; tests and the simulator step evenly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double nextFrameSeconds() = 0;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
    double nextFrameSeconds() override { return step_; }

private:
    double step_;
};

// Real elapsed time, capped.
class SteadyClock final : public Clock {
public:
    double nextFrameSeconds() override { return cappedFrameSeconds(elapsedSeconds()); }
    // The time since the last call, uncapped, for a loop that caps it itself.
    double elapsedSeconds()
    {
        auto now = std::chrono::steady_clock::now();
        double dt = first_ ? 1.0 / 60.0 : std::chrono::duration<double>(now - last_).count();
        first_ = false;
        last_ = now;
        return dt;
    }

private:
    std::chrono::steady_clock::time_point last_;
    bool first_ = true;
};

}  // namespace mh
