#pragma once

#include "frontend/VibrationSetting.h"
#include "scene/NodeRef.h"

namespace mh {

class SceneTree;

// What a phone feels: a light buzz when the player is hit, a longer one at a death. It reads the
// tree after each frame, as the motion does, and never writes it.
class Haptics {
public:
    // Follows the frame just played; the milliseconds to vibrate for what happened in it, or 0.
    int watch(SceneTree& tree);

    // Whether the screen should stay on: a fight waits for the player.
    static bool fightWaits(SceneTree& tree);

private:
    NodeRef player_;
    int health_ = 0;
    bool dead_ = false;
};

}  // namespace mh
