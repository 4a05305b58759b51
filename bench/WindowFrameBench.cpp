#include "AllocationCount.h"

#include "app/GameSession.h"
#include "app/Motion.h"
#include "client/FontSet.h"
#include "client/Painter.h"
#include "draw/FrameChange.h"
#include "draw/Letters.h"
#include "scene/SceneTree.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

namespace mh {
namespace {

// The window's frame as the client runs it, without the present: the game's frame, the draw list
// built into the same items with the motion over it, the change against what the screen shows, the changed part painted
// by SDL's software renderer into a 720 x 1280 surface. A fight waiting for the player, after a minute of such frames
// (every cache filled); the counter is the heap allocations per frame.
void SteadyWindowFrame(benchmark::State& state)
{
    SessionConfig config;
    config.ads = false;
    config.seed = 5;
    GameSession session(std::move(config));
    session.start("Game");
    const auto sprites = defaultAssetFolder() / "sprites";
    SpriteCache spriteCache = makeSpriteCache(sprites);
    FontSet fonts;
    const LetteredMeasure measure(loadLetters(sprites), fonts);
    TextFitCache texts(measure);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        Painter painter(renderer, fonts, spriteCache);
        ShownFrame shown;
        std::vector<DrawItem> items;
        Motion motion;
        const Letterbox box = Letterbox::fit(720, 1280);
        auto frame = [&] {
            session.frame(1.0 / 60.0);
            buildDrawList(*session.tree().root(), texts, &spriteCache, items);
            motion.apply(session.tree(), texts, &spriteCache, items);
            const FrameChange change = shown.change(items, box);
            if (!change.any) return;
            painter.paint(items, 720, 1280, change.whole ? nullptr : &change.area);
            shown.drawn(items, change);
        };
        for (int i = 0; i < 60 * 60; ++i) frame();
        std::uint64_t frames = 0;
        const std::uint64_t before = bench::allocationsOnThisThread();
        for (auto _ : state) {
            frame();
            ++frames;
        }
        const std::uint64_t allocations = bench::allocationsOnThisThread() - before;
        state.counters["allocs_per_frame"] =
            frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
        state.counters["items"] = static_cast<double>(items.size());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(SteadyWindowFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace mh
