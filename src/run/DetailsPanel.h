#pragma once

#include "scene/Behaviour.h"

#include <string>

namespace mh {

// The details of an enemy or a card, opened by a long press, a right click or the D key: for an
// enemy, each of its moves with its chance and amounts at this floor's strength (from the tables
// its turns play), its fire, poison and resistances; for a card, its whole text, cost, normal and
// supercharged figures and how long it has been held. A tap anywhere closes it.
class DetailsPanel : public BehaviourOf<DetailsPanel> {
public:
    static constexpr const char* TypeName = "DetailsPanel";

    NodeRef Player;  // the node with FightManager, PlayerStats and AttackScript
    TextRef Title;
    TextRef Body;
    NodeRef Subject;  // the enemy card or action card shown

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    // Shows the details of `subject`; false (and nothing shown) for a node that has none.
    bool ShowFor(Node* subject);
    void Close();

    // The texts shown, for an enemy card and an action card.
    std::string enemyDetails(Node& enemy) const;
    std::string cardDetails(Node& card) const;
};

// Finds the details panel of the scene and shows `subject` on it; false when there is nothing to show.
bool showDetails(Node& root, Node* subject);

}  // namespace mh
