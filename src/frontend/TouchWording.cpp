#include "frontend/TouchWording.h"

#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(TouchWording)

void TouchWording::fields(FieldVisitor& v) { v("Touch", Touch); }

void TouchWording::start()
{
    if (services().touchScreen && node()->text()) node()->text()->text = Touch;
}

}  // namespace mh
