#pragma once

#include "scene/NodeRef.h"
#include "scene/Sequence.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace mh {

class Behaviour;
class Node;

struct SequenceEntry {
    Behaviour* owner = nullptr;
    NodeRef ownerNode;
    Sequence::Handle root;
    std::coroutine_handle<> leaf;  // the innermost awaiting sequence, resumed when the wait is over
    double resumeAt = 0;
    std::uint64_t suspendedFrame = 0;
    std::function<bool()> keepWaiting;  // set for a condition wait
    bool running = false;
    bool cancelled = false;
    class SequenceScheduler* scheduler = nullptr;
};

// Runs the timed sequences of one tree. Time and frame numbers come from the tree once per frame.
class SequenceScheduler {
public:
    using ErrorHandler = std::function<void(const Behaviour*, std::exception_ptr)>;

    explicit SequenceScheduler(ErrorHandler onError) : onError_(std::move(onError)) {}
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Runs the first step now; keeps the rest if it suspended.
    void start(Behaviour* owner, Sequence sequence);
    // Time and frame number for everything that runs in this frame (frame numbers increase).
    void beginFrame(double now, std::uint64_t frame);
    // Resumes every sequence whose wait is over; a wait never ends in the frame that began it.
    void resumeDue();
    // Stops the sequences of behaviours on `node` and below, now if they are suspended.
    void cancelUnder(const Node* node);
    std::size_t runningCount() const;
    // Seconds of the tree's clock until the next resumeDue() would run a step: 0 for a wait of one
    // frame, a condition, or a sequence whose node has gone; infinite when nothing waits.
    // With `seenOnly`, the waits of owners whose waits end unseen are left out.
    double secondsUntilDue(bool seenOnly = false) const;

    double now() const { return now_; }
    std::uint64_t frame() const { return frame_; }

private:
    void runStep(SequenceEntry& entry);
    void stop(SequenceEntry& entry);
    void sweep();

    std::list<std::unique_ptr<SequenceEntry>> entries_;
    std::list<std::unique_ptr<SequenceEntry>> spare_;  // swept entries, kept for reuse
    std::vector<SequenceEntry*> snapshot_;             // the entries a resume pass began with
    ErrorHandler onError_;
    double now_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace mh
