#include "scene/Behaviour.h"
#include "scene/SceneFile.h"
#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace mh {
namespace {

// Every node reference a behaviour declares, in the order it declares them.
class RefCollector final : public ReferenceVisitor {
public:
    std::vector<const Node*> targets;
    void reference(NodeRef& ref) override { targets.push_back(ref.get()); }
};

// Behaviour field references and the targets of the calls bound to the node's events.
std::vector<const Node*> referencesOf(const Node& n)
{
    RefCollector collect;
    for (const auto& b : n.behaviours()) b->fields(collect);
    auto calls = [&](const auto& event) {
        for (const auto& call : event.persistent) collect.targets.push_back(call.target.get());
    };
    if (n.button()) calls(n.button()->onClick);
    if (n.toggle()) calls(n.toggle()->onValueChanged);
    if (n.pointerEvents()) {
        calls(n.pointerEvents()->onEnter);
        calls(n.pointerEvents()->onExit);
    }
    return collect.targets;
}

void pairUp(const Node& original, const Node& copy, std::map<const Node*, const Node*>& copyOf)
{
    copyOf[&original] = &copy;
    ASSERT_EQ(original.childCount(), copy.childCount()) << original.path();
    for (std::size_t i = 0; i < original.childCount(); ++i) pairUp(*original.child(i), *copy.child(i), copyOf);
}

class SceneCopy : public testing::Test {
protected:
    test::Headless game;
    std::unique_ptr<Node> pattern = game.session->scenes().load("Game");
    nlohmann::json patternDump = dumpTree(*pattern);
    // Compared whole, without printing several hundred nodes when they differ.
    bool likePattern(const Node& copy) const { return dumpTree(copy) == patternDump; }
};

// Each reference inside the game scene must land on the copy of its target, wherever the
// target sits among the scene's several hundred nodes.
TEST_F(SceneCopy, EveryReferenceOfTheGameSceneLandsOnTheCopyOfItsTarget)
{
    auto copy = pattern->clone();
    EXPECT_TRUE(likePattern(*copy));

    std::map<const Node*, const Node*> copyOf;
    pairUp(*pattern, *copy, copyOf);
    std::size_t inside = 0;
    for (const auto& [original, copied] : copyOf) {
        auto from = referencesOf(*original);
        auto to = referencesOf(*copied);
        ASSERT_EQ(from.size(), to.size()) << original->path();
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (!from[i]) {
                EXPECT_EQ(to[i], nullptr) << original->path();
                continue;
            }
            ASSERT_TRUE(copyOf.count(from[i])) << original->path() << " points outside its scene";
            EXPECT_EQ(to[i], copyOf[from[i]]) << original->path() << ", reference " << i;
            ++inside;
        }
    }
    EXPECT_GT(inside, 0u);
}

// The simulator's threads copy one pattern side by side; a copy's memory and node slots belong to
// the thread that made it, and the copy may be dropped on another thread while that one copies on.
TEST_F(SceneCopy, CopiesMadeOnOneThreadAndDroppedOnAnotherStayWhole)
{
    constexpr int kCopies = 6;
    struct Made {
        std::unique_ptr<Node> root;
        NodeRef deepest;
    };
    auto makeCopies = [this](std::vector<Made>& into) {
        for (int i = 0; i < kCopies; ++i) {
            Made made{pattern->clone(), {}};
            Node* n = made.root.get();
            while (n->childCount() > 0) n = n->child(n->childCount() - 1);
            made.deepest = n;
            into.push_back(std::move(made));
        }
    };
    std::vector<Made> first[2];
    std::thread a([&] { makeCopies(first[0]); });
    std::thread b([&] { makeCopies(first[1]); });
    a.join();
    b.join();

    // Each thread drops the other's copies while it makes new ones of its own.
    std::vector<Made> second[2];
    std::vector<NodeRef> dropped[2];
    auto swapOver = [&](int self) {
        for (auto& made : first[1 - self]) {
            EXPECT_TRUE(likePattern(*made.root));
            EXPECT_NE(made.deepest.get(), nullptr);
            dropped[self].push_back(made.deepest);
            made.root.reset();
            makeCopies(second[self]);
        }
    };
    std::thread c([&] { swapOver(0); });
    std::thread d([&] { swapOver(1); });
    c.join();
    d.join();

    for (int t = 0; t < 2; ++t) {
        for (const auto& ref : dropped[t]) EXPECT_EQ(ref.get(), nullptr);
        for (const auto& made : second[t]) {
            ASSERT_NE(made.deepest.get(), nullptr);
            EXPECT_TRUE(made.deepest->isDescendantOf(made.root.get()));
        }
        EXPECT_TRUE(likePattern(*second[t].front().root));
        EXPECT_TRUE(likePattern(*second[t].back().root));
    }
}

}  // namespace
}  // namespace mh
