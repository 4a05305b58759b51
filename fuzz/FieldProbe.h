#pragma once

#include "scene/Behaviour.h"

#include <string>
#include <vector>

namespace mh::fuzz {

// A behaviour with one public field of every kind a scene file can set, and a bindable method,
// so the scene fuzzers reach every field reader whatever behaviours the game has so far.
class FieldProbe : public BehaviourOf<FieldProbe> {
public:
    static constexpr const char* TypeName = "FieldProbe";

    int Count = 0;
    float Scale = 1;
    bool Enabled = false;
    std::string Label;
    Color Tint;
    std::vector<std::string> Names;
    std::vector<int> Numbers;
    std::vector<float> Weights;
    NodeRef Target;
    std::vector<NodeRef> Targets;
    TextRef Caption;
    ImageRef Picture;
    ButtonRef Press;
    ToggleRef Switch;
    AudioRef Sound;
    Ref<FieldProbe> Partner;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
};

}  // namespace mh::fuzz
