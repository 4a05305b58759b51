#include "platform/Services.h"
#include "scene/Behaviour.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace mh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Counts its living copies, so a condition released twice shows as a negative count.
struct Held {
    int* living;
    explicit Held(int* l) : living(l) { ++*living; }
    Held(const Held& other) : living(other.living) { ++*living; }
    Held& operator=(const Held&) = delete;
    ~Held() { --*living; }
};

class WaitsOnOwnedCondition : public BehaviourOf<WaitsOnOwnedCondition> {
public:
    static constexpr const char* TypeName = "WaitsOnOwnedCondition";
    int living = 0;
    bool resumed = false;

    Sequence waitForSwitch(NodeRef target)
    {
        auto switchedOn = [held = Held(&living), target] { return target && !target->activeSelf(); };
        co_await waitWhile(switchedOn);
        auto stillHeld = [held = Held(&living)] { return true; };
        co_await waitUntil(stillHeld);
        resumed = true;
    }
};

// A condition that owns what it captures (a NodeRef, a counter) is released exactly once, however
// the compiler treats the temporaries of a co_await expression.
TEST(ConditionOwnership, AnOwningConditionIsReleasedOnce)
{
    Services services;
    SceneTree tree{services};
    auto root = std::make_unique<Node>("Root");
    Node* target = root->addChild(std::make_unique<Node>("Target"));
    target->setActive(false);
    auto* waiter = root->addBehaviour<WaitsOnOwnedCondition>();
    tree.setRoot(std::move(root));
    tree.runFrame(kFrame);

    waiter->startSequence(waiter->waitForSwitch(target));
    tree.runFrame(kFrame);
    EXPECT_GE(waiter->living, 1) << "the waiting condition holds its copy";
    target->setActive(true);
    tree.runFrame(kFrame);
    tree.runFrame(kFrame);
    EXPECT_TRUE(waiter->resumed);
    EXPECT_EQ(waiter->living, 0);
}

}  // namespace
}  // namespace mh
