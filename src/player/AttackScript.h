#pragma once

#include "scene/Behaviour.h"

#include <string>
#include <vector>

namespace mh {

// What a card does, as its details tell it: the normal figures and the supercharged ones.
struct CardFigures {
    std::string normal;
    std::string supercharged;
};

// The hand and the crossbow on the player node: which card or crossbow is selected, what it
// targets, the bolts, the weighted draw of new cards and the per-frame card resolution.
class AttackScript : public BehaviourOf<AttackScript> {
public:
    static constexpr const char* TypeName = "AttackScript";

    NodeRef ActiveCard;
    NodeRef Target;
    NodeRef CardInv;
    int Bolts = 10;
    int MaxBolts = 20;
    int BoltsShoot = 1;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;
    void update() override;
    // Due while a card or the crossbow is selected in the player's turn: each frame may resolve it.
    double secondsUntilDue() override { return resolutionPossible() ? 0.0 : kNeverDue; }

    // Builds the card `Card` ("None": a weighted random draw) in the place of the slot `Replacement`.
    // Returns the new card, or none when it could not be built (the old card then stays).
    Node* NewCard(std::string Card, Node* Replacement);

    // Whether the card in a slot could take effect now if its will power were paid.
    bool canTakeEffect(const Node* card) const;
    // While an enemy stands and no card of the hand could take effect, the card held longest is
    // swapped for a fresh draw, so a hand of Heals at full health cannot hold a floor forever.
    // Returns the name of the card swapped out, or "" when the hand had a card to play.
    std::string SwapStuckCard();

    // The figures card resolution plays for the card named `name`; empty for a name it does not know.
    static CardFigures figuresOf(const std::string& name);

private:
    void SelectCrossbow();
    Sequence CheckThrough();
    // The player's turn with a card or the crossbow selected: otherwise a resolution only waits a
    // frame and ends.
    bool resolutionPossible() const;
    bool resolveCard(Node* card);
    void shoot(Node* target);
    std::string drawCardName();

    std::vector<std::string> Choices;  // the weighted draw list, rebuilt on every draw
};

}  // namespace mh
