#pragma once

#include "enemies/EnemyStats.h"
#include "player/AttackScript.h"
#include "player/PlayerStats.h"
#include "player/UseActionCard.h"
#include "run/FightManager.h"
#include "support/HeadlessFixture.h"

#include <string>
#include <vector>

namespace mh::test {

// The real game scene, started on a fresh store, with handles on the player node's behaviours.
class Fight : public Headless {
public:
    // A store given here is what an earlier launch left, as the next launch finds it.
    explicit Fight(std::unique_ptr<Preferences> prefs = nullptr) : Headless(std::move(prefs)) { start("Game"); }

    Node* player() { return node("Player"); }
    FightManager& fm() { return *player()->get<FightManager>(); }
    PlayerStats& stats() { return *player()->get<PlayerStats>(); }
    AttackScript& attack() { return *player()->get<AttackScript>(); }
    Node* row() { return node("Player/Enemies"); }
    Node* hand() { return node("Player/HUD/ActionCards"); }
    EnemyStats& enemy(std::size_t i) { return *row()->child(i)->get<EnemyStats>(); }

    // The children of `parent` that stay after this frame's destructions.
    static std::vector<Node*> living(Node* parent)
    {
        std::vector<Node*> out;
        for (std::size_t i = 0; i < parent->childCount(); ++i)
            if (!parent->child(i)->destroyRequested()) out.push_back(parent->child(i));
        return out;
    }

    // Texts of the feed lines now on screen, oldest first.
    std::vector<std::string> feedLines()
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < player()->childCount(); ++i)
            if (player()->child(i)->name() == "ActionText") out.push_back(player()->child(i)->text()->text);
        return out;
    }
};

}  // namespace mh::test
