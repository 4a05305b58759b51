#include "ambient/Bounce.h"
#include "ambient/TorchAnimate.h"
#include "app/FramePacer.h"
#include "app/GameSession.h"
#include "app/PointerInput.h"
#include "platform/Services.h"
#include "scene/SceneFile.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

// When the decorations at rest wake a sleeping loop: a torch once per flame, not again at the end
// of the flame's wait, and the banner's slow rock in steps the torches' flames carry.
namespace mh {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kInfinite = std::numeric_limits<double>::infinity();

// What the loops below saw of the resting title: wake-ups, flame changes of the left torch (the
// right one steps with it) and the banner's rock.
struct Rest {
    int wakes = 0;
    int wakesWithoutAFlame = 0;
    int flames = 0;
    int wakesWithoutARock = 0;
    double longestSleep = 0;
    float highest = 0, lowest = 0;  // the banner's tilt either way, degrees
};

// The title for `length` seconds after two of settling, every 60th of a second or sleeping as the
// page does: a timer for what the game says, then the next animation frame.
Rest restingTitle(bool sleeping, float outputScale, double length)
{
    SessionConfig config;
    config.seed = 3;
    config.ads = false;
    GameSession session(std::move(config));
    session.tree().setRethrowErrors(true);
    session.services().titleAdvertShown = true;  // as after the advert was closed
    session.start("Title");
    SceneTree& tree = session.tree();
    tree.setOutputScale(outputScale);
    PointerInput pointer(tree);
    FramePacer pacer;
    auto flame = [&] {
        const Node* torch = findPath(tree.root(), "LeftTorch");
        std::string shown;
        for (int i = 1; torch && i <= 4; ++i) shown += torch->child("Torch" + std::to_string(i))->image()->color.a == 1 ? '1' : '0';
        return shown;
    };

    auto tilt = [&] {
        const float z = findPath(tree.root(), "Banner")->rect.eulerAngles().z;
        return z > 180 ? z - 360 : z;
    };
    Rest rest;
    std::string lastFlame;
    float lastTilt = 0;
    const double end = 2 + length;
    double now = kFrame, elapsed = kFrame;
    for (bool last = false; !last;) {
        pacer.play(tree, pacer.frameSeconds(elapsed), [&session](double part) { session.frame(part); });
        const double idle = sleeping ? pacer.idleSeconds(tree, pointer, kInfinite) : 0;
        const std::string shown = flame();
        // The last frame is cut short to end where the other loop ends, as an event would cut it.
        last = now > end - 1e-6;
        if (now >= 2 && !last) {
            ++rest.wakes;
            if (shown != lastFlame) ++rest.flames;
            else ++rest.wakesWithoutAFlame;
            if (tilt() == lastTilt) ++rest.wakesWithoutARock;
            rest.highest = std::max(rest.highest, tilt());
            rest.lowest = std::min(rest.lowest, tilt());
            rest.longestSleep = std::max(rest.longestSleep, elapsed);
        }
        lastFlame = shown;
        lastTilt = tilt();
        elapsed = std::min(std::ceil(std::max(idle, kFrame) / kFrame - 1e-9) * kFrame, end - now);
        now += elapsed;
    }
    return rest;
}

class RestingTitle : public ::testing::TestWithParam<float> {};

TEST_P(RestingTitle, WakesOncePerFlameAndKeepsTheRhythmOfEveryFrame)
{
    const float scale = GetParam();
    const Rest all = restingTitle(false, scale, 10);
    const Rest slept = restingTitle(true, scale, 10);
    ASSERT_GT(all.flames, 40) << "the torches flicker at about six flames a second";
    EXPECT_EQ(slept.wakesWithoutAFlame, 0) << "of " << slept.wakes << " wake-ups";
    EXPECT_NEAR(slept.flames, all.flames, 2) << "the flames keep their pace";
    // The banner rocks with every flame, all the way to either end.
    EXPECT_EQ(slept.wakesWithoutARock, 0);
    EXPECT_FLOAT_EQ(slept.highest, 2);
    EXPECT_FLOAT_EQ(slept.lowest, -2);
    EXPECT_LT(slept.longestSleep, 0.2);
}

// The desktop window at the design size, and the measured phone (1170 device pixels across).
INSTANTIATE_TEST_SUITE_P(AmbientWake, RestingTitle, ::testing::Values(1.0f, 1.625f));

// A torch's answers through a step: the tree's own waits stay exact for a loop that runs every
// frame, while the screen changes only at the fixed step after the wait.
TEST(AmbientWake, ATorchIsShownAtTheFixedStepAfterItsWait)
{
    Services services;
    SceneTree tree(services);
    tree.setRethrowErrors(true);
    tree.setRoot(parseSceneText(R"({"name": "Torches", "behaviours": [{"type": "TorchAnimate"}], "children": [
        {"name": "Torch1", "image": {"color": [1, 1, 1, 1]}}, {"name": "Torch2", "image": {"color": [1, 1, 1, 0]}},
        {"name": "Torch3", "image": {"color": [1, 1, 1, 0]}}, {"name": "Torch4", "image": {"color": [1, 1, 1, 0]}}]})",
                                "torch group", nullptr));
    struct Step {
        const char* state;
        double frame;     // the frame played to reach it
        double due;       // expected answers, real seconds
        double shown;
    };
    const Step steps[] = {
        {"started, between steps: the first fixed step", 0.005, 0.015, 0.015},
        {"a flame shown: the wait ends 0.15 s on, the next flame at the step after", 0.02, 0.15, 0.155},
        {"part way through the wait", 0.1, 0.05, 0.055},
        {"the wait over: the next flame at the next step", 0.05, 0.005, 0.005},
    };
    for (const Step& step : steps) {
        tree.runFrame(step.frame);
        EXPECT_NEAR(tree.secondsUntilDue(), step.due, 1e-6) << step.state;
        EXPECT_NEAR(tree.secondsUntilShown(), step.shown, 1e-6) << step.state;
    }
}

// The banner's rock asks for a frame each time its farthest corner has moved three output pixels.
TEST(AmbientWake, ARockIsDueInOutputPixels)
{
    struct Case {
        const char* name;
        float speed;
        float outputScale;
        double due;
    };
    // A 100 x 100 node turning about its middle: its corners reach 70.7 units out.
    const double reach = std::hypot(50.0, 50.0);
    const double degree = 3.14159265358979 / 180;
    const Case cases[] = {
        {"at the design size", 2, 1, 3 / (reach * 2 * degree)},
        {"on a screen twice as fine", 2, 2, 3 / (reach * 2 * 2 * degree)},
        {"swinging back", -2, 1, 3 / (reach * 2 * degree)},
        {"held still", 0, 1, kInfinite},
    };
    for (const Case& c : cases) {
        Services services;
        SceneTree tree(services);
        auto root = std::make_unique<Node>("Root");
        Node* ornament = root->addChild(std::make_unique<Node>("Ornament"));
        ornament->rect.setAnchors({0, 0}, {0, 0});
        ornament->rect.offsetMax = {100, 100};
        ornament->addBehaviour<Bounce>()->Speed = c.speed;
        tree.setRoot(std::move(root));
        tree.setOutputScale(c.outputScale);
        tree.runFrame(kFrame);
        if (std::isinf(c.due)) EXPECT_TRUE(std::isinf(tree.secondsUntilShown())) << c.name;
        else EXPECT_NEAR(tree.secondsUntilShown(), c.due, c.due * 1e-3) << c.name;
    }
}

}  // namespace
}  // namespace mh
