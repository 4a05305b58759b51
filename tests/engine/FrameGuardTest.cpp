#include "platform/Services.h"
#include "scene/Behaviour.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mh {
namespace {

// Where in a frame the change to the tree is made.
enum class Phase { Click, FixedStep, Update, Sequence };

// Changes the tree once, from the phase it is told, on the frame after it is armed.
class TreeChanger : public BehaviourOf<TreeChanger> {
public:
    static constexpr const char* TypeName = "TreeChanger";
    Phase phase = Phase::Update;
    std::function<void()> change;
    bool armed = false;

    void act(Phase now)
    {
        if (!armed || now != phase) return;
        armed = false;
        change();
    }
    void start() override { startSequence(waitForArming()); }
    void fixedUpdate() override { act(Phase::FixedStep); }
    void update() override { act(Phase::Update); }
    Sequence waitForArming()
    {
        co_await waitWhile([this] { return !armed; });
        act(Phase::Sequence);
    }
};

class Counter : public BehaviourOf<Counter> {
public:
    static constexpr const char* TypeName = "Counter";
    std::vector<std::string>* log = nullptr;
    void update() override { log->push_back(node()->name()); }
};

// The frame's answer to a change made while it walks the tree.
enum class Outcome { Refused, AtOnce, AtTheEndOfTheFrame };

struct Scene {
    Services services;
    SceneTree tree{services};
    std::vector<std::string> log;
    Node* root = nullptr;
    Node* changer = nullptr;
    Node* later = nullptr;                                              // the changer's later sibling
    std::unique_ptr<Node> outside = std::make_unique<Node>("Outside");  // a parent outside the tree
    std::unique_ptr<Node> pattern = std::make_unique<Node>("Copied");
};

struct MidFrameChange {
    const char* name;
    Phase phase;
    std::function<void(Scene&)> change;
    // Whether the change has taken effect, asked right after it is made and after the frame.
    std::function<bool(Scene&)> done;
    Outcome outcome;
};

bool rootIs(Scene& s, const char* name) { return s.tree.root() && s.tree.root()->name() == name; }

const MidFrameChange kChanges[] = {
    {"DetachALaterSibling", Phase::Update, [](Scene& s) { s.later->detach(); },
     [](Scene& s) { return s.later->parent() != s.root; }, Outcome::Refused},
    {"DetachItsOwnNode", Phase::Update, [](Scene& s) { s.changer->detach(); },
     [](Scene& s) { return s.changer->parent() != s.root; }, Outcome::Refused},
    {"DetachFromAClick", Phase::Click, [](Scene& s) { s.later->detach(); },
     [](Scene& s) { return s.later->parent() != s.root; }, Outcome::Refused},
    {"DetachFromASequence", Phase::Sequence, [](Scene& s) { s.later->detach(); },
     [](Scene& s) { return s.later->parent() != s.root; }, Outcome::Refused},
    {"MoveALaterSiblingOutOfTheTree", Phase::Update, [](Scene& s) { s.later->setParent(s.outside.get()); },
     [](Scene& s) { return s.later->parent() == s.outside.get(); }, Outcome::Refused},
    // Inside the tree nothing is freed and the walk goes on over the nodes it began with.
    {"MoveALaterSiblingInsideTheTree", Phase::Update, [](Scene& s) { s.later->setParent(s.changer); },
     [](Scene& s) { return s.later->parent() == s.changer; }, Outcome::AtOnce},
    {"AddAChild", Phase::FixedStep,
     [](Scene& s) { s.changer->addChild(std::make_unique<Node>("Added"))->addBehaviour<Counter>()->log = &s.log; },
     [](Scene& s) { return s.changer->child("Added") != nullptr; }, Outcome::AtOnce},
    {"ReplaceTheRoot", Phase::Update, [](Scene& s) { s.tree.setRoot(std::make_unique<Node>("NewRoot")); },
     [](Scene& s) { return rootIs(s, "NewRoot"); }, Outcome::AtTheEndOfTheFrame},
    {"ReplaceTheRootWithACopy", Phase::Update, [](Scene& s) { s.tree.setRootToCopyOf(*s.pattern); },
     [](Scene& s) { return rootIs(s, "Copied"); }, Outcome::AtTheEndOfTheFrame},
    {"ClearTheRoot", Phase::FixedStep, [](Scene& s) { s.tree.setRoot(nullptr); },
     [](Scene& s) { return s.tree.root() == nullptr; }, Outcome::AtTheEndOfTheFrame},
    {"ReplaceTheRootFromAClick", Phase::Click, [](Scene& s) { s.tree.setRoot(std::make_unique<Node>("NewRoot")); },
     [](Scene& s) { return rootIs(s, "NewRoot"); }, Outcome::AtTheEndOfTheFrame},
    {"ReplaceTheRootFromASequence", Phase::Sequence,
     [](Scene& s) { s.tree.setRoot(std::make_unique<Node>("NewRoot")); }, [](Scene& s) { return rootIs(s, "NewRoot"); },
     Outcome::AtTheEndOfTheFrame},
};

void PrintTo(const MidFrameChange& c, std::ostream* os) { *os << c.name; }

class FrameGuard : public ::testing::TestWithParam<MidFrameChange> {};

// Root > Changer, Later: the changer changes the tree in the middle of a frame. Whatever the
// change, the frame ends whole (the sanitizer build sees no freed node touched), the later sibling
// updates exactly once, and the change is refused with one error, made at once, or made once the
// frame is over.
TEST_P(FrameGuard, AChangeToTheTreeMidFrameLeavesTheFrameWhole)
{
    const MidFrameChange& c = GetParam();
    Scene s;
    auto r = std::make_unique<Node>("Root");
    s.root = r.get();
    s.tree.setRoot(std::move(r));
    s.changer = s.root->addChild(std::make_unique<Node>("Changer"));
    auto* changer = s.changer->addBehaviour<TreeChanger>();
    s.changer->addButton().onClick.addListener(s.changer, [changer] { changer->act(Phase::Click); });
    s.later = s.root->addChild(std::make_unique<Node>("Later"));
    s.later->addBehaviour<Counter>()->log = &s.log;
    s.tree.runFrame(SceneTree::kFixedStep);
    s.log.clear();

    bool tried = false;
    bool doneAtOnce = false;
    changer->phase = c.phase;
    changer->change = [&] {
        tried = true;
        c.change(s);
        doneAtOnce = c.done(s);
    };
    changer->armed = true;
    s.tree.click(s.changer);
    s.tree.runFrame(SceneTree::kFixedStep);

    // The changer may be gone with its tree: only what the test holds itself is read from here on.
    EXPECT_TRUE(tried) << "the change was not made";
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "Later"), 1);
    EXPECT_EQ(s.tree.errorCount(), c.outcome == Outcome::Refused ? 1 : 0);
    EXPECT_EQ(doneAtOnce, c.outcome == Outcome::AtOnce);
    EXPECT_EQ(c.done(s), c.outcome != Outcome::Refused);
    if (c.outcome == Outcome::AtTheEndOfTheFrame) return;  // the old tree is gone

    // The tree plays on as it stands: an added node starts and updates from the next frame.
    s.log.clear();
    s.tree.runFrame(SceneTree::kFixedStep);
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "Later"), 1);
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "Added"), c.name == std::string("AddAChild") ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, FrameGuard, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Between frames the tree changes at once, as scene loading and tests need.
TEST(FrameGuard, BetweenFramesDetachAndReplacingTheRootTakeEffectAtOnce)
{
    Services services;
    SceneTree tree{services};
    auto r = std::make_unique<Node>("Root");
    Node* root = r.get();
    tree.setRoot(std::move(r));
    Node* child = root->addChild(std::make_unique<Node>("Child"));
    tree.runFrame(SceneTree::kFixedStep);
    std::unique_ptr<Node> taken = child->detach();
    EXPECT_EQ(taken.get(), child);
    EXPECT_EQ(root->childCount(), 0u);
    tree.setRoot(std::make_unique<Node>("Next"));
    EXPECT_EQ(tree.root()->name(), "Next");
}

}  // namespace
}  // namespace mh
