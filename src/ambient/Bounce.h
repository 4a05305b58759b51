#pragma once

#include "scene/Behaviour.h"

namespace mh {

// Rocks its node about the view axis from the rest angle to +MaxRotation, back through rest to
// -MaxRotation and back, at Speed degrees per second, cutting any overshoot back to the end.
class Bounce : public BehaviourOf<Bounce> {
public:
    static constexpr const char* TypeName = "Bounce";

    float Speed = 1;
    float MaxRotation = 10;

    void update() override;
    // The rock is continuous and slow: due when its farthest corner has moved three output
    // pixels. Steps that small at that speed look no different from finer ones, and on the title
    // and in a fight the torches' flames, which step more often, draw the rock between.
    double secondsUntilDue() override;
    void fields(FieldVisitor& visitor) override;

private:
    float CurrentDirection = 1;
    // 1 up toward +MaxRotation, 2 back toward rest, 3 down toward -MaxRotation, 4 back toward rest.
    float Turn = 1;
};

}  // namespace mh
