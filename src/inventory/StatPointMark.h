#pragma once

#include "scene/Behaviour.h"

namespace mh {

// The badge on the HUD's inventory button: shown while the stats page has points to spend.
class StatPointMark : public BehaviourOf<StatPointMark> {
public:
    static constexpr const char* TypeName = "StatPointMark";

    NodeRef Stats;  // the stats page, with StatsManagerScript
    NodeRef Mark;   // the badge

    void fields(FieldVisitor& v) override;
    void update() override;
};

}  // namespace mh
