#include "app/GameSession.h"
#include "draw/DrawList.h"
#include "client/FontSet.h"
#include "client/Snapshot.h"
#include "scene/SceneTree.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace mh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The first floor of a new run, dealt and waiting for the player.
std::unique_ptr<GameSession> fight()
{
    auto session = std::make_unique<GameSession>(SessionConfig{});
    session->start("Game");
    for (int i = 0; i < 150; ++i) session->frame(kFrame);
    return session;
}

// Laying the fight out: every node's box, the fitted labels, the sprites' shapes.
void DrawListOfAFightFrame(benchmark::State& state)
{
    auto session = fight();
    FontSet fonts;
    TextFitCache texts(fonts);
    AssetCache<SpritePixels> sprites = makeSpriteCache(std::filesystem::path(MURKHOLLOW_ASSETS) / "sprites");
    buildDrawList(*session->tree().root(), texts, &sprites);
    for (auto _ : state) benchmark::DoNotOptimize(buildDrawList(*session->tree().root(), texts, &sprites));
}
BENCHMARK(DrawListOfAFightFrame)->Unit(benchmark::kMicrosecond);

// The whole drawing of a fight frame at 720 x 1280 with SDL's software renderer, no GPU: the
// ceiling of what a frame costs where there is no graphics card.
void DrawAFightFrameInSoftware(benchmark::State& state)
{
    auto session = fight();
    OffscreenFrame frame(std::filesystem::path(MURKHOLLOW_ASSETS) / "sprites", 720, 1280);
    frame.draw(*session->tree().root());
    for (auto _ : state) frame.draw(*session->tree().root());
}
BENCHMARK(DrawAFightFrameInSoftware)->Unit(benchmark::kMillisecond);

// From nothing to the title's first frame drawn: the session, the scene files, the fonts, the
// sprites the title uses, one frame and its picture.
void StartUpToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        GameSession session{SessionConfig{}};
        session.start("Title");
        session.frame(kFrame);
        OffscreenFrame frame(std::filesystem::path(MURKHOLLOW_ASSETS) / "sprites", 720, 1280);
        frame.draw(*session.tree().root());
    }
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mh
