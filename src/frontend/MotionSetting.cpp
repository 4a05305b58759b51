/*
 * Cycles the stored motion level on each tap and rewrites the label from the store. No level is
 * kept in the object, so the label can't drift from the saved choice.
 */
#include "frontend/MotionSetting.h"

#include "platform/Preferences.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(MotionSetting)

void MotionSetting::fields(FieldVisitor& v) { v("Label", Label); }

void MotionSetting::methods(MethodVisitor& v)
{
    v.method("NextLevel", [this](const Value&) { NextLevel(); });
}

void MotionSetting::start()
{
    if (Button* button = node()->button()) button->onClick.addListener(node(), [this] { NextLevel(); });
    show();
}

void MotionSetting::NextLevel()
{
    Preferences& prefs = *services().prefs;
    // The remainder wraps the last level to the first: 0, 1, 2, then (2 + 1) % 3 = 0.
    const int next = (static_cast<int>(motionLevelFrom(prefs.getInt(kMotionLevelKey))) + 1) % 3;
    prefs.setInt(kMotionLevelKey, next);
    show();
}

void MotionSetting::show()
{
    // Indexed by the level's number, so the words must stay in the order of its values.
    static const char* const kWords[] = {"Motion: full", "Motion: reduced", "Motion: off"};
    if (Text* label = Label.get())
        label->text = kWords[static_cast<int>(motionLevelFrom(services().prefs->getInt(kMotionLevelKey)))];
}

}  // namespace mh
