/*
 * Checks when coroutine sequences started on a behaviour run, wait, resume and stop as the tree is
 * stepped frame by frame. The fixture builds a root with one holder node carrying a Recorder and
 * runs one frame, so each test begins at frame 1. Sequences write "step@frame" entries into a log
 * shared through a pointer, and the tests compare that log with the exact frames expected.
 * Starting a sequence, changing nodes and running frames are separate calls, so their order in a
 * test decides which frame sees a change.
 */
#include "platform/Services.h"
#include "scene/Behaviour.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace mh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records which step of its sequences ran in which frame.
class Recorder : public BehaviourOf<Recorder> {
public:
    static constexpr const char* TypeName = "Recorder";
    std::vector<std::string>* log = nullptr;
    bool flag = true;

    // Needs log to be set first: it is dereferenced unchecked. A step "b" run in frame 2 is stored
    // as "b@2".
    void note(const std::string& what) { log->push_back(what + "@" + std::to_string(tree().frameCount())); }

    Sequence waits(double first)
    {
        note("a");
        co_await seconds(first);
        note("b");
        co_await nextFrame();
        note("c");
    }
    Sequence condition()
    {
        note("start");
        co_await waitWhile([this] { return flag; });
        note("released");
    }
    Sequence throwingCondition()
    {
        note("start");
        // The return type must be spelled out, since a body that only throws would be deduced as
        // void and give no condition value.
        co_await waitWhile([]() -> bool { throw std::runtime_error("condition failed"); });
        note("never");
    }
    Sequence watch(NodeRef target)
    {
        note("watching");
        // The reference is tested before it is followed, because the node may be destroyed during
        // the wait; either a destroyed or a deactivated target ends it.
        co_await waitWhile([target] { return target && target->activeSelf(); });
        note(target ? "inactive" : "gone");
    }
    Sequence inner()
    {
        note("inner-a");
        co_await seconds(0);
        note("inner-b");
    }
    Sequence outer()
    {
        note("outer-a");
        co_await inner();
        note("outer-b");
    }
};

struct SequenceFixture : ::testing::Test {
    Services services;
    // Built from services, which must therefore stay declared above it.
    SceneTree tree{services};
    std::vector<std::string> log;
    Node* holder = nullptr;
    Recorder* recorder = nullptr;

    void SetUp() override
    {
        // An error in a behaviour then surfaces in the test itself; the test that expects one
        // turns this off.
        tree.setRethrowErrors(true);
        auto root = std::make_unique<Node>("Root");
        holder = root->addChild(std::make_unique<Node>("Holder"));
        recorder = holder->addBehaviour<Recorder>();
        recorder->log = &log;
        tree.setRoot(std::move(root));
        tree.runFrame(kFrame);  // frame 1: start()
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) tree.runFrame(kFrame);
    }
};

TEST_F(SequenceFixture, FirstStepRunsInsideTheStartingCallAndZeroWaitLastsOneFrame)
{
    recorder->startSequence(recorder->waits(0));
    EXPECT_EQ(log, (std::vector<std::string>{"a@1"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@2"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@2", "c@3"}));
    // The sequence ran off its end after "c", so it no longer counts as running.
    EXPECT_EQ(tree.runningSequences(), 0u);
}

TEST_F(SequenceFixture, SecondsWaitEndsOnTheFirstFrameAtOrPastItsTime)
{
    recorder->startSequence(recorder->waits(0.5));  // started at t = 1/60
    // Reaches frame 30 at t = 30/60, one frame short of the due time 31/60, so only "a" has been
    // logged.
    frames(29);
    EXPECT_EQ(log.size(), 1u);
    frames(1);  // frame 31: t = 31/60 = 1/60 + 0.5
    EXPECT_EQ(log.back(), "b@31");
}

// Game speed: at 3x a 0.5 s wait ends after a third of the frames, while the frame time and the
// delayed destructions go by the same fast clock and deltaTime stays the real frame.
TEST_F(SequenceFixture, TimeScaleShortensWaitsAndDelayedDestructionsAlike)
{
    tree.setTimeScale(3.0);
    Node* doomed = tree.root()->addChild(std::make_unique<Node>("Doomed"));
    NodeRef doomedRef = doomed;
    tree.destroy(doomed, 0.5);
    recorder->startSequence(recorder->waits(0.5));  // started at t = 1/60
    // Each frame now advances the clock by 3/60: after nine, t = 1/60 + 27/60 = 28/60, still short
    // of the due 31/60.
    frames(9);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(doomedRef);
    frames(1);  // frame 11: t = 1/60 + 10 * 3/60 = 1/60 + 0.5
    EXPECT_EQ(log.back(), "b@11");
    EXPECT_FALSE(doomedRef);
    EXPECT_DOUBLE_EQ(tree.deltaTime(), kFrame);
    tree.setTimeScale(0);  // not a speed: back to real time
    EXPECT_EQ(tree.timeScale(), 1.0);
}

TEST_F(SequenceFixture, ConditionWaitResumesOnTheFirstFrameItIsFalse)
{
    recorder->startSequence(recorder->condition());
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"start@1"}));
    // Frames 2 to 4 found the flag true; changed between frames, it is first seen false in frame
    // 5.
    recorder->flag = false;
    frames(1);
    EXPECT_EQ(log.back(), "released@5");
}

TEST_F(SequenceFixture, ConditionAlreadyFalseStillWaitsForTheNextFrame)
{
    recorder->flag = false;
    recorder->startSequence(recorder->condition());
    EXPECT_EQ(log, (std::vector<std::string>{"start@1"}));
    frames(1);
    EXPECT_EQ(log.back(), "released@2");
}

TEST_F(SequenceFixture, AwaitedSequenceRunsAtOnceAndHandsBack)
{
    recorder->startSequence(recorder->outer());
    EXPECT_EQ(log, (std::vector<std::string>{"outer-a@1", "inner-a@1"}));
    frames(1);
    // The inner sequence's end resumes the outer one within the same frame, so handing back costs
    // no extra frame.
    EXPECT_EQ(log, (std::vector<std::string>{"outer-a@1", "inner-a@1", "inner-b@2", "outer-b@2"}));
}

TEST_F(SequenceFixture, StopsWithoutRunningTheRestWhenTheNodeIsDeactivated)
{
    recorder->startSequence(recorder->waits(0));
    holder->setActive(false);
    frames(3);
    // Deactivation ends the sequence rather than pausing it: three more active frames add nothing
    // to the log.
    holder->setActive(true);
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1"}));
    EXPECT_EQ(tree.runningSequences(), 0u);
}

TEST_F(SequenceFixture, StopsWhenAnAncestorIsDeactivated)
{
    recorder->startSequence(recorder->waits(0));
    // The holder's own active flag is untouched here; losing an active ancestor is enough to stop
    // its sequence.
    tree.root()->setActive(false);
    frames(1);
    tree.root()->setActive(true);
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1"}));
}

TEST_F(SequenceFixture, StopsWhenTheNodeIsDestroyed)
{
    recorder->startSequence(recorder->waits(0));
    tree.destroy(holder);
    // The destruction takes effect at the end of frame 2, so that frame's step still runs.
    frames(3);
    // "c" would have come in frame 3, but the sequence ended with its node.
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@2"}));
    EXPECT_EQ(tree.root()->childCount(), 0u);
}

TEST_F(SequenceFixture, MovingTheNodeToAnotherActiveParentKeepsItRunning)
{
    Node* elsewhere = tree.root()->addChild(std::make_unique<Node>("Elsewhere"));
    recorder->startSequence(recorder->waits(0));
    holder->setParent(elsewhere);
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@2", "c@3"}));
}

TEST_F(SequenceFixture, MovingTheNodeUnderAnInactiveParentStopsIt)
{
    Node* hidden = tree.root()->addChild(std::make_unique<Node>("Hidden"));
    hidden->setActive(false);
    recorder->startSequence(recorder->waits(0));
    holder->setParent(hidden);
    // Shown again before any frame runs, so the sequence must have been stopped by the move
    // itself, not by a check in the next frame.
    hidden->setActive(true);
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1"}));
}

TEST_F(SequenceFixture, AThrowingConditionEndsItsSequenceAndTheFrameGoesOn)
{
    tree.setRethrowErrors(false);
    auto* other = tree.root()->addBehaviour<Recorder>();
    other->log = &log;
    recorder->startSequence(recorder->throwingCondition());
    // Started after the failing sequence, on another node, to show that one failure does not keep
    // the others from resuming in that frame.
    other->startSequence(other->waits(0));
    ::testing::internal::CaptureStderr();
    frames(2);
    std::string err = ::testing::internal::GetCapturedStderr();
    // Two frames ran but the error is counted once, as the failed sequence is not resumed or
    // tested again.
    EXPECT_EQ(tree.errorCount(), 1);
    EXPECT_NE(err.find("condition failed"), std::string::npos) << err;
    EXPECT_NE(err.find("Holder"), std::string::npos) << err;
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "a@1", "b@2", "c@3"}));
    EXPECT_EQ(tree.runningSequences(), 0u);
}

TEST_F(SequenceFixture, AConditionCanHoldNodeReferencesThroughItsWait)
{
    Node* lamp = tree.root()->addChild(std::make_unique<Node>("Lamp"));
    Node* torch = tree.root()->addChild(std::make_unique<Node>("Torch"));
    recorder->startSequence(recorder->watch(lamp));
    recorder->startSequence(recorder->watch(torch));
    frames(2);
    // Frame 3 has passed, so frame 4 is the first to see the lamp inactive, while the torch still
    // exists and is active when tested there; its reference reads as empty only in frame 5.
    lamp->setActive(false);
    tree.destroy(torch);
    frames(1);  // the torch is destroyed at the end of this frame, after its condition was tested
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"watching@1", "watching@1", "inactive@4", "gone@5"}));
}

TEST_F(SequenceFixture, RefusedOnAnInactiveNode)
{
    holder->setActive(false);
    recorder->startSequence(recorder->waits(0));
    // Even "a" is missing, though it normally runs inside the starting call: creating the sequence
    // with waits(0) runs none of its body, and the refused start never does.
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace mh
