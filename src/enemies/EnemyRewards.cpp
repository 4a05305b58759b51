#include "enemies/EnemyRewards.h"

#include "enemies/EnemyStats.h"

namespace mh {

// Loot, experience and levels arrive with the inventory and the stats page.
void giveRewards(EnemyStats& /*card*/) {}

}  // namespace mh
