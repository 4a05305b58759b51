#pragma once

#include "scene/BlockPool.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace mh {

struct SequenceEntry;

// A timed sequence: a C++20 coroutine started with Behaviour::startSequence. Its first step runs
// inside that call; `co_await seconds(t)`, `co_await nextFrame()` and `co_await waitWhile(cond)`
// suspend it; `co_await otherSequence()` runs another sequence to its end as part of this one.
// It is stopped, without running its remaining steps, when its behaviour's node is destroyed or
// deactivated. Take parameters by value and start no capturing lambda as a sequence: both would
// dangle after the first suspension.
class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;  // the sequence awaiting this one, if any
        std::exception_ptr error;
        bool finished = false;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        static void* operator new(std::size_t size) { return takeBlock(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { giveBackBlock(frame, size); }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept
    {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a sequence runs it now, inside the awaiting step, and resumes the awaiter when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept;
    void await_resume() const;

private:
    void reset()
    {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The waits a sequence can suspend on. Each records itself on the running sequence's entry.
struct SecondsWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct ConditionWait {
    std::function<bool()> keepWaiting;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

// Lasts at least one frame even for 0 s, and never resumes in the frame that began it.
inline SecondsWait seconds(double s) { return SecondsWait{s}; }
inline SecondsWait nextFrame() { return SecondsWait{0.0}; }
// Tested once per frame from the next frame on; resumes on the first frame the condition is false.
inline ConditionWait waitWhile(std::function<bool()> condition) { return ConditionWait{std::move(condition)}; }
inline ConditionWait waitUntil(std::function<bool()> condition)
{
    return ConditionWait{[c = std::move(condition)] { return !c(); }};
}

// A lambda written inside `co_await waitWhile(...)` may capture `this`, references, node references
// and plain values, nothing that owns memory: GCC 12 destroys such a temporary's captures once too
// often across the suspension (a std::string or shared_ptr capture frees twice).
template <typename F>
requires(!std::is_same_v<std::decay_t<F>, std::function<bool()>>) ConditionWait waitWhile(F condition)
{
    static_assert(std::is_trivially_copyable_v<F>,
                  "capture `this`, NodeRefs or plain values in a wait condition; copy owning values out first");
    return ConditionWait{std::function<bool()>(condition)};
}
template <typename F>
requires(!std::is_same_v<std::decay_t<F>, std::function<bool()>>) ConditionWait waitUntil(F condition)
{
    static_assert(std::is_trivially_copyable_v<F>,
                  "capture `this`, NodeRefs or plain values in a wait condition; copy owning values out first");
    return ConditionWait{std::function<bool()>([condition] { return !condition(); })};
}

}  // namespace mh
