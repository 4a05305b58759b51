#pragma once

#include <mutex>
#if !(defined(__wasi__) && !defined(_REENTRANT))
#include <atomic>
#include <thread>
#endif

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
using SpinMutex = NoMutex;
#else
using Mutex = std::mutex;
using RecursiveMutex = std::recursive_mutex;

// For a few stores that another thread seldom wants at the same moment: taking it is one exchange,
// with no call into the C library; a thread that finds it taken lets others run until it is free.
class SpinMutex {
public:
    void lock() noexcept
    {
        while (held_.exchange(true, std::memory_order_acquire))
            while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    bool try_lock() noexcept { return !held_.exchange(true, std::memory_order_acquire); }
    void unlock() noexcept { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};
#endif

}  // namespace mh
