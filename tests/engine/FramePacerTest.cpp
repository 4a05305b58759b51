#include "app/FramePacer.h"
#include "app/PointerInput.h"
#include "platform/Services.h"
#include "scene/Behaviour.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// How long a loop may sleep after a frame, and how much of the time that passed the next frame plays.
namespace mh {
namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();

struct PacingCase {
    const char* name;
    double dueIn;    // what the tree answers: a destruction this far off, or infinite for none
    double longest;  // the loop's own cap on a sleep
    double elapsed;  // how long the loop then slept
    double idle;     // expected: the sleep handed out
    double played;   // expected: the next frame's length
};

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, SleepsAsLongAsNothingIsDueAndPlaysTheSleepWhole)
{
    const PacingCase& c = GetParam();
    Services services;
    SceneTree tree(services);
    auto root = std::make_unique<Node>("Root");
    Node* doomed = root->addChild(std::make_unique<Node>("Doomed"));
    tree.setRoot(std::move(root));
    tree.runFrame(1.0 / 60.0);
    if (!std::isinf(c.dueIn)) tree.destroy(doomed, c.dueIn);
    PointerInput pointer(tree);

    FramePacer pacer;
    const double idle = pacer.idleSeconds(tree, pointer, c.longest);
    if (std::isinf(c.idle)) EXPECT_TRUE(std::isinf(idle)) << idle;
    else EXPECT_NEAR(idle, c.idle, 1e-9);
    EXPECT_NEAR(pacer.frameSeconds(c.elapsed), c.played, 1e-9);
    EXPECT_NEAR(pacer.frameSeconds(c.elapsed), std::min(c.elapsed, 0.1), 1e-9) << "a grant is for one frame only";
}

const PacingCase kPacing[] = {
    {"AWaitIsPlayedWhole", 0.6, kInfinite, 0.6, 0.6, 0.6},
    {"AnEventCutsTheWaitShort", 0.6, kInfinite, 0.2, 0.6, 0.2},
    {"ALateWakeIsCutToTheWait", 0.6, kInfinite, 5.0, 0.6, 0.6},
    {"TheWindowLooksAgainSooner", 0.6, 0.25, 0.25, 0.25, 0.25},
    {"NothingDueSleepsOnAndPlaysAnOrdinaryFrame", kInfinite, kInfinite, 30.0, kInfinite, 0.1},
    {"NothingDueInTheWindow", kInfinite, 0.25, 0.25, 0.25, 0.1},
    {"AShortStallIsPlayedAsEver", 0.0, kInfinite, 0.05, 0.0, 0.05},
    {"ALongStallIsCut", 0.0, kInfinite, 3.0, 0.0, 0.1},
};

INSTANTIATE_TEST_SUITE_P(FramePacer, Pacing, ::testing::ValuesIn(kPacing),
                         [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mh
