/*
 * Keeps the speed in the preferences alone: a tap writes the next value, then the tree's clock and
 * the label are both refreshed from the store. Starting the button applies the stored speed as
 * well.
 */
#include "frontend/GameSpeedSetting.h"

#include "platform/Preferences.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "state/StoreKeys.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(GameSpeedSetting)

namespace {
constexpr int kFastest = 3;
}  // namespace

int storedGameSpeed(const Preferences& prefs)
{
    int speed = prefs.getInt(storekeys::GameSpeed);
    // Anything outside 1 to 3 becomes 1, so a bad stored value can't stop the clock or run it
    // backwards.
    return speed >= 1 && speed <= kFastest ? speed : 1;
}

void applyGameSpeed(SceneTree& tree)
{
    const Services& services = tree.services();
    if (services.speedFromSetting && services.prefs) tree.setTimeScale(storedGameSpeed(*services.prefs));
}

void GameSpeedSetting::fields(FieldVisitor& v) { v("Label", Label); }

void GameSpeedSetting::methods(MethodVisitor& v)
{
    v.method("NextSpeed", [this](const Value&) { NextSpeed(); });
}

void GameSpeedSetting::start()
{
    if (Button* button = node()->button()) button->onClick.addListener(node(), [this] { NextSpeed(); });
    applyGameSpeed(tree());
    show();
}

void GameSpeedSetting::NextSpeed()
{
    Preferences& prefs = *services().prefs;
    // Steps from the checked value, not the raw one: 1 gives 2, 2 gives 3, and 3 % 3 + 1 gives 1.
    prefs.setInt(storekeys::GameSpeed, storedGameSpeed(prefs) % kFastest + 1);
    applyGameSpeed(tree());
    show();
}

void GameSpeedSetting::show()
{
    if (Text* label = Label.get())
        label->text = "Game speed: " + std::to_string(storedGameSpeed(*services().prefs)) + "x";
}

}  // namespace mh
