#include "save/SaveScript.h"

#include "platform/Preferences.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(SaveScript)

void SaveScript::onQuit()
{
    if (auto* prefs = services().prefs) prefs->flush();
}

}  // namespace mh
