/*
 * Pins down the order of work within one frame of a SceneTree and which nodes take part in it.
 * Logger behaviours append to one shared log, and the tests run frames with chosen lengths and
 * compare the log with the expected sequence. Clicks and destruction are requested between frames
 * and carried out by the next runFrame().
 */
#include "scene/SceneTree.h"
#include "platform/Services.h"
#include "scene/Behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mh {
namespace {

// Writes each call it receives to a shared log, tagged with its node's name.
class Logger : public BehaviourOf<Logger> {
public:
    static constexpr const char* TypeName = "Logger";
    // Must be set before the first frame, since note() uses it without a check.
    // FrameLoop::logged() can set it after adding the behaviour because start() waits for a frame.
    std::vector<std::string>* log = nullptr;
    // Off by default, so tests that compare the log do not depend on how many fixed steps fit in a
    // frame.
    bool logFixed = false;
    int fixedSteps = 0;

    void note(const std::string& what) { log->push_back(node()->name() + "." + what); }
    void start() override { note("start"); }
    void fixedUpdate() override
    {
        ++fixedSteps;
        if (logFixed) note("fixed");
    }
    void update() override { note("update"); }
    void onQuit() override { note("quit"); }
    Sequence everyFrame()
    {
        for (;;) {
            // Waiting comes before the note, so nothing is logged until a later frame resumes the
            // sequence.
            co_await nextFrame();
            note("sequence");
        }
    }
};

struct FrameLoop : ::testing::Test {
    Services services;
    SceneTree tree{services};
    std::vector<std::string> log;
    Node* root = nullptr;

    void SetUp() override
    {
        tree.setRethrowErrors(true);
        auto r = std::make_unique<Node>("Root");
        // The pointer is taken before ownership moves to the tree, and stays valid as the node
        // itself does not move.
        root = r.get();
        tree.setRoot(std::move(r));
    }
    Logger* logged(Node* parent, const std::string& name)
    {
        Node* n = parent->addChild(std::make_unique<Node>(name));
        auto* l = n->addBehaviour<Logger>();
        l->log = &log;
        return l;
    }
};

TEST_F(FrameLoop, OneFrameRunsInputStartFixedUpdateSequencesThenDestruction)
{
    Logger* a = logged(root, "A");
    a->logFixed = true;
    // Starts A and leaves 0.01 s in the fixed-step account, which is less than one step of 0.02 s.
    // The next frame brings it to 0.03 s, enough for exactly one.
    tree.runFrame(0.01);
    a->startSequence(a->everyFrame());
    Node* button = root->addChild(std::make_unique<Node>("Button"));
    button->addButton().onClick.addListener(button, [this] { log.push_back("click"); });
    Logger* b = logged(root, "B");  // starts in the next frame
    b->logFixed = true;
    NodeRef doomed = root->addChild(std::make_unique<Node>("Doomed"));
    tree.destroy(doomed.get());
    tree.click(button);
    // Drops A's entries from the first frame. The click was requested above but is logged below,
    // which shows that it waits for the frame.
    log.clear();

    tree.runFrame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"click", "B.start", "A.fixed", "B.fixed", "A.update", "B.update",
                                             "A.sequence"}));
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(b->started());
}

TEST_F(FrameLoop, UpdatesRunInTreeOrderParentBeforeChildren)
{
    Logger* parent = logged(root, "Parent");
    logged(parent->node(), "Child");
    // Walking level by level would put Sibling before Child; the expected order goes down each
    // branch first.
    logged(root, "Sibling");
    tree.runFrame(0.01);
    log.clear();
    tree.runFrame(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"Parent.update", "Child.update", "Sibling.update"}));
}

TEST_F(FrameLoop, StartWaitsForTheFirstFrameTheNodeIsActiveInTheHierarchy)
{
    Node* holder = root->addChild(std::make_unique<Node>("Holder"));
    holder->setActive(false);
    Logger* l = logged(holder, "Inner");
    tree.runFrame(0.01);
    tree.runFrame(0.01);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(l->started());

    holder->setActive(true);
    tree.runFrame(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"Inner.start", "Inner.update"}));

    // Deactivating and reactivating does not start it again.
    holder->setActive(false);
    tree.runFrame(0.01);
    holder->setActive(true);
    tree.runFrame(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"Inner.start", "Inner.update", "Inner.update"}));
}

// Turns a node on when it starts, as the panels of the game scene do to one another.
class Activator : public BehaviourOf<Activator> {
public:
    static constexpr const char* TypeName = "Activator";
    Node* target = nullptr;
    void start() override { target->setActive(true); }
};

// A node switched on by a start() further along the walk still starts, and updates, that frame.
TEST_F(FrameLoop, ANodeTurnedOnByALaterStartStartsTheSameFrame)
{
    // Early comes before Switch under the root, so the walk has already passed it when Switch
    // turns it on; a single pass would leave it for the next frame.
    Node* early = logged(root, "Early")->node();
    early->setActive(false);
    root->addChild(std::make_unique<Node>("Switch"))->addBehaviour<Activator>()->target = early;
    tree.runFrame(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"Early.start", "Early.update"}));
}

TEST_F(FrameLoop, FixedStepsAccumulateFrameTime)
{
    struct Case {
        double frame;
        int frames;
        int expectedSteps;
    };
    // A step is 0.02 s: 60 frames of 1/60 s make 1 s and 50 steps, 4 of 0.05 s make 10, 3 of 0.01
    // s make one with 0.01 s left over, and 0.019 s is too short for any.
    const Case cases[] = {{1.0 / 60.0, 60, 50}, {0.02, 10, 10}, {0.05, 4, 10}, {0.01, 3, 1}, {0.019, 1, 0}};
    for (const auto& c : cases) {
        // A new tree for each case, since time left over from one would add to the next.
        Services fresh;
        SceneTree t{fresh};
        auto r = std::make_unique<Node>("Root");
        auto* l = r->addBehaviour<Logger>();
        l->log = &log;
        t.setRoot(std::move(r));
        for (int i = 0; i < c.frames; ++i) t.runFrame(c.frame);
        EXPECT_EQ(l->fixedSteps, c.expectedSteps) << c.frames << " frames of " << c.frame;
    }
}

TEST_F(FrameLoop, InputOnInactiveOrNonInteractableTargetsIsIgnored)
{
    int clicks = 0;
    Node* off = root->addChild(std::make_unique<Node>("Off"));
    off->addButton().onClick.addListener(off, [&] { ++clicks; });
    off->setActive(false);
    Node* locked = root->addChild(std::make_unique<Node>("Locked"));
    auto& lockedButton = locked->addButton();
    lockedButton.onClick.addListener(locked, [&] { ++clicks; });
    lockedButton.interactable = false;
    Node* toggleNode = root->addChild(std::make_unique<Node>("Toggle"));
    auto& toggle = toggleNode->addToggle();
    std::vector<bool> changes;
    toggle.onValueChanged.addListener(toggleNode, [&](bool on) { changes.push_back(on); });

    tree.click(off);
    tree.click(locked);
    // The toggle starts off, so two clicks in separate frames report true and then false.
    tree.click(toggleNode);
    tree.runFrame(0.01);
    tree.click(toggleNode);
    tree.runFrame(0.01);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle.isOn());
}

TEST_F(FrameLoop, QuitReachesEveryStartedBehaviour)
{
    logged(root, "A");
    Node* hidden = root->addChild(std::make_unique<Node>("Hidden"));
    hidden->setActive(false);
    // Its node is inactive during the only frame, so it gets no start and must get no quit either.
    logged(hidden, "NeverStarted");
    tree.runFrame(0.01);
    log.clear();
    tree.quit();
    // Read straight after quit(), with no frame in between, so the calls are made at once rather
    // than queued.
    EXPECT_EQ(log, (std::vector<std::string>{"A.quit"}));
}

}  // namespace
}  // namespace mh
