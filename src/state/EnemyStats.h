#pragma once

#include "scene/Behaviour.h"
#include "scene/Refresh.h"

#include <string>

namespace mh {

// One enemy card in the row: its numbers, its face, targeting by a tap, the hurt sound, the
// grow-and-return effect and its own death.
class EnemyStats : public RefreshingBehaviour<EnemyStats> {
public:
    static constexpr const char* TypeName = "EnemyStats";

    std::string Kind;  // the id of its record in assets/kinds/enemies/
    int Health = 0;
    int MaxHealth = 0;
    bool Boss = false;
    bool HasTurn = true;
    int FireResistance = 100;
    int WaterResistance = 100;
    int PoisonResistance = 100;
    int WindResistance = 100;
    int Poisoned = 0;
    int OnFire = 0;
    int BaseXP = 10;
    bool Ultimate = false;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;
    // Due on the frame the card falls below 1 health, else only while its look is out of date.
    double secondsUntilDue() override;

    void TakeDamage(int Amount);
    // Started by the caller on one of its own behaviours; the card may vanish while it runs.
    static Sequence GrowThis(NodeRef card, int Negative);

    // The kind's name, the text of the child "CardName".
    std::string displayName() const;

private:
    void TargetThis();
    void refresh(Refresh& r) override;
    void die();
};

}  // namespace mh
