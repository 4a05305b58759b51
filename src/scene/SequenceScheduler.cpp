/*
 * Drives coroutine chains: each entry holds one started sequence, with root as its outermost
 * coroutine and leaf as the one to resume. Awaiters reach the entry through tRunning, which
 * runStep sets around each resume, and record on it when to go on. The tree calls beginFrame
 * before behaviours run and resumeDue after their updates. Cancelling frees the coroutine, but the
 * entry stays in entries_ until sweep moves it to spare_ for reuse.
 */
#include "scene/SequenceScheduler.h"

#include "scene/Behaviour.h"
#include "scene/Node.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <vector>

namespace mh {

namespace {
// The entry whose coroutine is executing on this thread; the awaiters record their wait on it.
thread_local SequenceEntry* tRunning = nullptr;

SequenceEntry& runningEntry()
{
    if (!tRunning) throw std::logic_error("a sequence wait was awaited outside a running sequence");
    return *tRunning;
}

// Frame times add up in floating point; a wait of 0.5 s at 60 frames a second must end on frame 30.
constexpr double kTimeTolerance = 1e-7;
}  // namespace

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept
{
    auto& promise = h.promise();
    promise.finished = true;
    // A nested sequence hands control straight to the one awaiting it, within the same step, and
    // leaf moves back with it.
    if (promise.continuation) {
        if (tRunning) tRunning->leaf = promise.continuation;
        return promise.continuation;
    }
    // The root has no awaiter, so control returns to runStep, which reads the promise of the still
    // suspended frame before destroying it.
    return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<> awaiting) noexcept
{
    handle_.promise().continuation = awaiting;
    // The nested sequence becomes the leaf and starts at once, so a wait inside it later resumes
    // it directly, not its awaiter.
    if (tRunning) tRunning->leaf = handle_;
    return handle_;
}

void Sequence::await_resume() const
{
    // An error passes up one awaiting level at a time; if none catches it, it ends in the root's
    // promise, where runStep finds it.
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void SecondsWait::await_suspend(std::coroutine_handle<> h) const
{
    auto& entry = runningEntry();
    entry.leaf = h;
    // Clears the condition of an earlier wait, which resumeDue would otherwise test instead of the
    // time.
    entry.keepWaiting = nullptr;
    // Counted from the frame's time: seconds(0.5) begun in the frame at 2.0 is over at 2.5.
    entry.resumeAt = entry.scheduler->now() + seconds;
    entry.suspendedFrame = entry.scheduler->frame();
}

void ConditionWait::await_suspend(std::coroutine_handle<> h)
{
    auto& entry = runningEntry();
    entry.leaf = h;
    entry.keepWaiting = std::move(keepWaiting);
    entry.suspendedFrame = entry.scheduler->frame();
}

SequenceScheduler::~SequenceScheduler()
{
    for (auto& entry : entries_)
        if (entry->root) entry->root.destroy();
}

void SequenceScheduler::start(Behaviour* owner, Sequence sequence)
{
    if (!sequence) return;
    // An entry swept earlier is taken back with its list node, so a steady frame allocates nothing.
    if (spare_.empty()) {
        entries_.push_back(std::make_unique<SequenceEntry>());
    } else {
        entries_.splice(entries_.end(), spare_, spare_.begin());
        *entries_.back() = SequenceEntry{};
    }
    // The pointer stays valid as the list grows, so the first step may itself start further
    // sequences.
    SequenceEntry* entry = entries_.back().get();
    entry->owner = owner;
    entry->ownerNode = owner->node();
    entry->root = sequence.release();
    entry->leaf = entry->root;
    entry->scheduler = this;
    entry->suspendedFrame = frame_;
    runStep(*entry);
}

void SequenceScheduler::runStep(SequenceEntry& entry)
{
    entry.running = true;
    // A step can start another sequence, whose runStep nests in this one, so the outer entry is
    // put back afterwards.
    SequenceEntry* previous = tRunning;
    tRunning = &entry;
    entry.leaf.resume();
    tRunning = previous;
    entry.running = false;

    if (entry.root.done()) {
        // Copied out before the frame that holds it goes. The handler is called last because it
        // may throw.
        auto error = entry.root.promise().error;
        entry.root.destroy();
        entry.root = {};
        entry.cancelled = true;
        if (error && onError_) onError_(entry.owner, error);
    } else if (entry.cancelled) {
        // The step cancelled its own sequence, for instance by deactivating its node; the frame
        // can go now that it is suspended.
        entry.root.destroy();
        entry.root = {};
    }
}

void SequenceScheduler::beginFrame(double now, std::uint64_t frame)
{
    now_ = now;
    frame_ = frame;
}

void SequenceScheduler::resumeDue()
{
    // Sequences started during the pass are not in the snapshot. Its pointers hold because only
    // sweep takes entries out of entries_, after the loop.
    snapshot_.clear();
    for (auto& entry : entries_)
        if (!entry->cancelled) snapshot_.push_back(entry.get());

    for (SequenceEntry* entry : snapshot_) {
        if (entry->cancelled) continue;
        Node* node = entry->ownerNode.get();
        if (!node || !node->activeInHierarchy()) {
            stop(*entry);
            continue;
        }
        if (frame_ <= entry->suspendedFrame) continue;
        if (entry->keepWaiting) {
            // A condition that throws ends its sequence like a throwing step, not the whole frame.
            bool keepWaiting = false;
            try {
                keepWaiting = entry->keepWaiting();
            } catch (...) {
                stop(*entry);
                if (onError_) onError_(entry->owner, std::current_exception());
                continue;
            }
            if (keepWaiting) continue;
        } else if (now_ + kTimeTolerance < entry->resumeAt) {
            continue;
        }
        runStep(*entry);
    }
    sweep();
}

void SequenceScheduler::cancelUnder(const Node* node)
{
    for (auto& entry : entries_) {
        if (entry->cancelled) continue;
        Node* owner = entry->ownerNode.get();
        // An entry whose node has gone passes this test and is cancelled too.
        if (owner && owner != node && !owner->isDescendantOf(node)) continue;
        entry->cancelled = true;
        // A coroutine cannot be destroyed from inside its own step, so a running one is only
        // marked and runStep frees it.
        if (!entry->running) {
            entry->root.destroy();
            entry->root = {};
        }
    }
}

void SequenceScheduler::stop(SequenceEntry& entry)
{
    entry.cancelled = true;
    if (entry.root) entry.root.destroy();
    entry.root = {};
}

void SequenceScheduler::sweep()
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Taken before the splice, which moves the element into spare_ and with it the iterator's
        // successor.
        auto next = std::next(it);
        if ((*it)->cancelled && !(*it)->running) {
            (*it)->keepWaiting = nullptr;  // what a condition holds goes now, not at the entry's reuse
            spare_.splice(spare_.end(), entries_, it);
        }
        it = next;
    }
}

double SequenceScheduler::secondsUntilDue(bool seenOnly) const
{
    double due = kNeverDue;
    for (const auto& entry : entries_) {
        if (entry->cancelled) continue;
        const Node* node = entry->ownerNode.get();
        // A condition is tested once per frame, and a stopped node's sequence ends on the next one.
        if (entry->keepWaiting || !node || !node->activeInHierarchy()) return 0;
        // Only timed waits can be left out, as conditions have returned 0 above. The owner is
        // asked only once its node is known to be there.
        if (seenOnly && entry->owner->waitsUnseen()) continue;
        due = std::min(due, std::max(0.0, entry->resumeAt - now_ - kTimeTolerance));
    }
    return due;
}

std::size_t SequenceScheduler::runningCount() const
{
    std::size_t count = 0;
    // Cancelled entries linger until the next sweep, so the list's size could count too many.
    for (const auto& entry : entries_)
        if (!entry->cancelled) ++count;
    return count;
}

}  // namespace mh
