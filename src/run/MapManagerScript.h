#pragma once

#include "scene/Behaviour.h"

namespace mh {

class FightManager;

// The map panel between floors: offers the doors and sends the run through the one chosen.
class MapManagerScript : public BehaviourOf<MapManagerScript> {
public:
    static constexpr const char* TypeName = "MapManagerScript";

    Ref<FightManager> FM;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    // Amount 0: two to six ordinary doors; 1: the single boss door.
    Sequence SpawnDoors(int Amount);
    Sequence GoThroughDoor(NodeRef Pathway);

private:
    void removeDoors();
};

}  // namespace mh
