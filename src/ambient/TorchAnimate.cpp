/*
 * Passes a torch's light round four flame pictures by swapping their colours between opaque and
 * fully transparent. A fixed step starts the sequence, which makes one hand-over and then waits;
 * Currently blocks another until that wait ends. secondsUntilDue answers from the same flag and
 * from StepEndsAt.
 */
#include "ambient/TorchAnimate.h"

#include "ambient/AmbientRest.h"
#include "draw/Palette.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace mh {

MH_REGISTER_BEHAVIOUR(TorchAnimate)

namespace {
constexpr double kStepSeconds = 0.15;
constexpr Color kShown = palette::Plain;
constexpr Color kHidden = palette::withAlpha(palette::Plain, 0);
constexpr std::array<std::pair<const char*, const char*>, 4> kHandOvers = {{
    {"Torch1", "Torch2"},
    {"Torch2", "Torch3"},
    {"Torch3", "Torch4"},
    {"Torch4", "Torch1"},
}};
}  // namespace

void TorchAnimate::fixedUpdate()
{
    if (Currently || ambientRests(tree(), MotionLevel::Off)) return;
    Currently = true;
    startSequence(UpdateTexture());
}

double TorchAnimate::secondsUntilDue()
{
    if (ambientRests(tree(), MotionLevel::Off)) return kNeverDue;
    if (!Currently) return tree().secondsUntilFixedStep();
    return tree().secondsUntilFixedStepAfter(tree().realSecondsUntil(StepEndsAt));
}

Image& TorchAnimate::flame(const char* name) const
{
    Node& picture = requireChild(*node(), name);
    if (!picture.image()) throw std::runtime_error("node '" + picture.path() + "' has no image");
    return *picture.image();
}

Sequence TorchAnimate::UpdateTexture()
{
    // Only the first shown flame moves on, so two shown flames stay two until the cycle catches up.
    for (const auto& [from, to] : kHandOvers) {
        // The test is exact: a flame at alpha 0.5 does not count as shown, and with none shown the
        // step only waits.
        if (flame(from).color.a == 1.0f) {
            flame(from).color = kHidden;
            flame(to).color = kShown;
            // Without this, light given to Torch2 would pass on within the same loop and end at
            // Torch1 again.
            break;
        }
    }
    StepEndsAt = tree().time() + kStepSeconds;
    co_await seconds(kStepSeconds);
    Currently = false;
}

}  // namespace mh
