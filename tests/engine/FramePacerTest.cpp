#include "app/FramePacer.h"
#include "app/PointerInput.h"
#include "platform/Services.h"
#include "scene/Behaviour.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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
    {"ALateWakePlaysItsLatenessAsAFrame", 0.6, kInfinite, 0.65, 0.6, 0.65},
    {"AVeryLateWakeIsCutToTheWaitAndAFrame", 0.6, kInfinite, 5.0, 0.6, 0.7},
    {"TheWindowLooksAgainSooner", 0.6, 0.25, 0.25, 0.25, 0.25},
    {"NothingDueSleepsOnAndPlaysAnOrdinaryFrame", kInfinite, kInfinite, 30.0, kInfinite, 0.1},
    {"NothingDueInTheWindow", kInfinite, 0.25, 0.25, 0.25, 0.1},
    {"AShortStallIsPlayedAsEver", 0.0, kInfinite, 0.05, 0.0, 0.05},
    {"ALongStallIsCut", 0.0, kInfinite, 3.0, 0.0, 0.1},
};

INSTANTIATE_TEST_SUITE_P(FramePacer, Pacing, ::testing::ValuesIn(kPacing),
                         [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

// Waits whose end the screen does not show, unless told otherwise; it next shows a quarter second on.
class Quiet : public BehaviourOf<Quiet> {
public:
    static constexpr const char* TypeName = "Quiet";
    bool unseen = true;
    bool waitsUnseen() const override { return unseen; }
    double secondsUntilDue() override { return 0.25; }
    Sequence wait(double s) { co_await seconds(s); }
};

// The frames one wake-up plays: split at the ends of unseen waits it slept past, and only then.
TEST(FramePacer, PlaysTheEndsOfUnseenWaitsInFramesOfTheirOwn)
{
    struct Case {
        const char* name;
        bool unseen;
        bool slept;  // the loop slept as long as it was told before the frame
        double elapsed;
        std::vector<double> frames;
    };
    const Case cases[] = {
        {"an unseen end inside the sleep", true, true, 0.3, {0.1, 0.2}},
        {"a seen end: the loop woke for it", false, true, 0.1, {0.1}},
        {"a frame that followed no sleep stays whole", true, false, 0.05, {0.05}},
    };
    for (const Case& c : cases) {
        Services services;
        SceneTree tree(services);
        auto root = std::make_unique<Node>("Root");
        auto* quiet = root->addBehaviour<Quiet>();
        quiet->unseen = c.unseen;
        tree.setRoot(std::move(root));
        tree.runFrame(0);
        quiet->startSequence(quiet->wait(c.slept ? 0.1 : 0.02));
        PointerInput pointer(tree);
        FramePacer pacer;
        if (c.slept) {
            const double idle = pacer.idleSeconds(tree, pointer, kInfinite);
            EXPECT_NEAR(idle, c.unseen ? 0.25 : 0.1, 1e-6) << c.name;
        }
        std::vector<double> played;
        pacer.play(tree, pacer.frameSeconds(c.elapsed), [&](double part) {
            played.push_back(part);
            tree.runFrame(part);
        });
        ASSERT_EQ(played.size(), c.frames.size()) << c.name;
        for (std::size_t i = 0; i < played.size(); ++i) EXPECT_NEAR(played[i], c.frames[i], 1e-6) << c.name;
    }
}

}  // namespace
}  // namespace mh
