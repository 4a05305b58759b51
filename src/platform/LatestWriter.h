#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace mh {

// Runs jobs on a thread of its own, one at a time, so that the caller never waits for the disk.
// Only the newest state is worth writing: a job handed over while another is waiting replaces it.
// A job that fails is tried again after `retryDelay`, unless a newer one has come in meanwhile.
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
    void run();

    std::chrono::milliseconds retryDelay_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> waiting_;
    std::uint64_t handedOver_ = 0;  // counts posts and settles: a failed job is retried only if neither came since
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;  // started by the first post
};

}  // namespace mh
