#pragma once

#include "scene/Behaviour.h"
#include "scene/Refresh.h"

namespace mh {

class PlayerStats;
class AttackScript;

// The stats page: unspent stat points, the four upgrades they buy, and the level, experience and
// resistances shown beside them.
class StatsManagerScript : public RefreshingBehaviour<StatsManagerScript> {
public:
    static constexpr const char* TypeName = "StatsManagerScript";

    Ref<PlayerStats> PStats;
    Ref<AttackScript> Attack;
    int SP = 0;

    void fields(FieldVisitor& v) override;
    void start() override;

    void Upgrade(Node* Upgrade);
    void ParseFilling(Node* Upgrade);

private:
    void refresh(Refresh& r) override;
    void fillRow(Refresh& r, Node* Upgrade);
};

}  // namespace mh
