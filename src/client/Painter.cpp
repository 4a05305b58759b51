#include "client/Painter.h"

#include "client/FontSet.h"
#include "scene/RectMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mh {

namespace {

SDL_Color bytes(Color c)
{
    auto b = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, FontSet& fonts, SpriteCache& sprites)
    : renderer_(renderer), fonts_(fonts), sprites_(sprites)
{
}

Painter::~Painter()
{
    for (auto& [name, texture] : spriteTextures_)
        if (texture) SDL_DestroyTexture(texture);
    for (auto& [key, cached] : textTextures_) SDL_DestroyTexture(cached.texture);
}

SDL_Texture* Painter::sprite(const std::string& name)
{
    if (auto it = spriteTextures_.find(name); it != spriteTextures_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (auto pixels = sprites_.get(name)) {
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, pixels->width,
                                    pixels->height);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, pixels->rgba.data(), pixels->width * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);  // pixel art stays crisp
        }
    }
    spriteTextures_.emplace(name, texture);
    return texture;
}

SDL_Texture* Painter::textLine(const std::string& line, int pixelSize, bool bold)
{
    auto key = std::make_tuple(line, pixelSize, bold);
    if (auto it = textTextures_.find(key); it != textTextures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(fonts_.at(pixelSize, bold), line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    textTextures_.emplace(std::move(key), CachedText{texture, frame_});
    return texture;
}

void Painter::evictUnusedText()
{
    // Labels that count up (health, coins) leave a texture per value behind; drop the stale ones.
    for (auto it = textTextures_.begin(); it != textTextures_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            SDL_DestroyTexture(it->second.texture);
            it = textTextures_.erase(it);
        } else {
            ++it;
        }
    }
}

void Painter::quad(const DrawItem& item, SDL_Texture* texture)
{
    SDL_Color colour = bytes(item.color);
    const float u0 = item.uv[0], v0 = item.uv[1], u1 = item.uv[2], v1 = item.uv[3];
    const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = box_.toOutput(item.corners[static_cast<std::size_t>(i)]);
        vertices[i] = {{p.x, p.y}, colour, uv[i]};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

void Painter::ellipse(const DrawItem& item)
{
    constexpr int kSegments = 28;
    const Vec2 o = item.corners[0];
    const Vec2 ax{item.corners[1].x - o.x, item.corners[1].y - o.y};
    const Vec2 ay{item.corners[3].x - o.x, item.corners[3].y - o.y};
    auto at = [&](float u, float v) { return box_.toOutput({o.x + ax.x * u + ay.x * v, o.y + ax.y * u + ay.y * v}); };
    SDL_Color colour = bytes(item.color);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Vec2 c = at(0.5f, 0.5f);
    vertices.push_back({{c.x, c.y}, colour, {0, 0}});
    for (int i = 0; i <= kSegments; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        Vec2 p = at(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        vertices.push_back({{p.x, p.y}, colour, {0, 0}});
        if (i > 0) indices.insert(indices.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Painter::paint(const std::vector<DrawItem>& items, int outputWidth, int outputHeight)
{
    ++frame_;
    box_ = Letterbox::fit(static_cast<float>(outputWidth), static_cast<float>(outputHeight));
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, kBarColour.r, kBarColour.g, kBarColour.b, 255);
    SDL_RenderClear(renderer_);
    Vec2 topLeft = box_.toOutput({0, kScreenHeight});
    SDL_Rect screen{static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
                    static_cast<int>(std::lround(kScreenWidth * box_.scale)),
                    static_cast<int>(std::lround(kScreenHeight * box_.scale))};
    SDL_SetRenderDrawColor(renderer_, kScreenColour.r, kScreenColour.g, kScreenColour.b, 255);
    SDL_RenderFillRect(renderer_, &screen);
    SDL_RenderSetClipRect(renderer_, &screen);

    for (const DrawItem& item : items) {
        switch (item.kind) {
        case DrawItem::Kind::Quad: quad(item, nullptr); break;
        case DrawItem::Kind::Ellipse: ellipse(item); break;
        case DrawItem::Kind::Sprite: {
            SDL_Texture* texture = sprite(item.name);
            // A sprite that would not load is reported once and drawn as its plain colour.
            quad(item, texture);
            break;
        }
        case DrawItem::Kind::TextLine: {
            int pixels = static_cast<int>(std::lround(item.size * box_.scale));
            if (pixels < 1) break;
            if (SDL_Texture* texture = textLine(item.name, std::min(pixels, 400), item.bold)) quad(item, texture);
            break;
        }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    evictUnusedText();
}

}  // namespace mh
