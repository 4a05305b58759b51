#pragma once

#include "scene/Behaviour.h"
#include "scene/Geometry.h"

#include <array>
#include <string>
#include <vector>

namespace mh {

// Lays some children of its node out anew while the settings' text size is large, where the larger
// letters need more room than the rects they were drawn for (a card's name, cost and effect, with
// the picture smaller), and gives them back their own rects with normal text. Each part has eight
// numbers in `Rects`: anchor min x, y, anchor max x, y, offset min x, y, offset max x, y.
class LargeTextLayout : public BehaviourOf<LargeTextLayout> {
public:
    static constexpr const char* TypeName = "LargeTextLayout";

    std::vector<std::string> Parts;  // paths from the node ("Charged/Text")
    std::vector<float> Rects;

    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;
    // Due only when the text size changed since the parts were laid out, so a still screen sleeps.
    double secondsUntilDue() override;

private:
    bool wantsLarge() const;
    void follow();
    Node& part(const std::string& path);

    // The parts' own rects, kept from the first start: a copy of a laid-out node keeps them too.
    std::vector<std::array<Vec2, 4>> normal_;
    bool large_ = false;
};

}  // namespace mh
