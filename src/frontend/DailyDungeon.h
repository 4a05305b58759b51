#pragma once

#include "scene/Behaviour.h"

namespace mh {

// The title's daily dungeon button: a new run from today's seed, the same on every device, through
// the Play button; its label tells today's best floor. A run in play is never dropped for it.
class DailyDungeon : public BehaviourOf<DailyDungeon> {
public:
    static constexpr const char* TypeName = "DailyDungeon";

    NodeRef Play;  // the title's button that starts the game
    TextRef BestText;
    TextRef MessageText;

    void fields(FieldVisitor& v) override;
    void start() override;

    void Begin();
};

}  // namespace mh
