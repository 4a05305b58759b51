#pragma once

#include "scene/Behaviour.h"

namespace mh {

class SceneTree;

// Sits on one node of the game scene so the preferences store is flushed when the application quits.
class SaveScript : public BehaviourOf<SaveScript> {
public:
    static constexpr const char* TypeName = "SaveScript";

    void onQuit() override;

    // Writes the run found from the node tagged "Player" into the preferences store.
    static void SaveGame(SceneTree* tree);
};

}  // namespace mh
