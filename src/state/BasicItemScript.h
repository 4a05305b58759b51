#pragma once

#include "scene/Behaviour.h"
#include "scene/Refresh.h"

namespace mh {

// One consumable in the item page: how many the player carries and the most they can carry.
class BasicItemScript : public BehaviourOf<BasicItemScript> {
public:
    static constexpr const char* TypeName = "BasicItemScript";

    // Floats that only ever hold whole numbers; the saved run truncates them.
    float Amount = 0;
    float MaxAmount = 0;

    void fields(FieldVisitor& v) override;
    void fixedUpdate() override;
    // Due only while a refresh would change what is shown.
    double secondsUntilDue() override;

private:
    void refresh(Refresh& r);
};

}  // namespace mh
