#include "app/FramePacer.h"

#include "app/PointerInput.h"
#include "platform/Clock.h"
#include "scene/SceneTree.h"

#include <algorithm>
#include <cmath>

namespace mh {

double FramePacer::idleSeconds(SceneTree& tree, const PointerInput& pointer, double longest)
{
    const double due = std::min(tree.secondsUntilShown(), pointer.secondsUntilDue());
    // With nothing due, no step can tell how long the wait was: the frame after it is capped as
    // ever, and a tap after an hour is not an hour of fixed steps.
    granted_ = std::isinf(due) ? 0.0 : std::min(due, longest);
    return std::clamp(due, 0.0, longest);
}

double FramePacer::frameSeconds(double elapsed)
{
    // A wake a little late plays its lateness too, capped as any frame is.
    const double longest = std::max(cappedFrameSeconds(elapsed), std::min(elapsed, granted_ + cappedFrameSeconds(elapsed - granted_)));
    afterWait_ = granted_ > 0;
    granted_ = 0;
    return longest;
}

void FramePacer::play(SceneTree& tree, double seconds, const std::function<void(double)>& frame) const
{
    // Bounded, in case an answer is wrong: the rest of the time is one frame, as it always was.
    constexpr int kMostSplits = 8;
    for (int split = 0; afterWait_ && split < kMostSplits; ++split) {
        const double due = tree.secondsUntilDue();
        if (due <= 0 || due >= seconds || tree.secondsUntilShown() <= due) break;
        frame(due);
        seconds -= due;
    }
    frame(seconds);
}

}  // namespace mh
