#pragma once

#include "content/Roll.h"

#include <optional>
#include <string>

namespace mh {

// What a bolt adds besides its damage: turns of fire or poison, drawn from 0 up to `upTo` divided
// by the enemy's resistance to it.
struct BoltStatus {
    enum class Effect { Fire, Poison } effect;
    int upTo = 0;
};

// One kind of crossbow, as its record in assets/kinds/crossbows/ says. Its id is also its store key
// (whether the player has it, and which one is held).
struct CrossbowKind {
    std::string id;
    std::string name;
    int shots = 1;                // bolts it may shoot in one turn
    Roll damage{1, 1};            // to the enemy aimed at
    bool alsoHitsRandom = false;  // and as much to an enemy of the row drawn at random
    std::optional<BoltStatus> status;
    bool hitSound = false;  // the enemy's hurt sound on every bolt, whatever the damage
};

// The crossbow page's line for a kind ("1-2 damage.", "Two shots a turn."), made from its figures.
std::string describeCrossbow(const CrossbowKind& kind);

}  // namespace mh
