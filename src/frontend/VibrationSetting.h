#pragma once

#include "scene/Behaviour.h"

namespace mh {

inline constexpr const char* kVibrationOffKey = "VibrationOff";  // 1: the player turned it off

// The settings' vibration button: on (the default) or off, stored as "VibrationOff". A phone buzzes
// lightly on a hit and longer at a death while it is on; where the device cannot vibrate (a
// desktop) the button hides itself.
class VibrationSetting : public BehaviourOf<VibrationSetting> {
public:
    static constexpr const char* TypeName = "VibrationSetting";

    TextRef Label;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    void Toggle();

private:
    void show();
};

}  // namespace mh
