#pragma once

#include "draw/AssetCaches.h"
#include "draw/DrawList.h"
#include "draw/FrameChange.h"
#include "draw/Letterbox.h"
#include "draw/SpriteFile.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace mh {

class FontSet;

// The dark of the bars beside a letterboxed screen, and of the screen behind the scene.
inline constexpr SDL_Color kBarColour{7, 6, 10, 255};
inline constexpr SDL_Color kScreenColour{14, 11, 18, 255};

// Draws a draw list with an SDL renderer: every item as two triangles, so rotation and scale come
// for free; sprites nearest-neighbour, text rendered at the size it lands on the output.
class Painter {
public:
    Painter(SDL_Renderer* renderer, FontSet& fonts, SpriteCache& sprites);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // The whole output, or the pixels of `area`: then only the area holds the new frame, and
    // pixels around it may be drawn over, so only the area is to be presented.
    void paint(const std::vector<DrawItem>& items, int outputWidth, int outputHeight, const PixelBox* area = nullptr);

private:
    SDL_Texture* sprite(const std::string& name);
    SDL_Texture* textLine(const std::string& line, int pixelSize, bool bold);
    void quad(const DrawItem& item, SDL_Texture* texture);
    bool uprightQuad(const Vec2 (&corners)[4], const DrawItem& item, SDL_Texture* texture, SDL_Color colour);
    void ellipse(const DrawItem& item);
    void textItem(const DrawItem& item);
    void evictUnusedText();

    struct CachedText {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    FontSet& fonts_;
    SpriteCache& sprites_;
    Letterbox box_;
    std::uint64_t frame_ = 0;
    std::map<std::string, SDL_Texture*> spriteTextures_;
    std::map<SDL_Texture*, bool> opaque_;  // sprites with no see-through pixel can skip blending
    std::map<std::tuple<std::string, int, bool>, CachedText, std::less<>> textTextures_;  // found without a copy
};

}  // namespace mh
