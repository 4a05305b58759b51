#pragma once

namespace mh {

class EnemyStats;

// What the player gets from this card's death: a chance of loot, then experience and perhaps a
// level. Runs in the frame the card dies, before it is removed.
void giveRewards(EnemyStats& card);

}  // namespace mh
