#pragma once

#include "scene/Behaviour.h"
#include "scene/Refresh.h"

namespace mh {

// The badge on the HUD's inventory button: shown while the stats page has points to spend.
class StatPointMark : public RefreshingBehaviour<StatPointMark> {
public:
    static constexpr const char* TypeName = "StatPointMark";

    NodeRef Stats;  // the stats page, with StatsManagerScript
    NodeRef Mark;   // the badge

    void fields(FieldVisitor& v) override;

private:
    void refresh(Refresh& r) override;
};

}  // namespace mh
