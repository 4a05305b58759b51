#pragma once

#include "scene/Behaviour.h"

#include <string>
#include <vector>

namespace mh {

struct CardKind;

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
    // Bolts shot since the scene started, for the run's record: the bolts held can also rise in the
    // frame of a shot (the kill's loot), so their fall does not count the shots.
    int BoltsShot = 0;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;
    void update() override;
    // Due while a selection in the player's turn would resolve, or be dropped for want of will
    // power; a card that waits for its enemy waits without frames.
    double secondsUntilDue() override { return resolutionActs() ? 0.0 : kNeverDue; }

    // Builds the card `Card` ("None": a weighted random draw) in the place of the slot `Replacement`.
    // Returns the new card, or none when it could not be built (the old card then stays).
    Node* NewCard(std::string Card, Node* Replacement);

    // Whether the crossbow has a shot left this turn and a bolt to shoot.
    bool crossbowReady() const { return BoltsShoot > 0 && Bolts > 0; }

    // Whether the card in a slot could take effect now if its will power were paid.
    bool canTakeEffect(const Node* card) const;
    // While an enemy stands and no card of the hand could take effect, the card held longest is
    // swapped for a fresh draw, so a hand of Heals at full health cannot hold a floor forever.
    // Returns the name of the card swapped out, or "" when the hand had a card to play.
    std::string SwapStuckCard();

    // The record of the card in a slot; none for a node that is not a card of a known kind.
    const CardKind* kindOf(const Node* card) const;

private:
    void SelectCrossbow();
    Sequence CheckThrough();
    // Whether a resolution started now would do anything: otherwise it only waits a frame and ends.
    bool resolutionActs() const;
    // Whether resolveCard would apply the card: its will power is there, and its precondition or
    // its enemy.
    bool cardApplies(const Node* card) const;
    bool resolveCard(Node* card);
    // Plays the effects of a card aimed at the player, each that can take effect.
    void playOnPlayer(const CardKind& kind, bool supercharged);
    void shoot(Node* target);
    std::string drawCardName();

    std::vector<std::string> Choices;  // the weighted draw list, rebuilt on every draw
};

}  // namespace mh
