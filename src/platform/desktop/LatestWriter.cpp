#include "platform/LatestWriter.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace mh {

struct LatestWriter::State {
    explicit State(std::chrono::milliseconds retryDelay) : retryDelay_(retryDelay) {}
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

LatestWriter::LatestWriter(std::chrono::milliseconds retryDelay) : state_(std::make_unique<State>(retryDelay)) {}

LatestWriter::~LatestWriter()
{
    State& s = *state_;
    {
        std::lock_guard lock(s.mutex_);
        s.stopping_ = true;
    }
    s.changed_.notify_all();
    if (s.thread_.joinable()) s.thread_.join();
}

void LatestWriter::post(Job job)
{
    State& s = *state_;
    {
        std::lock_guard lock(s.mutex_);
        s.waiting_ = std::move(job);
        ++s.handedOver_;
        if (!s.thread_.joinable()) s.thread_ = std::thread([&s] { s.run(); });
    }
    s.changed_.notify_all();
}

void LatestWriter::settle()
{
    State& s = *state_;
    std::unique_lock lock(s.mutex_);
    s.waiting_.reset();
    ++s.handedOver_;
    s.changed_.notify_all();  // a failed job waiting to be retried is dropped now, not later
    s.changed_.wait(lock, [&s] { return !s.running_; });
}

void LatestWriter::State::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_) return;  // stopping, nothing left to write
        Job job = std::move(*waiting_);
        waiting_.reset();
        const std::uint64_t taken = handedOver_;
        running_ = true;
        lock.unlock();
        const bool ok = job();
        lock.lock();
        running_ = false;
        changed_.notify_all();
        if (ok || handedOver_ != taken || stopping_) continue;
        // Still the newest state: try it again a little later (once more at once if it is told to
        // stop meanwhile), unless something newer is handed over or the caller writes it itself.
        changed_.wait_for(lock, retryDelay_, [&] { return handedOver_ != taken || stopping_; });
        if (handedOver_ == taken) waiting_ = std::move(job);
    }
}

}  // namespace mh
