#pragma once

namespace mh {

class FightManager;

// Every 25th floor dealt unlocks one crossbow the player does not own yet, and asks for the start
// advert. Run by the floor deal once the stored counter has reached 25; takes 25 off it.
void awardCrossbow(FightManager& fight);

}  // namespace mh
