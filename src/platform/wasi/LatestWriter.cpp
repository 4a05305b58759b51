#include "platform/LatestWriter.h"

#include <optional>

namespace mh {

// One thread: a job runs inside post(), so the caller waits for it. A failed one stays, to be tried
// again by the next post that brings nothing newer (none can: a post always brings a newer job) or
// at the end, which is where a store's last state must reach the disk.
struct LatestWriter::State {
    std::optional<Job> failed;
};

LatestWriter::LatestWriter(std::chrono::milliseconds) : state_(std::make_unique<State>()) {}

LatestWriter::~LatestWriter()
{
    if (state_->failed) (*state_->failed)();
}

void LatestWriter::post(Job job)
{
    state_->failed.reset();
    if (!job()) state_->failed = std::move(job);
}

void LatestWriter::settle() { state_->failed.reset(); }

}  // namespace mh
