/*
 * Decides whether a decoration holds still, asking the saved motion level first and the fight's
 * open panels second.
 */
#include "ambient/AmbientRest.h"

#include "platform/Preferences.h"
#include "platform/Services.h"
#include "scene/SceneTree.h"
#include "state/PlayerStats.h"

namespace mh {

bool ambientRests(const SceneTree& tree, MotionLevel stillFrom)
{
    const Preferences* prefs = tree.services().prefs;
    const MotionLevel level = motionLevelFrom(prefs ? prefs->getInt(kMotionLevelKey) : 0);
    // Tested before the player lookup, so a scene without a player still obeys the motion setting;
    // a higher level is a stiller one.
    if (static_cast<int>(level) >= static_cast<int>(stillFrom)) return true;
    const Node* player = tree.findWithTag("Player");
    const auto* stats = player ? player->get<PlayerStats>() : nullptr;
    if (!stats) return false;
    for (const NodeRef* panel : {&stats->Settings, &stats->Inventory}) {
        const Node* shown = panel->get();
        if (shown && shown->activeInHierarchy()) return true;
    }
    return false;
}

}  // namespace mh
