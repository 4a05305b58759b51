#pragma once

#include "scene/Behaviour.h"

#include <string>

namespace mh {

// One door on the map: rolls the difficulty it gives the next floor from the player's level the
// first time it shows, and labels itself with it.
class PathwayScript : public BehaviourOf<PathwayScript> {
public:
    static constexpr const char* TypeName = "PathwayScript";

    float Difficulty = 1.0f;
    std::string CL = "Easy";

    void fields(FieldVisitor& v) override;
    void start() override;
};

}  // namespace mh
