#pragma once

#include "scene/Behaviour.h"

namespace mh {

// The shopkeeper figure: an idle loop of three pictures and, now and then, a spell of talking with
// two mouth pictures flapping under one of ten sayings.
class EybyAnimate : public BehaviourOf<EybyAnimate> {
public:
    static constexpr const char* TypeName = "EybyAnimate";

    void update() override;
    // A running spell's waits say when it moves on; the frame after it ends starts the next.
    double secondsUntilDue() override { return Animating ? kNeverDue : 0.0; }

    // One flap of the mouth pictures; started by a spell of talking.
    Sequence TalkingAnimation();

private:
    Sequence NormalAnimation();
    Sequence Talk();
    void show(const char* picture, bool shown) const;
    Text& saying() const;
    // The last step of an idle loop or a talk, also run when the sequence is stopped early.
    void endSpell(bool talked) noexcept;

    bool Animating = false;
};

}  // namespace mh
