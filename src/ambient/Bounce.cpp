#include "ambient/Bounce.h"

#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(Bounce)

void Bounce::fields(FieldVisitor& visitor)
{
    visitor("Speed", Speed);
    visitor("MaxRotation", MaxRotation);
}

void Bounce::update()
{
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
    angles = rect.eulerAngles();
    if (angles.z > MaxRotation && Turn == 2) Turn = 3;
    angles = rect.eulerAngles();
    if (angles.z < 360 - MaxRotation && Turn == 3) {
        rect.setEulerAngles({angles.x, angles.y, -MaxRotation});
        CurrentDirection = 1;
        Turn = 4;
    }
    angles = rect.eulerAngles();
    if (angles.z >= 0 && angles.z < 360 - MaxRotation && Turn == 4) Turn = 1;
}

}  // namespace mh
