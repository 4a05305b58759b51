/*
 * Keeps the setting only in the preferences: a tap flips the stored number and show() rebuilds the
 * label from it, so the two cannot drift apart.
 */
#include "frontend/VibrationSetting.h"

#include "platform/Preferences.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(VibrationSetting)

void VibrationSetting::fields(FieldVisitor& v) { v("Label", Label); }

void VibrationSetting::methods(MethodVisitor& v)
{
    v.method("Toggle", [this](const Value&) { Toggle(); });
}

void VibrationSetting::start()
{
    if (!services().canVibrate) {
        node()->setActive(false);
        return;
    }
    if (Button* button = node()->button()) button->onClick.addListener(node(), [this] { Toggle(); });
    show();
}

void VibrationSetting::Toggle()
{
    Preferences& prefs = *services().prefs;
    // A stored 1 (off) becomes 0 and any other value becomes 1, matching the test in show().
    prefs.setInt(kVibrationOffKey, prefs.getInt(kVibrationOffKey) == 1 ? 0 : 1);
    show();
}

void VibrationSetting::show()
{
    if (Text* label = Label.get())
        label->text = services().prefs->getInt(kVibrationOffKey) == 1 ? "Vibration: off" : "Vibration: on";
}

}  // namespace mh
