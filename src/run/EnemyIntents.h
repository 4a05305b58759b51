#pragma once

#include "scene/NamePool.h"
#include "scene/NodeRef.h"
#include "scene/Refresh.h"

#include <string>
#include <vector>

namespace mh {

// On the player node: each enemy card shows its likeliest next move as a small badge, the move's
// icon and its chance ("40%"), from the very tables and draws the details panel lists. It is the
// odds, not a promise: nothing is drawn for it, and the move is drawn when the card acts.
class EnemyIntents : public RefreshingBehaviour<EnemyIntents> {
public:
    static constexpr const char* TypeName = "EnemyIntents";

    void update() override;
    double secondsUntilDue() override;

protected:
    void refresh(Refresh& r) override;

private:
    // What a card's odds were worked out from, so they are worked out again only when it changes.
    struct Known {
        NodeRef card;
        std::string kind;
        int health = 0;
        bool ultimate = false;
        float strength = 0;
        PooledName icon;
        std::string chance;
    };
    Node* row() const;
    const Known& oddsOf(Node& card);

    std::vector<Known> known_;
};

}  // namespace mh
