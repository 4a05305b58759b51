#include "platform/Services.h"
#include "scene/Behaviour.h"
#include "scene/NamePool.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace mh {
namespace {

// What the cached state must always equal: every flag up the chain set, and a tree at the root.
bool walkedActive(const Node& n)
{
    for (const Node* up = &n; up; up = up->parent())
        if (!up->activeSelf()) return false;
    return n.tree() != nullptr;
}

SceneTree* walkedTree(const Node& n, SceneTree& tree, const Node* treeRoot)
{
    const Node* top = &n;
    while (top->parent()) top = top->parent();
    return top == treeRoot ? &tree : nullptr;
}

// Notes its node each time it updates.
class UpdateMark : public BehaviourOf<UpdateMark> {
public:
    static constexpr const char* TypeName = "UpdateMark";
    std::vector<const Node*>* updated = nullptr;
    void update() override { updated->push_back(node()); }
};

// The nodes whose marks a frame must update, in the order it must: parent before children,
// siblings in order, every node active in the tree.
void activeMarksInOrder(const Node& n, std::vector<const Node*>& out)
{
    if (!n.activeInHierarchy()) return;
    for (const auto& b : n.behaviours())
        if (b->typeName() == std::string_view(UpdateMark::TypeName)) out.push_back(&n);
    for (std::size_t i = 0; i < n.childCount(); ++i) activeMarksInOrder(*n.child(i), out);
}

// Random flag flips, moves, detaches and re-attaches over a small tree; after each one, every
// node's cached placement must match what walking its parents says, and a frame must update the
// behaviours of exactly the active nodes, in tree order.
TEST(NodePlacement, CachedActiveAndTreeFollowEveryChangeOfFlagOrParent)
{
    Services services;
    SceneTree tree(services);
    auto rootOwner = std::make_unique<Node>("Root");
    Node* root = rootOwner.get();
    tree.setRoot(std::move(rootOwner));
    std::vector<Node*> nodes{root};
    std::vector<std::unique_ptr<Node>> detached;
    std::mt19937 pick(7);
    auto any = [&](std::size_t n) { return static_cast<std::size_t>(pick() % n); };
    for (int i = 0; i < 12; ++i) nodes.push_back(nodes[any(nodes.size())]->addChild(std::make_unique<Node>("N")));
    std::vector<const Node*> updated;
    // Behaviours on some nodes only, so that whole subtrees hold none.
    for (std::size_t i = 1; i < nodes.size(); i += 3) nodes[i]->addBehaviour<UpdateMark>()->updated = &updated;

    for (int step = 0; step < 2000; ++step) {
        Node* n = nodes[1 + any(nodes.size() - 1)];
        switch (pick() % 4) {
        case 0: n->setActive(!n->activeSelf()); break;
        case 1:
            if (n->parent()) {
                Node* to = nodes[any(nodes.size())];
                if (to != n && !to->isDescendantOf(n) && (to->parent() || to == root)) n->setParent(to);
            }
            break;
        case 2:
            if (n->parent()) detached.push_back(n->detach());
            break;
        case 3:
            if (!detached.empty()) {
                auto back = std::move(detached.back());
                detached.pop_back();
                Node* to = nodes[any(nodes.size())];
                if (to->isDescendantOf(back.get()) || to == back.get() || !(to->parent() || to == root)) to = root;
                to->addChild(std::move(back));
            }
            break;
        }
        for (const Node* each : nodes) {
            ASSERT_EQ(each->tree(), walkedTree(*each, tree, root)) << "step " << step;
            ASSERT_EQ(each->activeInHierarchy(), walkedActive(*each)) << "step " << step;
        }
        if (step % 10 == 0) {
            updated.clear();
            tree.runFrame(0.01);
            std::vector<const Node*> expected;
            activeMarksInOrder(*root, expected);
            ASSERT_EQ(updated, expected) << "step " << step;
        }
    }
}

// A copy made as a tree's root knows its placement as it is made; it must be the one that
// attaching a detached copy gives, through inactive branches too, and the frame must walk it.
TEST(NodePlacement, ACopyMadeAsTheRootIsPlacedAsAnAttachedCopyIs)
{
    std::vector<const Node*> updated;
    Node pattern("Root");
    std::vector<Node*> nodes{&pattern};
    std::mt19937 pick(11);
    for (int i = 0; i < 40; ++i) {
        Node* n = nodes[pick() % nodes.size()]->addChild(std::make_unique<Node>("N"));
        if (pick() % 4 == 0) n->setActive(false);
        if (i % 3 == 0) n->addBehaviour<UpdateMark>()->updated = &updated;
        nodes.push_back(n);
    }
    Services services;
    SceneTree attached(services);
    SceneTree madeIn(services);
    attached.setRoot(pattern.clone());
    madeIn.setRoot(std::make_unique<Node>("Before"));
    madeIn.setRootToCopyOf(pattern);

    std::vector<std::pair<const Node*, const Node*>> pairs{{attached.root(), madeIn.root()}};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        auto [a, m] = pairs[i];
        ASSERT_EQ(m->tree(), &madeIn);
        ASSERT_EQ(m->activeInHierarchy(), a->activeInHierarchy()) << "node " << i;
        ASSERT_EQ(m->activeInHierarchy(), walkedActive(*m)) << "node " << i;
        for (std::size_t c = 0; c < a->childCount(); ++c) pairs.emplace_back(a->child(c), m->child(c));
    }
    EXPECT_EQ(pairs.size(), nodes.size());
    madeIn.runFrame(0.01);
    std::vector<const Node*> expected;
    activeMarksInOrder(*madeIn.root(), expected);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(updated, expected);
}

// The background loader builds a scene on a thread of its own, which ends before the scene runs.
TEST(NodePlacement, ATreeBuiltOnAnotherThreadRunsAndDiesHere)
{
    std::unique_ptr<Node> built;
    NodeRef leafRef;
    std::thread([&] {
        built = std::make_unique<Node>("Root");
        Node* leaf = built->addChild(std::make_unique<Node>("Mid"))->addChild(std::make_unique<Node>("Leaf"));
        leafRef = leaf;
    }).join();

    Services services;
    SceneTree tree(services);
    tree.setRoot(std::move(built));
    Node* leaf = findPath(tree.root(), "Mid/Leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leafRef.get(), leaf);
    EXPECT_TRUE(leaf->activeInHierarchy());

    tree.destroy(leaf);
    tree.runFrame(1.0 / 60.0);
    EXPECT_EQ(leafRef.get(), nullptr);

    // A later thread may take over the ended thread's slots; the stale reference stays none.
    std::vector<std::unique_ptr<Node>> madeLater;
    std::thread([&] {
        for (int i = 0; i < 64; ++i) madeLater.push_back(std::make_unique<Node>("Later"));
    }).join();
    EXPECT_EQ(leafRef.get(), nullptr);
    for (const auto& n : madeLater) EXPECT_EQ(NodeRef(n.get()).get(), n.get());
}

// Simulator threads each make and drop whole scenes; each thread's references find its own nodes.
TEST(NodePlacement, ThreadsMakingAndDroppingNodesSideBySideFindOnlyTheirOwn)
{
    constexpr int kThreads = 4;
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int round = 0; round < 200; ++round) {
                auto root = std::make_unique<Node>("Root");
                std::vector<std::pair<NodeRef, Node*>> refs;
                for (int i = 0; i < 20; ++i) {
                    Node* n = root->addChild(std::make_unique<Node>("N"));
                    refs.emplace_back(n, n);
                }
                for (const auto& [ref, node] : refs)
                    if (ref.get() != node) ++wrong[static_cast<std::size_t>(t)];
                root.reset();
                for (const auto& [ref, node] : refs)
                    if (ref.get() != nullptr) ++wrong[static_cast<std::size_t>(t)];
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

// Threads loading scenes side by side name their nodes at once: one pooled string per name.
TEST(NodePlacement, ThreadsNamingNodesAtOnceShareOnePooledStringPerName)
{
    constexpr int kThreads = 4;
    std::vector<std::vector<const std::string*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&seen, t] {
            for (int i = 0; i < 500; ++i) seen[t].push_back(&pooledName("Pooled" + std::to_string(i % 50)));
        });
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < 500; ++i) {
            ASSERT_EQ(*seen[t][i], "Pooled" + std::to_string(i % 50));
            ASSERT_EQ(seen[t][i], seen[0][i % 50]);
        }
}

}  // namespace
}  // namespace mh
