#include "client/Snapshot.h"

#include "client/PngWriter.h"
#include "draw/LayoutCheck.h"
#include "scene/Node.h"
#include "scene/RectMath.h"

#include <iostream>
#include <stdexcept>

namespace mh {

bool saveRendererPng(SDL_Renderer* renderer, const std::string& path)
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        std::cerr << "murkhollow: cannot read the frame for " << path << ": " << SDL_GetError() << "\n";
        return false;
    }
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
    painter_.reset();
    texts_.reset();
    measure_.reset();
    fonts_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void OffscreenFrame::draw(Node& root)
{
    drawn_ = buildDrawList(root, *texts_, &sprites_);
    screen_ = screenBoxOf(root).size;
    painter_->paint(drawn_, surface_->w, surface_->h);
    SDL_RenderFlush(renderer_);
}

std::vector<std::string> OffscreenFrame::layoutFaults() { return checkLayout(drawn_, screen_, &sprites_); }

bool OffscreenFrame::save(const std::string& path) { return saveRendererPng(renderer_, path); }

}  // namespace mh
