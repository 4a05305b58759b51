#pragma once

#include "app/Motion.h"
#include "client/FontSet.h"
#include "client/Painter.h"
#include "draw/LayoutContrast.h"
#include "draw/Letters.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mh {

class Node;

// Writes what `renderer` holds now as a PNG; false (with a line on stderr) when it cannot.
bool saveRendererPng(SDL_Renderer* renderer, const std::string& path);

// Draws the tree with the client's own drawing code into a picture in memory, no display needed:
// the headless runner's screenshots, the tour and the benchmarks.
class OffscreenFrame {
public:
    // `sprites` is the folder of the sprite files (assets/sprites).
    OffscreenFrame(const std::filesystem::path& sprites, int width, int height);
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    void draw(Node& root);
    bool save(const std::string& path);
    // What the layout check finds in the frame last drawn; ask before the tree moves on.
    std::vector<std::string> layoutFaults();
    SDL_Surface* surface() const { return surface_; }

private:
    DrawnPicture picture() const;

    SpriteCache sprites_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FontSet> fonts_;
    std::unique_ptr<LetteredMeasure> measure_;
    Motion motion_;  // followed from one picture to the next, so a filmstrip shows it
    std::unique_ptr<TextFitCache> texts_;
    std::unique_ptr<Painter> painter_;
    std::vector<DrawItem> drawn_;
    Vec2 screen_;
};

}  // namespace mh
