#pragma once

#include "scene/Behaviour.h"

namespace mh {

// The title's daily dungeon button: a new run from today's seed, the same on every device, through
// the Play button; its label tells today's best floor. A run in progress is given up for it only
// when the player says so (AbandonQuestion).
class DailyDungeon : public BehaviourOf<DailyDungeon> {
public:
    static constexpr const char* TypeName = "DailyDungeon";

    NodeRef Question;  // the panel with AbandonQuestion, which starts the run through the Play button
    TextRef BestText;

    void fields(FieldVisitor& v) override;
    void start() override;

    void Begin();
};

}  // namespace mh
