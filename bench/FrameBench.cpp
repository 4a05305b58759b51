#include "app/GameSession.h"
#include "platform/Services.h"
#include "scene/Behaviour.h"
#include "scene/SceneTree.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace mh {
namespace {

// About the per-frame work of a card or label: read a field, nudge the rect, count fixed steps.
class Wobble : public BehaviourOf<Wobble> {
public:
    static constexpr const char* TypeName = "BenchWobble";
    float phase = 0;
    int steps = 0;
    void update() override
    {
        phase += static_cast<float>(tree().deltaTime());
        node()->rect.setRotationZ(phase);
    }
    void fixedUpdate() override { ++steps; }

    // A feed line's life: rise for a while, fade, begin again; never ends, so the count stays put.
    Sequence rise(double seconds)
    {
        for (;;) {
            node()->rect.offsetMin.y += 1;
            co_await mh::seconds(seconds);
            co_await nextFrame();
            co_await waitWhile([this] { return steps % 3 == 1; });
        }
    }
};

// 1,000 nodes: ten panels of ten rows of nine cells under one root; 200 of them carry a behaviour
// and 100 of those run a sequence.
std::unique_ptr<Node> buildTree(std::vector<Wobble*>& wobbles)
{
    auto root = std::make_unique<Node>("Root");
    int made = 1;
    for (int p = 0; p < 10; ++p) {
        Node* panel = root->addChild(std::make_unique<Node>("Panel"));
        ++made;
        for (int r = 0; r < 10 && made < 1000; ++r) {
            Node* row = panel->addChild(std::make_unique<Node>("Row"));
            ++made;
            for (int c = 0; c < 9 && made < 1000; ++c) {
                Node* cell = row->addChild(std::make_unique<Node>("Cell"));
                cell->addText().text = std::to_string(made % 10);
                if (made % 4 == 0 && wobbles.size() < 200) wobbles.push_back(cell->addBehaviour<Wobble>());
                ++made;
            }
        }
    }
    return root;
}

void FrameOf1000Nodes200Behaviours100Sequences(benchmark::State& state)
{
    Services services;
    SceneTree tree(services);
    std::vector<Wobble*> wobbles;
    tree.setRoot(buildTree(wobbles));
    tree.runFrame(1.0 / 60.0);
    for (std::size_t i = 0; i < 100; ++i)
        wobbles[i]->startSequence(wobbles[i]->rise(0.05 * static_cast<double>(i % 10)));
    std::size_t nodes = 0;
    std::vector<const Node*> stack{tree.root()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        ++nodes;
        for (std::size_t i = 0; i < n->childCount(); ++i) stack.push_back(n->child(i));
    }
    if (nodes != 1000 || wobbles.size() != 200 || tree.runningSequences() != 100) {
        state.SkipWithError("the tree is not the one measured");
        return;
    }

    for (auto _ : state) tree.runFrame(1.0 / 60.0);
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["behaviours"] = static_cast<double>(wobbles.size());
    state.counters["sequences"] = static_cast<double>(tree.runningSequences());
}
BENCHMARK(FrameOf1000Nodes200Behaviours100Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mh

namespace mh {
namespace {

// For scale: one frame of the real game scene, a fight under way, with no window.
void FrameOfTheGameScene(benchmark::State& state)
{
    SessionConfig config;
    config.ads = false;
    GameSession session(std::move(config));
    session.start("Game");
    for (int i = 0; i < 120; ++i) session.frame(1.0 / 60.0);
    for (auto _ : state) session.frame(1.0 / 60.0);
    if (session.tree().errorCount() > 0) state.SkipWithError("the game scene reported errors");
}
BENCHMARK(FrameOfTheGameScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mh
