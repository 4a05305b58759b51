#pragma once

namespace mh {

class FightManager;

// Every 25th floor dealt unlocks one crossbow the player does not own yet.
void awardCrossbow(FightManager& fight);

}  // namespace mh
