#include "app/FramePacer.h"

#include "app/PointerInput.h"
#include "platform/Clock.h"
#include "scene/SceneTree.h"

#include <algorithm>
#include <cmath>

namespace mh {

double FramePacer::idleSeconds(SceneTree& tree, const PointerInput& pointer, double longest)
{
    const double due = std::min(tree.secondsUntilDue(), pointer.secondsUntilDue());
    // With nothing due, no step can tell how long the wait was: the frame after it is capped as
    // ever, and a tap after an hour is not an hour of fixed steps.
    granted_ = std::isinf(due) ? 0.0 : std::min(due, longest);
    return std::clamp(due, 0.0, longest);
}

double FramePacer::frameSeconds(double elapsed)
{
    const double longest = std::max(cappedFrameSeconds(elapsed), std::min(elapsed, granted_));
    granted_ = 0;
    return longest;
}

}  // namespace mh
