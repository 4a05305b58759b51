#include "client/FontSet.h"
#include "client/Painter.h"
#include "client/Snapshot.h"
#include "draw/FrameChange.h"
#include "support/HeadlessFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace mh {
namespace {

// A picture in memory with the client's painter on it.
struct Canvas {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<Painter> painter;
    Canvas(int w, int h, FontSet& fonts, SpriteCache& sprites)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)),
          painter(std::make_unique<Painter>(renderer, fonts, sprites))
    {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);  // copied as it is, never blended
    }
    ~Canvas()
    {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    long differingPixels(const Canvas& other) const
    {
        long n = 0;
        for (int y = 0; y < surface->h; ++y) {
            const auto* a = static_cast<const std::uint32_t*>(surface->pixels) + y * surface->pitch / 4;
            const auto* b = static_cast<const std::uint32_t*>(other.surface->pixels) + y * other.surface->pitch / 4;
            for (int x = 0; x < surface->w; ++x) n += a[x] != b[x];
        }
        return n;
    }
};

struct Case {
    const char* scene;
    int width, height;
};

class PartialRedraw : public ::testing::TestWithParam<Case> {};

// A screen kept up by drawing only what each frame changed holds, pixel for pixel, the picture
// that drawing the whole of what it claims to show gives: nothing stale is left behind by a
// flame, a rocking ornament, a fading line or a label that changes.
TEST_P(PartialRedraw, AScreenDrawnPieceByPieceMatchesOneDrawnWhole)
{
    const Case c = GetParam();
    FontSet fonts;
    TextFitCache texts(fonts);
    SpriteCache sprites = makeSpriteCache(std::filesystem::path(MURKHOLLOW_ASSETS) / "sprites");
    Canvas drawing(c.width, c.height, fonts, sprites), kept(c.width, c.height, fonts, sprites),
        whole(c.width, c.height, fonts, sprites);
    test::Headless game;
    game.start(c.scene);
    ShownFrame shown;
    const Letterbox box = Letterbox::fit(static_cast<float>(c.width), static_cast<float>(c.height));
    int partial = 0, still = 0;
    for (int frame = 0; frame < 600; ++frame) {
        game.frames(1);
        const auto items = buildDrawList(*game.root(), texts, &sprites);
        const FrameChange change = shown.change(items, box);
        still += !change.any;
        partial += change.any && !change.whole;
        if (change.any) {
            drawing.painter->paint(items, c.width, c.height, change.whole ? nullptr : &change.area);
            SDL_RenderFlush(drawing.renderer);
            // What the window presents: the area (or all) of what was drawn.
            SDL_Rect area{change.area.left, change.area.top, change.area.right - change.area.left,
                          change.area.bottom - change.area.top};
            SDL_BlitSurface(drawing.surface, change.whole ? nullptr : &area, kept.surface,
                            change.whole ? nullptr : &area);
            shown.drawn(items, change);
        }
        if (frame % 25 == 24) {
            whole.painter->paint(shown.items(), c.width, c.height);
            SDL_RenderFlush(whole.renderer);
            ASSERT_EQ(kept.differingPixels(whole), 0) << c.scene << ", frame " << frame;
        }
    }
    EXPECT_GT(partial, 10) << "the scene should keep changing in parts";
    EXPECT_GT(still, 10) << "some frames should change nothing that shows";
}

INSTANTIATE_TEST_SUITE_P(Scenes, PartialRedraw,
                         ::testing::Values(Case{"Title", 720, 1280}, Case{"Game", 720, 1280}, Case{"Title", 450, 800},
                                           Case{"Game", 1000, 900}),
                         [](const auto& i) {
                             return std::string(i.param.scene) + std::to_string(i.param.width) + "x" +
                                    std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace mh
