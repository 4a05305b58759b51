#pragma once

#include "scene/Behaviour.h"

namespace mh {

// How much the screen moves: all of it, only what fades (no travel, no shake), or nothing.
enum class MotionLevel { Full, Reduced, Off };

inline constexpr const char* kMotionLevelKey = "MotionLevel";
// The store's "MotionLevel": 0 full (the default), 1 reduced, 2 off; anything else reads as full.
MotionLevel motionLevelFrom(int stored);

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
