#pragma once

#include "scene/Behaviour.h"

namespace mh {

// A flickering torch: four flame pictures "Torch1" to "Torch4", the shown one handing over to the
// next every 0.15 seconds.
class TorchAnimate : public BehaviourOf<TorchAnimate> {
public:
    static constexpr const char* TypeName = "TorchAnimate";

    void fixedUpdate() override;
    // While a flame step runs its wait says when; between steps the next fixed step starts one.
    double secondsUntilDue() override { return Currently ? kNeverDue : 0.0; }

private:
    Sequence UpdateTexture();
    Image& flame(const char* name) const;

    bool Currently = false;
};

}  // namespace mh
