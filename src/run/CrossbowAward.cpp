#include "run/CrossbowAward.h"

#include "run/FightManager.h"

namespace mh {

// The award needs the inventory's crossbow page, which is not wired yet.
void awardCrossbow(FightManager& /*fight*/) {}

}  // namespace mh
