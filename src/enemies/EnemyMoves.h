#pragma once

#include "scene/NodeRef.h"
#include "scene/Sequence.h"

#include <string>
#include <vector>

namespace mh {

class EnemyStats;
class FightManager;
class PlayerStats;

// The move step of an enemy's turn: plays the table of the kind named by the card's "CardName"
// label. A name with no table (the HugeRat) plays nothing. Slertch's turn also converts his
// poison into health, which takes a pause of its own.
Sequence playMove(FightManager* fight, NodeRef card);

struct MoveOdds {
    std::string name;
    double chance;       // of this move on the kind's next move, 0 to 1
    std::string effect;  // what it does, with its amounts at the strength given
};
// What a card of `kind` can do on its next move, from the very tables and draws its turn plays:
// each move with its chance (a Slime's depends on its health and the strength) and its amounts at
// `strength` against the player's resistances. Empty for a kind with no table (the HugeRat).
std::vector<MoveOdds> describeMoves(const std::string& kind, const EnemyStats& self, float strength,
                                    const PlayerStats& player);

}  // namespace mh
