#pragma once

#include "scene/Behaviour.h"

#include <string>

namespace mh {

// A label that tells a player on a touch screen what to tap: there it reads `Touch`; elsewhere it
// keeps the scene's own words, which may name keys too.
class TouchWording : public BehaviourOf<TouchWording> {
public:
    static constexpr const char* TypeName = "TouchWording";

    std::string Touch;

    void fields(FieldVisitor& v) override;
    void start() override;
};

}  // namespace mh
