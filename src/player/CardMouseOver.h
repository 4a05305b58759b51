#pragma once

#include "scene/Behaviour.h"
#include "scene/Refresh.h"

namespace mh {

// The feel of the hand: the selected card or crossbow is tinted, a card grows and comes to the
// front under the pointer, a button can pulse to draw the eye, and the will bar flashes red.
class CardMouseOver : public RefreshingBehaviour<CardMouseOver> {
public:
    static constexpr const char* TypeName = "CardMouseOver";

    // Tint the node every frame by whether it is the AttackScript's ActiveCard.
    bool AttackScriptDependent = true;

    void fields(FieldVisitor& visitor) override;
    // Bulge and Shine are the pointer's entry points; StartBulge and ShineStart are called by name.
    void methods(MethodVisitor& visitor) override;

    // 1 grows and brings forward, -1 shrinks back and returns.
    void Bulge(int Negative);
    void Shine(int Negative);
    // The grow, the shrink, or with 0 the will-power flash.
    Sequence StartBulge(int Negative);
    // One pulse: a bulge and, a tenth of a second later, the opposite one.
    Sequence ShineStart(int Negative);

private:
    void refresh(Refresh& r) override;
    void grow(float amount) const;
    void colourWillText(Color colour) const;
};

}  // namespace mh
