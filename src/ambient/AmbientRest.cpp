#include "ambient/AmbientRest.h"

#include "scene/SceneTree.h"
#include "state/PlayerStats.h"

namespace mh {

bool ambientRests(const SceneTree& tree)
{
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
