#pragma once

#include "scene/NodeRef.h"
#include "scene/Sequence.h"

#include <string>
#include <vector>

namespace mh {

struct EnemyKind;
class EnemyStats;
class FightManager;
class PlayerStats;

// The move step of an enemy's turn: draws a move from the table of the card's kind and plays it.
// A kind with no table (the HugeRat) plays nothing. A kind that feeds on poison then converts the
// poison on it into health, which takes a pause of its own.
Sequence playMove(FightManager* fight, NodeRef card);

struct MoveOdds {
    std::string name;
    double chance;       // of this move on the kind's next move, 0 to 1
    std::string effect;  // what it does, with its amounts at the strength given
    std::string move;    // its word of the move vocabulary
};
// What a card of `kind` can do on its next move, from the very tables and draws its turn plays:
// each move with its chance (a mending kind's depends on its health and the strength) and its
// amounts at `strength` against the player's resistances. Empty for a kind with no table.
std::vector<MoveOdds> describeMoves(const EnemyKind& kind, const EnemyStats& self, float strength,
                                    const PlayerStats& player);

}  // namespace mh
