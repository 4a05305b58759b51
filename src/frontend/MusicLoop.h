#pragma once

#include "scene/Behaviour.h"

#include <string>

namespace mh {

// The music a scene plays, looped from the moment it starts: a scene that asks for the music
// already playing carries it on rather than starting it again.
class MusicLoop : public BehaviourOf<MusicLoop> {
public:
    static constexpr const char* TypeName = "MusicLoop";

    std::string Clip;

    void fields(FieldVisitor& visitor) override;
    void start() override;
};

}  // namespace mh
