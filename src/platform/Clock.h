#pragma once

#include <algorithm>
#include <chrono>

namespace mh {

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

// Real elapsed time, capped so that a stall (a dragged window, a debugger) is not one giant frame.
class SteadyClock final : public Clock {
public:
    double nextFrameSeconds() override
    {
        auto now = std::chrono::steady_clock::now();
        double dt = first_ ? 1.0 / 60.0 : std::chrono::duration<double>(now - last_).count();
        first_ = false;
        last_ = now;
        return std::clamp(dt, 0.0, 0.1);
    }

private:
    std::chrono::steady_clock::time_point last_;
    bool first_ = true;
};

}  // namespace mh
