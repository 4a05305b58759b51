#pragma once

#include "scene/Behaviour.h"
#include "state/MotionLevel.h"

namespace mh {

// The settings' motion button: each tap goes full, reduced, off and round again, and stores the
// choice ("MotionLevel"), which the motion over the screen follows from the next frame.
class MotionSetting : public BehaviourOf<MotionSetting> {
public:
    static constexpr const char* TypeName = "MotionSetting";

    TextRef Label;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    void NextLevel();

private:
    void show();
};

}  // namespace mh
