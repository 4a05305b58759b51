#pragma once

namespace mh {

class SceneTree;

// The torches and ornaments of a fight hold still while the settings or the inventory are open
// over it: the game waits under those panels, and a screen that holds still costs a phone's
// battery nothing. Scenes without the player (the title) never rest.
bool ambientRests(const SceneTree& tree);

}  // namespace mh
