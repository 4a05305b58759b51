#include "platform/LatestWriter.h"

namespace mh {

LatestWriter::LatestWriter(std::chrono::milliseconds retryDelay) : retryDelay_(retryDelay) {}

LatestWriter::~LatestWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void LatestWriter::post(Job job)
{
    {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(job);
        ++handedOver_;
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void LatestWriter::settle()
{
    std::unique_lock lock(mutex_);
    waiting_.reset();
    ++handedOver_;
    changed_.notify_all();  // a failed job waiting to be retried is dropped now, not later
    changed_.wait(lock, [this] { return !running_; });
}

void LatestWriter::run()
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
