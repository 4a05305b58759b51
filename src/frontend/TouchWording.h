#pragma once

#include "scene/Behaviour.h"

#include <string>

namespace mh {

// A label that tells a player on a touch screen what to tap: there it reads `Touch`; elsewhere it
// keeps the scene's own words, which may name keys too.
class TouchWording : public BehaviourOf<TouchWording> {
public:
    static constexpr const char* TypeName = "TouchWording";

    // The label reworded; none: this node's own. A label under a node shown later (a message
    // screen) is reworded from a node that starts at once, before any tap can change it.
    TextRef Label;
    std::string Touch;

    void fields(FieldVisitor& v) override;
    void start() override;
};

}  // namespace mh
