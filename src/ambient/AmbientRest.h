#pragma once

#include "state/MotionLevel.h"

namespace mh {

class SceneTree;

// The torches and ornaments of a fight hold still while the settings or the inventory are open
// over it: the game waits under those panels, and a screen that holds still costs a phone's
// battery nothing. Scenes without the player (the title) never rest that way.
//
// They also follow the player's motion setting: a decoration rests from `stillFrom` on (the rocking
// ornaments from reduced motion, the torches' flicker, a change in place, only with motion off).
bool ambientRests(const SceneTree& tree, MotionLevel stillFrom);

}  // namespace mh
