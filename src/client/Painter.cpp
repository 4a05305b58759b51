#include "client/Painter.h"

#include "client/FontSet.h"
#include "scene/RectMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

namespace mh {

namespace {

SDL_Color bytes(Color c)
{
    auto b = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, FontSet& fonts, SpriteCache& sprites)
    : renderer_(renderer),
      fonts_(fonts),
      sprites_(sprites)
{}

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
        // Upload in the renderer's own format, so drawing never converts pixels on the way.
        SDL_RendererInfo info{};
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.num_texture_formats > 0)
            format = info.texture_formats[0];
        std::vector<std::uint32_t> converted(pixels->rgba.size());
        const int pitch = pixels->width * 4;
        if (SDL_ConvertPixels(pixels->width, pixels->height, SDL_PIXELFORMAT_RGBA8888, pixels->rgba.data(), pitch,
                              format, converted.data(), pitch) != 0) {
            format = SDL_PIXELFORMAT_RGBA8888;
            converted = pixels->rgba;
        }
        texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, pixels->width, pixels->height);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, converted.data(), pitch);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);  // pixel art stays crisp
            opaque_[texture] = std::all_of(pixels->rgba.begin(), pixels->rgba.end(),
                                           [](std::uint32_t p) { return (p & 0xFFu) == 0xFFu; });
        }
    }
    spriteTextures_.emplace(name, texture);
    return texture;
}

SDL_Texture* Painter::textLine(const std::string& line, int pixelSize, bool bold)
{
    if (auto it = textTextures_.find(std::make_tuple(std::string_view(line), pixelSize, bold));
        it != textTextures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(fonts_.at(pixelSize, bold), line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    textTextures_.emplace(std::make_tuple(line, pixelSize, bold), CachedText{texture, frame_});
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
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = box_.toOutput(item.corners[static_cast<std::size_t>(i)]);
    if (uprightQuad(p, item, texture, colour)) return;
    const float u0 = item.uv[0], v0 = item.uv[1], u1 = item.uv[2], v1 = item.uv[3];
    const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {{p[i].x, p[i].y}, colour, uv[i]};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);  // untextured triangles blend by the draw mode
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

// Most of a frame is upright rectangles; drawn as plain fills and copies they cost the software
// renderer a fraction of what two triangles do.
bool Painter::uprightQuad(const Vec2 (&p)[4], const DrawItem& item, SDL_Texture* texture, SDL_Color colour)
{
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (!same(p[0].y, p[1].y) || !same(p[2].y, p[3].y) || !same(p[0].x, p[3].x) || !same(p[1].x, p[2].x)) return false;
    if (p[1].x <= p[0].x || p[0].y <= p[3].y) return false;  // mirrored: leave it to the triangles
    // Whole pixels from rounded edges, so parts laid side by side (a frame's nine) meet exactly.
    const int left = static_cast<int>(std::lround(p[3].x)), top = static_cast<int>(std::lround(p[3].y));
    const int right = static_cast<int>(std::lround(p[1].x)), bottom = static_cast<int>(std::lround(p[0].y));
    if (right <= left || bottom <= top) return true;
    const SDL_Rect dst{left, top, right - left, bottom - top};
    if (!texture) {
        SDL_SetRenderDrawBlendMode(renderer_, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRect(renderer_, &dst);
        return true;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float sx = item.uv[0] * static_cast<float>(tw), sy = item.uv[1] * static_cast<float>(th);
    const float sw = (item.uv[2] - item.uv[0]) * static_cast<float>(tw),
                sh = (item.uv[3] - item.uv[1]) * static_cast<float>(th);
    // A fill that cuts a texel in two needs the exact texture coordinates of the triangles.
    if (!same(sx, std::round(sx)) || !same(sy, std::round(sy)) || !same(sw, std::round(sw)) ||
        !same(sh, std::round(sh)))
        return false;
    SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                 static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
    const bool solid = colour.a == 255 && opaque_.count(texture) && opaque_[texture];
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, colour.a);
    if (solid) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, texture, &src, &dst);
    if (solid) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

void Painter::ellipse(const DrawItem& item)
{
    constexpr int kSegments = 28;
    const Vec2 o = item.corners[0];
    const Vec2 ax{item.corners[1].x - o.x, item.corners[1].y - o.y};
    const Vec2 ay{item.corners[3].x - o.x, item.corners[3].y - o.y};
    auto at = [&](float u, float v) { return box_.toOutput({o.x + ax.x * u + ay.x * v, o.y + ax.y * u + ay.y * v}); };
    SDL_Color colour = bytes(item.color);
    // A fan of triangles round the centre, in arrays of their own size: no allocation per switch.
    std::array<SDL_Vertex, kSegments + 2> vertices{};
    std::array<int, kSegments * 3> indices{};
    Vec2 c = at(0.5f, 0.5f);
    vertices[0] = {{c.x, c.y}, colour, {0, 0}};
    for (int i = 0; i <= kSegments; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        Vec2 p = at(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        vertices[static_cast<std::size_t>(i) + 1] = {{p.x, p.y}, colour, {0, 0}};
        if (i > 0) {
            const auto at3 = static_cast<std::size_t>(i - 1) * 3;
            indices[at3] = 0;
            indices[at3 + 1] = i;
            indices[at3 + 2] = i + 1;
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Painter::textItem(const DrawItem& item)
{
    const int pixels = std::min(400, static_cast<int>(std::lround(item.size * box_.scale)));
    if (pixels < 1) return;
    SDL_Texture* texture = textLine(item.name, pixels, item.bold);
    if (!texture) return;
    // Hinting makes a small size a little wider or narrower than the outline measured for the
    // layout; the line keeps the glyphs' own width, held at its left, centre or right, but is
    // narrowed to the measured width where it would reach out of it.
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const Vec2 bl = item.corners[0], br = item.corners[1], tl = item.corners[3];
    const Vec2 along{br.x - bl.x, br.y - bl.y};
    const float measured = std::hypot(along.x, along.y);
    if (measured <= 0) return;
    const float drawn = static_cast<float>(tw) * item.size / static_cast<float>(pixels);
    const float r = std::min(1.0f, drawn / measured);
    const float u0 = item.anchor * (1 - r), u1 = u0 + r;
    DrawItem fitted = item;
    fitted.corners = {Vec2{bl.x + along.x * u0, bl.y + along.y * u0}, Vec2{bl.x + along.x * u1, bl.y + along.y * u1},
                      Vec2{tl.x + along.x * u1, tl.y + along.y * u1}, Vec2{tl.x + along.x * u0, tl.y + along.y * u0}};
    quad(fitted, texture);
}

void Painter::paint(const std::vector<DrawItem>& items, int outputWidth, int outputHeight, const PixelBox* area)
{
    ++frame_;
    box_ = Letterbox::fit(static_cast<float>(outputWidth), static_cast<float>(outputHeight));
    const SDL_Rect whole{0, 0, outputWidth, outputHeight};
    SDL_Rect redrawn = whole;
    if (area) {
        const SDL_Rect part{area->left, area->top, area->right - area->left, area->bottom - area->top};
        if (!SDL_IntersectRect(&whole, &part, &redrawn)) return;
    }
    SDL_RenderSetClipRect(renderer_, &redrawn);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBarColour.r, kBarColour.g, kBarColour.b, 255);
    SDL_RenderFillRect(renderer_, &redrawn);
    Vec2 topLeft = box_.toOutput({0, box_.height});
    SDL_Rect screen{static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
                    static_cast<int>(std::lround(kScreenWidth * box_.scale)),
                    static_cast<int>(std::lround(box_.height * box_.scale))};
    SDL_SetRenderDrawColor(renderer_, kScreenColour.r, kScreenColour.g, kScreenColour.b, 255);
    SDL_RenderFillRect(renderer_, &screen);
    // The items are clipped to the screen only: a scaled picture cut at the area's edge would be
    // sampled from another texel. Those that reach into the area are drawn whole, so pixels
    // outside it are drawn over too; only the area holds the new frame.
    SDL_RenderSetClipRect(renderer_, &screen);
    const PixelBox areaBox{redrawn.x, redrawn.y, redrawn.x + redrawn.w, redrawn.y + redrawn.h};
    for (const DrawItem& item : items) {
        if (area && !pixelsOf(item, box_).meets(areaBox)) continue;
        switch (item.kind) {
        case DrawItem::Kind::Quad: quad(item, nullptr); break;
        case DrawItem::Kind::Ellipse: ellipse(item); break;
        case DrawItem::Kind::Sprite: {
            SDL_Texture* texture = sprite(item.name);
            // A sprite that would not load is reported once and drawn as its plain colour.
            quad(item, texture);
            break;
        }
        case DrawItem::Kind::TextLine:
            if (!item.lettered) textItem(item);  // the letter sprites after it draw it
            break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    evictUnusedText();
}

}  // namespace mh
