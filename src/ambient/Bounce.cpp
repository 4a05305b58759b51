/*
 * Tilts a node a little each update and tells how long the next update can wait. Turn keeps the
 * phase of the rock; while ambientRests() holds, neither changes, so the rock resumes where it
 * stopped.
 */
#include "ambient/Bounce.h"

#include "ambient/AmbientRest.h"
#include "scene/BehaviourRegistry.h"
#include "scene/RectMath.h"
#include "scene/SceneTree.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mh {

MH_REGISTER_BEHAVIOUR(Bounce)

void Bounce::fields(FieldVisitor& visitor)
{
    visitor("Speed", Speed);
    visitor("MaxRotation", MaxRotation);
}

double Bounce::secondsUntilDue()
{
    if (ambientRests(tree(), MotionLevel::Reduced)) return kNeverDue;
    const NodeBox box = boxOf(*node());
    const Vec2 centre = box.centre();
    float reach = 0;
    auto farthest = [&](const NodeBox& b) {
        for (Vec2 c : {b.corner(0, 0), b.corner(1, 0), b.corner(0, 1), b.corner(1, 1)})
            reach = std::max(reach, std::hypot(c.x - centre.x, c.y - centre.y));
    };
    farthest(box);
    for (std::size_t i = 0; i < node()->childCount(); ++i) farthest(boxOf(*node()->child(i)));
    constexpr float kStepPixels = 3;
    // Arc speed is radius times radians per second: a reach of 100 at scale 1 and Speed 1 gives
    // about 1.75 pixels per second, so a step every 1.7 seconds. Zero reach or Speed would divide
    // by zero, hence kNeverDue.
    const float pixelsPerSecond =
        reach * tree().outputScale() * std::abs(Speed) * std::numbers::pi_v<float> / 180.0f;
    return pixelsPerSecond > 0 ? kStepPixels / pixelsPerSecond : kNeverDue;
}

void Bounce::update()
{
    if (ambientRests(tree(), MotionLevel::Reduced)) return;
    RectLayout& rect = node()->rect;
    auto frameTime = static_cast<float>(tree().deltaTime());
    Vec3 angles = rect.eulerAngles();
    rect.setEulerAngles({angles.x, angles.y, angles.z + Speed * CurrentDirection * frameTime});

    // The z angle reads back in [0, 360): a tilt of -a reads 360 - a.
    angles = rect.eulerAngles();
    if (angles.z > MaxRotation && Turn == 1) {
        rect.setEulerAngles({angles.x, angles.y, MaxRotation});
        CurrentDirection = -1;
        Turn = 2;
    }
    // Read again after the cut: with MaxRotation 10, a stale 10.4 would pass the next test and end
    // Turn 2 at once.
    angles = rect.eulerAngles();
    // Crossing rest wraps the reading, so -0.5 reads 359.5 and exceeds MaxRotation.
    if (angles.z > MaxRotation && Turn == 2) Turn = 3;
    angles = rect.eulerAngles();
    if (angles.z < 360 - MaxRotation && Turn == 3) {
        rect.setEulerAngles({angles.x, angles.y, -MaxRotation});
        CurrentDirection = 1;
        Turn = 4;
    }
    angles = rect.eulerAngles();
    // Back past rest, the reading wraps to a small angle and the cycle restarts.
    if (angles.z >= 0 && angles.z < 360 - MaxRotation && Turn == 4) Turn = 1;
}

}  // namespace mh
