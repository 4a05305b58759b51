#include "app/GameSession.h"
#include "scene/SceneTree.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace mh {
namespace {

// Every child of every node of the game scene, mid-fight, looked up by its name under its parent:
// the lookups behaviours make each frame ("Filled", "Fire", "HUD"...), among real sibling lists.
// One iteration is one lookup (counted in items).
void ChildByNameInTheGameScene(benchmark::State& state)
{
    SessionConfig config;
    config.ads = false;
    config.seed = 5;
    GameSession session(std::move(config));
    session.start("Game");
    for (int i = 0; i < 60 * 10; ++i) session.frame(1.0 / 60.0);
    std::vector<std::pair<const Node*, std::string>> lookups;
    std::vector<const Node*> stack{session.tree().root()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < n->childCount(); ++i) {
            lookups.emplace_back(n, n->child(i)->name());
            stack.push_back(n->child(i));
        }
    }
    if (lookups.empty()) {
        state.SkipWithError("the game scene has no nodes");
        return;
    }
    std::size_t found = 0;
    for (auto _ : state)
        for (const auto& [parent, name] : lookups) found += parent->child(name) != nullptr;
    if (found != lookups.size() * static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("a child was not found under its own name");
    state.SetItemsProcessed(static_cast<std::int64_t>(found));
    state.counters["lookups_per_iteration"] = static_cast<double>(lookups.size());
}
BENCHMARK(ChildByNameInTheGameScene)->Unit(benchmark::kMicrosecond);

// The lookups the HUD's update makes every frame, written as the game writes them (literals):
// the player under the root, then four of the player's children. One iteration is all five.
void ChildByLiteralNameOnTheHud(benchmark::State& state)
{
    SessionConfig config;
    config.ads = false;
    config.seed = 5;
    GameSession session(std::move(config));
    session.start("Game");
    for (int i = 0; i < 60 * 10; ++i) session.frame(1.0 / 60.0);
    const Node* root = session.tree().root();
    std::size_t found = 0;
    for (auto _ : state) {
        const Node* player = root->child("Player");
        benchmark::DoNotOptimize(player);
        found += player && player->child("FloorCount") && player->child("OpenSettings") && player->child("HUD") &&
                 player->child("Notifications");
    }
    if (found != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("the player or one of its children is missing");
}
BENCHMARK(ChildByLiteralNameOnTheHud)->Unit(benchmark::kNanosecond);

// The tag search behaviours start from ("Player"): a walk of the game scene in update order.
void FindWithTagInTheGameScene(benchmark::State& state)
{
    SessionConfig config;
    config.ads = false;
    config.seed = 5;
    GameSession session(std::move(config));
    session.start("Game");
    for (int i = 0; i < 60 * 10; ++i) session.frame(1.0 / 60.0);
    for (auto _ : state) benchmark::DoNotOptimize(session.tree().findWithTag("Player"));
    if (session.tree().findWithTag("Player") == nullptr) state.SkipWithError("the game scene has no player");
}
BENCHMARK(FindWithTagInTheGameScene)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace mh
