#pragma once

#include <cstdint>

namespace mh::bench {

// Heap allocations made on this thread so far: the benchmark program replaces operator new.
std::uint64_t allocationsOnThisThread();

}  // namespace mh::bench
