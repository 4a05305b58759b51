#include "ambient/Bounce.h"
#include "platform/Services.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace mh {
namespace {

// One rocking node at the root of a bare tree; frames of any length.
struct Rocking {
    Services services;
    SceneTree tree{services};
    Node* node = nullptr;

    Rocking(float speed, float maxRotation, float startAngle)
    {
        auto root = std::make_unique<Node>("Ornament");
        root->rect.setRotationZ(startAngle);
        auto* bounce = root->addBehaviour<Bounce>();
        bounce->Speed = speed;
        bounce->MaxRotation = maxRotation;
        node = root.get();
        tree.setRoot(std::move(root));
    }
    float angle() const { return node->rect.eulerAngles().z; }
};

TEST(Bounce, SwingsToEachEndExactlyAndBack)
{
    Rocking r(20, 10, 0);
    std::vector<float> angles;
    for (int frame = 0; frame < 180; ++frame) {  // three seconds at 60 frames a second
        r.tree.runFrame(1.0 / 60.0);
        angles.push_back(r.angle());
    }
    // Up to +10 in half a second, held there exactly as it turns.
    auto top = std::find(angles.begin(), angles.end(), 10.0f);
    ASSERT_NE(top, angles.end());
    EXPECT_NEAR(static_cast<double>(top - angles.begin() + 1) / 60.0, 0.5, 1.5 / 60.0);
    EXPECT_LT(*(top + 1), 10.0f) << "turned back after the top";
    // Then down through rest to -10, which reads 350, held exactly, and back toward rest.
    auto bottom = std::find(top, angles.end(), 350.0f);
    ASSERT_NE(bottom, angles.end());
    EXPECT_NEAR(static_cast<double>(bottom - top) / 60.0, 1.0, 1.5 / 60.0);
    EXPECT_GT(*(bottom + 1), 350.0f);
    for (float a : angles) EXPECT_TRUE((a >= 0 && a <= 10) || (a >= 350 && a < 360)) << a;
    // Back past rest and up again by the end of the third second.
    EXPECT_GT(angles.back(), 0.0f);
    EXPECT_LE(angles.back(), 10.0f);
}

TEST(Bounce, LongFramesAreCutBackToTheEnds)
{
    struct Case {
        float start;
        std::vector<double> frames;
        float angle;
    };
    const Case cases[] = {
        {8, {0.2}, 10},                       // 8 -> 12, cut to the top
        {0, {0.6, 1.5}, 350},                 // top, then far past -10 in one frame
        {0, {0.6, 1.5, 0.25}, 355},           // climbing back from the bottom
        {0, {0.6, 1.5, 0.25, 0.5, 0.5}, 10},  // past rest and up to the top again
    };
    for (const Case& c : cases) {
        Rocking r(20, 10, c.start);
        for (double seconds : c.frames) r.tree.runFrame(seconds);
        EXPECT_FLOAT_EQ(r.angle(), c.angle) << "from " << c.start << " after " << c.frames.size() << " frames";
    }
}

}  // namespace
}  // namespace mh
