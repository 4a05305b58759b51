#pragma once

#include "scene/Behaviour.h"

namespace mh {

class FightManager;

// Writes the run to the preferences store and reads it back. It sits on one node of the game scene
// so that the store is flushed when the application quits; the rest is static and finds everything
// from the node tagged "Player".
class SaveScript : public BehaviourOf<SaveScript> {
public:
    static constexpr const char* TypeName = "SaveScript";

    void onQuit() override;

    // Stores the whole run: floor, difficulty, coins, stat points, the player, the enemy row, the
    // hand and the items.
    static void SaveGame(SceneTree* tree);
    // Restores all of that but the hand, puts the player in "Player", and one second later reopens
    // the shop when the run was saved on a shop floor.
    static Sequence LoadGame(SceneTree* tree);
    // What the turn controller does when it starts on a saved run: LoadGame, then the hand with the
    // turns each card had been held.
    static void ResumeRun(FightManager& fight);
};

}  // namespace mh
