#include "platform/Services.h"
#include "scene/Behaviour.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

// How long a tree can go without a frame: what its sequences wait for, its delayed destructions,
// its fades, its behaviours' own answers, its queued input and its time scale.
namespace mh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs the sequences it is given; no per-frame work of its own.
class Waiter : public BehaviourOf<Waiter> {
public:
    static constexpr const char* TypeName = "Waiter";
    bool flag = true;
    int resumed = 0;  // waits that have ended
    Sequence waitSeconds(double s)
    {
        co_await seconds(s);
        ++resumed;
    }
    Sequence waitFrame()
    {
        co_await nextFrame();
        ++resumed;
    }
    Sequence waitCondition()
    {
        co_await waitWhile([this] { return flag; });
        ++resumed;
    }
    Sequence waitNested() { co_await waitSeconds(0.75); }
    Sequence waitTwoInTurn()
    {
        co_await seconds(0.1);
        ++resumed;
        co_await seconds(5);
        ++resumed;
    }
    Sequence noWait() { co_return; }
};

// Works every frame and says nothing about when: due every frame.
class Poller : public BehaviourOf<Poller> {
public:
    static constexpr const char* TypeName = "Poller";
    int calls = 0;
    void update() override { ++calls; }
};

// Works every frame but knows when its work next matters.
class Timed : public BehaviourOf<Timed> {
public:
    static constexpr const char* TypeName = "Timed";
    double answer = 0;
    void update() override {}
    double secondsUntilDue() override { return answer; }
};

struct DueFixture : ::testing::Test {
    Services services;
    SceneTree tree{services};
    Node* holder = nullptr;

    void SetUp() override
    {
        tree.setRethrowErrors(true);
        auto root = std::make_unique<Node>("Root");
        holder = root->addChild(std::make_unique<Node>("Holder"));
        tree.setRoot(std::move(root));
    }
};

struct WaitCase {
    const char* name;
    std::function<Sequence(Waiter&)> sequence;
    double timeScale;
    double expected;  // real seconds
};

class SequenceWaits : public DueFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SequenceWaits, AreDueWhenTheirWaitEnds)
{
    tree.setTimeScale(GetParam().timeScale);
    auto* waiter = holder->addBehaviour<Waiter>();
    tree.runFrame(kFrame);
    tree.runFrame(kFrame);  // started, and its base per-frame calls have been seen
    waiter->startSequence(GetParam().sequence(*waiter));
    const double due = tree.secondsUntilDue();
    if (std::isinf(GetParam().expected)) EXPECT_TRUE(std::isinf(due)) << due;
    else EXPECT_NEAR(due, GetParam().expected, 1e-6);

    // Played as the window would: a frame a little short of the answer ends no wait, one frame
    // of the time it was given ends it.
    if (!std::isinf(due) && due > 0.01) {
        tree.runFrame(due - 0.005);
        EXPECT_EQ(waiter->resumed, 0) << "a wait ended before it was said to be due";
        tree.runFrame(0.005);
        EXPECT_EQ(waiter->resumed, 1) << "the wait was still on when it was said to be due";
    }
}

const WaitCase kWaits[] = {
    {"HalfASecond", [](Waiter& w) { return w.waitSeconds(0.5); }, 1.0, 0.5},
    {"ZeroSecondsIsOneFrame", [](Waiter& w) { return w.waitSeconds(0); }, 1.0, 0.0},
    {"NextFrame", [](Waiter& w) { return w.waitFrame(); }, 1.0, 0.0},
    {"ConditionIsTestedEachFrame", [](Waiter& w) { return w.waitCondition(); }, 1.0, 0.0},
    {"NestedSequenceWaitsItsOwnTime", [](Waiter& w) { return w.waitNested(); }, 1.0, 0.75},
    {"TheFirstOfTwoWaits", [](Waiter& w) { return w.waitTwoInTurn(); }, 1.0, 0.1},
    {"FinishedAtOnce", [](Waiter& w) { return w.noWait(); }, 1.0, kNeverDue},
    {"TwiceTheSpeedHalvesTheWait", [](Waiter& w) { return w.waitSeconds(0.5); }, 2.0, 0.25},
};

INSTANTIATE_TEST_SUITE_P(Due, SequenceWaits, ::testing::ValuesIn(kWaits),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST_F(DueFixture, ABehaviourWithoutPerFrameWorkNeverAsks)
{
    holder->addBehaviour<Waiter>();
    EXPECT_EQ(tree.secondsUntilDue(), 0) << "a behaviour yet to start is due";
    tree.runFrame(kFrame);
    tree.runFrame(kFrame);  // the first fixed step has been taken too
    EXPECT_TRUE(std::isinf(tree.secondsUntilDue()));
}

TEST_F(DueFixture, PerFrameWorkIsDueEveryFrameUnlessItSaysOtherwise)
{
    auto* poller = holder->addBehaviour<Poller>();
    tree.runFrame(kFrame);
    tree.runFrame(kFrame);
    EXPECT_EQ(tree.secondsUntilDue(), 0);

    poller->node()->setActive(false);
    tree.runFrame(kFrame);
    EXPECT_TRUE(std::isinf(tree.secondsUntilDue())) << "an inactive node's behaviours do not count";

    auto* timed = holder->parent()->addChild(std::make_unique<Node>("Other"))->addBehaviour<Timed>();
    timed->answer = 0.3;
    tree.runFrame(kFrame);
    tree.runFrame(kFrame);
    EXPECT_DOUBLE_EQ(tree.secondsUntilDue(), 0.3);
}

TEST_F(DueFixture, DelayedDestructionQueuedInputAndFades)
{
    tree.runFrame(kFrame);
    EXPECT_TRUE(std::isinf(tree.secondsUntilDue()));

    tree.destroy(holder, 2.0);
    EXPECT_NEAR(tree.secondsUntilDue(), 2.0, 1e-9);
    tree.setTimeScale(4);
    EXPECT_NEAR(tree.secondsUntilDue(), 0.5, 1e-9);
    tree.setTimeScale(1);

    tree.click(holder);
    EXPECT_EQ(tree.secondsUntilDue(), 0) << "input waiting for the next frame";
    tree.runFrame(kFrame);

    Node* label = tree.root()->addChild(std::make_unique<Node>("Label"));
    label->addText().fade.fadeTo(0, {.now = tree.time(), .seconds = 1.0});
    EXPECT_EQ(tree.secondsUntilDue(), 0) << "a running fade changes the picture every frame";
    label->setActive(false);
    EXPECT_GT(tree.secondsUntilDue(), 0) << "a hidden fade shows nothing";
    label->setActive(true);
    tree.runFrame(1.0);
    EXPECT_GT(tree.secondsUntilDue(), 0) << "a fade that has ended";
}

}  // namespace
}  // namespace mh
