#pragma once

#include "scene/NodeRef.h"
#include "scene/Sequence.h"

namespace mh {

class FightManager;

// The move step of an enemy's turn: plays the table of the kind named by the card's "CardName"
// label. A name with no table (the HugeRat) plays nothing. Slertch's turn also converts his
// poison into health, which takes a pause of its own.
Sequence playMove(FightManager* fight, NodeRef card);

}  // namespace mh
