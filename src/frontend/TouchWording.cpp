/*
 * Replaces a label's text once, at start, when the services report a touch screen.
 */
#include "frontend/TouchWording.h"

#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(TouchWording)

void TouchWording::fields(FieldVisitor& v)
{
    v("Label", Label);
    v("Touch", Touch);
}

void TouchWording::start()
{
    if (!services().touchScreen) return;
    if (Text* label = Label.get() ? Label.get() : node()->text()) label->text = Touch;
}

}  // namespace mh
