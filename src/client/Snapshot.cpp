/*
 * Paints a scene tree into a surface in memory with a software renderer, and reads pixels back for
 * PNG files and the layout check. draw() builds the draw list, lets the motion adjust it, keeps it
 * in drawn_ and paints it; layoutFaults() and save() then work on that last frame. So draw() has
 * to come before either of them.
 */
#include "client/Snapshot.h"

#include "client/PngWriter.h"
#include "draw/LayoutCheck.h"
#include "frontend/TextSizeSetting.h"
#include "platform/Services.h"
#include "scene/Node.h"
#include "scene/RectMath.h"
#include "scene/SceneTree.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <stdexcept>

namespace mh {

bool saveRendererPng(SDL_Renderer* renderer, const std::string& path)
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        std::cerr << "murkhollow: cannot read the frame for " << path << ": " << SDL_GetError() << "\n";
        return false;
    }
    // Four bytes a pixel with no padding between rows, which is why the read below is given w * 4
    // as its pitch: a 100 by 50 output takes 20000 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        std::cerr << "murkhollow: cannot read the frame for " << path << ": " << SDL_GetError() << "\n";
        return false;
    }
    return writePng(path, w, h, pixels);
}

OffscreenFrame::OffscreenFrame(const std::filesystem::path& sprites, int width, int height)
    : sprites_(makeSpriteCache(sprites))
{
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("cannot make an offscreen picture: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // The destructor does not run when a constructor throws, so the surface has to be freed
        // here.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot draw offscreen: ") + SDL_GetError());
    }
    fonts_ = std::make_unique<FontSet>();
    measure_ = std::make_unique<LetteredMeasure>(loadLetters(sprites), *fonts_);
    texts_ = std::make_unique<TextFitCache>(*measure_);
    painter_ = std::make_unique<Painter>(renderer_, *fonts_, sprites_);
}

OffscreenFrame::~OffscreenFrame()
{
    // The painter refers to the renderer and the fonts, so it goes while both still exist; the
    // renderer in turn draws into the surface, which is freed last.
    painter_.reset();
    texts_.reset();
    measure_.reset();
    fonts_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void OffscreenFrame::draw(Node& root)
{
    // The stored text size is read again on each draw, before the list is built, so a changed
    // setting shows in the next picture.
    if (root.tree() && root.tree()->services().prefs)
        texts_->useScale(typeScaleOf(storedTextSize(*root.tree()->services().prefs)));
    drawn_ = buildDrawList(root, *texts_, &sprites_);
    if (root.tree()) motion_.apply(*root.tree(), *texts_, &sprites_, drawn_);
    screen_ = screenBoxOf(root).size;
    painter_->paint(drawn_, surface_->w, surface_->h);
    // SDL may hold drawing commands back in a batch. picture() reads the surface directly, not
    // through the renderer, so they have to be carried out first.
    SDL_RenderFlush(renderer_);
}

DrawnPicture OffscreenFrame::picture() const
{
    DrawnPicture out;
    out.width = surface_->w;
    out.height = surface_->h;
    out.box = Letterbox::fit(static_cast<float>(surface_->w), static_cast<float>(surface_->h));
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    SDL_LockSurface(surface_);
    for (int y = 0; y < out.height; ++y) {
        // Rows are stepped by the surface's pitch in bytes, which may be more than width times
        // four, while the copy is packed with exactly width pixels a row.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * surface_->pitch);
        std::copy(row, row + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
    SDL_UnlockSurface(surface_);
    return out;
}

std::vector<std::string> OffscreenFrame::layoutFaults()
{
    // What lies beneath the texts is the frame painted again without them (lines and letters); the shown frame is then
    // painted back for the screenshot.
    DrawnFrames frames;
    frames.shown = picture();
    std::vector<DrawItem> bare;
    std::copy_if(drawn_.begin(), drawn_.end(), std::back_inserter(bare),
                 [](const DrawItem& item) { return item.kind != DrawItem::Kind::TextLine && !item.letter; });
    painter_->paint(bare, surface_->w, surface_->h);
    SDL_RenderFlush(renderer_);
    frames.withoutText = picture();
    painter_->paint(drawn_, surface_->w, surface_->h);
    SDL_RenderFlush(renderer_);
    return checkLayout(drawn_, screen_, &sprites_, &frames, texts_->scale());
}

bool OffscreenFrame::save(const std::string& path) { return saveRendererPng(renderer_, path); }

}  // namespace mh
