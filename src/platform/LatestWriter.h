#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace mh {

// Runs jobs on a thread of its own, one at a time, so that the caller never waits for the disk.
// Only the newest state is worth writing: a job handed over while another is waiting replaces it.
// A job that fails is tried again after `retryDelay`, unless a newer one has come in meanwhile.
// Without threads (the web) a job runs inside post(), and a failed one is tried again at the next
// post that brings nothing newer, or at the end (platform/desktop/ and platform/wasi/).
class LatestWriter {
public:
    using Job = std::function<bool()>;  // false: it failed

    explicit LatestWriter(std::chrono::milliseconds retryDelay = std::chrono::milliseconds(500));
    // Runs the job still waiting, if any, then stops the thread; nothing is retried from then on.
    ~LatestWriter();
    LatestWriter(const LatestWriter&) = delete;
    LatestWriter& operator=(const LatestWriter&) = delete;

    void post(Job job);
    // Drops the job still waiting, for the caller is about to write something newer itself, and
    // waits for the one running to end.
    void settle();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace mh
