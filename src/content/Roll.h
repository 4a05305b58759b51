#pragma once

#include <string>

namespace mh {

// An amount drawn as a whole number from `from` to `to`, both included.
struct Roll {
    int from = 0;
    int to = 0;

    double mean() const { return (from + to) / 2.0; }
    // "1-3", or "2" when both ends are the same.
    std::string span() const
    {
        return from == to ? std::to_string(from) : std::to_string(from) + "-" + std::to_string(to);
    }
};

}  // namespace mh
