#include "enemies/EnemyMoves.h"

namespace mh {

// No kind has a table of moves yet, so every card plays the move of a kind without one.
Sequence playMove(FightManager* /*fight*/, NodeRef /*card*/) { co_return; }

}  // namespace mh
