#pragma once

#include "scene/NodeRef.h"
#include "scene/Sequence.h"

namespace mh {

class FightManager;

// The acting card's move, chosen by the kind's name in its "CardName" label; a kind without a
// table of moves does nothing. Runs as part of that card's turn.
Sequence playMove(FightManager* fight, NodeRef card);

}  // namespace mh
