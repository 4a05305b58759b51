#pragma once

#include <mutex>

namespace mh {

// The engine's lock types. A target without threads (the web) has nothing to guard against and its
// C++ library has no std::mutex, so there they are no-ops; std::lock_guard takes either.
#if defined(__wasi__) && !defined(_REENTRANT)
struct NoMutex {
    void lock() {}
    void unlock() {}
    bool try_lock() { return true; }
};
using Mutex = NoMutex;
using RecursiveMutex = NoMutex;
#else
using Mutex = std::mutex;
using RecursiveMutex = std::recursive_mutex;
#endif

}  // namespace mh
