#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace mh {

// One random source per tree. range(int) excludes its upper bound; range(float) includes both ends.
class Random {
public:
    virtual ~Random() = default;
    virtual int range(int minInclusive, int maxExclusive) = 0;
    virtual float range(float minInclusive, float maxInclusive) = 0;
    // Every draw from here on follows from `seed` alone: each new run starts its own.
    virtual void reseed(std::uint64_t seed) = 0;
};

class SeededRandom : public Random {
public:
    explicit SeededRandom(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}
    void reseed(std::uint64_t seed) override { engine_.seed(seed); }
    // An empty range (max <= min) gives min, so a draw list that ran dry cannot crash a roll.
    int range(int minInclusive, int maxExclusive) override;
    float range(float minInclusive, float maxInclusive) override;

private:
    std::mt19937_64 engine_;
};

// Tests queue the exact draws they want; once the queue is empty it falls back to a seeded source.
// A queued draw outside the asked range is a test bug and throws, naming both.
class ScriptedRandom final : public SeededRandom {
public:
    explicit ScriptedRandom(std::uint64_t seed = 1) : SeededRandom(seed) {}
    void pushInt(int value) { ints_.push_back(value); }
    void pushFloat(float value) { floats_.push_back(value); }
    void clear()
    {
        ints_.clear();
        floats_.clear();
    }
    std::size_t pendingInts() const { return ints_.size(); }
    std::size_t pendingFloats() const { return floats_.size(); }

    int range(int minInclusive, int maxExclusive) override;
    float range(float minInclusive, float maxInclusive) override;

private:
    std::deque<int> ints_;
    std::deque<float> floats_;
};

}  // namespace mh
