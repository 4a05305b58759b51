#pragma once

#include "scene/Behaviour.h"

#include <string>

namespace mh {

// One action card in the hand: its cost and draw weight, how long it has been held, and the
// supercharged form it takes after being held long enough.
class UseActionCard : public BehaviourOf<UseActionCard> {
public:
    static constexpr const char* TypeName = "UseActionCard";

    std::string Kind;  // the id of its record in assets/kinds/cards/
    int Willpower = 0;
    int Chance = 1;
    int TurnsHeld = 0;
    bool SuperCharged = false;
    std::string Type = "Misc";

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;
    void update() override;
    // Due only while a charged face is out of upright.
    double secondsUntilDue() override;

    void SuperCharge();

private:
    void Action();
    void standChargedFaceUpright();
    // The charged face and the angle that stands it upright; none before the card is charged.
    Node* chargedFace() const;
    float uprightAngle() const;
};

}  // namespace mh
