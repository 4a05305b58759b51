#pragma once

#include "scene/Behaviour.h"

namespace mh {

// A flickering torch: four flame pictures "Torch1" to "Torch4", the shown one handing over to the
// next every 0.15 seconds.
class TorchAnimate : public BehaviourOf<TorchAnimate> {
public:
    static constexpr const char* TypeName = "TorchAnimate";

    void fixedUpdate() override;
    // The next flame shows at the first fixed step after the running step's wait, or at the next
    // fixed step between steps; the end of the wait itself shows nothing.
    double secondsUntilDue() override;
    bool waitsUnseen() const override { return true; }

private:
    Sequence UpdateTexture();
    Image& flame(const char* name) const;

    bool Currently = false;
    double StepEndsAt = 0;  // the tree's time at which the running step's wait ends
};

}  // namespace mh
