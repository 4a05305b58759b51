#pragma once

#include "scene/Behaviour.h"
#include "scene/Refresh.h"

namespace mh {

// A line at the top of the fight that says whose turn it is: "Your turn", or "Enemies' turn" while
// the enemies act. A tap the game cannot take meanwhile (a card, the will bar) makes it flash, so no
// tap is lost unseen; and on a cleared floor that waits for the player it says how to go on.
class TurnIndicator : public BehaviourOf<TurnIndicator> {
public:
    static constexpr const char* TypeName = "TurnIndicator";

    NodeRef Player;  // the node with FightManager

    void fields(FieldVisitor& v) override;
    void update() override;
    // Due on a new busy tap, while the label is out of date, and when a flash runs out.
    double secondsUntilDue() override;

private:
    void refresh(Refresh& r);
    int tapsSeen_ = 0;
    double flashUntil_ = -1;
};

}  // namespace mh
