#include "draw/DrawList.h"

#include "draw/Letters.h"
#include "scene/Node.h"
#include "scene/RectMath.h"
#include "scene/SceneTree.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace mh {

namespace {

Color clamped(Color c)
{
    auto unit = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); };
    return {unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The corners of the part of the box between u0..u1 across and v0..v1 up.
std::array<Vec2, 4> cornersOf(const NodeBox& box, float u0, float v0, float u1, float v1)
{
    return {box.corner(u0, v0), box.corner(u1, v0), box.corner(u1, v1), box.corner(u0, v1)};
}

class Builder {
public:
    Builder(TextFitCache& texts, AssetCache<SpritePixels>* sprites, double now, std::vector<DrawItem>& out)
        : texts_(texts),
          sprites_(sprites),
          now_(now),
          out_(out)
    {}

    // Items past the last one kept are let go: the list ends where this frame's drawing did.
    void finish() { out_.resize(count_); }

    void node(Node& n, const NodeBox& box)
    {
        if (!n.activeSelf()) return;
        if (n.image()) image(n, box);
        if (n.toggle()) toggleSwitch(n, *n.toggle(), box);
        if (n.text()) text(n, *n.text(), box);
        for (std::size_t i = 0; i < n.childCount(); ++i) {
            Node* c = n.child(i);
            node(*c, childBox(box, c->rect));
        }
    }

private:
    // A running fade scales the alpha the colour already has (after that is clamped).
    Color faded(Color colour, const AlphaFade& fade) const
    {
        Color c = clamped(colour);
        c.a *= std::clamp(fade.at(now_), 0.0f, 1.0f);
        return c;
    }

    // The next item, filled in place: an element of the last frame's list is reused with its
    // strings, so a frame like the last allocates nothing. It counts once kept.
    DrawItem& slot()
    {
        if (count_ == out_.size()) out_.emplace_back();
        DrawItem& item = out_[count_];
        std::string name = std::move(item.name);
        name.clear();
        item = DrawItem{};
        item.name = std::move(name);
        return item;
    }
    // Keeps the slot just filled, unless it is fully transparent and draws nothing.
    void keep()
    {
        if (out_[count_].color.a > 0) ++count_;
    }
    // A new slot filled as a copy of the kept item at `index`.
    DrawItem& copyOf(std::size_t index)
    {
        DrawItem& item = slot();
        item = out_[index];
        return item;
    }

    // A picture that keeps its shape is drawn in the largest box of that shape centred in the rect.
    NodeBox pictureBox(const Image& img, const NodeBox& box)
    {
        if (img.sprite.empty() || !sprites_) return box;
        auto pixels = sprites_->get(img.sprite.str());
        if (!pixels || pixels->stretch || box.size.x <= 0 || box.size.y <= 0) return box;
        float aspect = static_cast<float>(pixels->width) / static_cast<float>(pixels->height);
        float w = std::min(box.size.x, box.size.y * aspect), h = w / aspect;
        NodeBox inner = box;
        inner.toScreen = box.toScreen.then(Affine2{1, 0, 0, 1, (box.size.x - w) / 2, (box.size.y - h) / 2});
        inner.size = {w, h};
        return inner;
    }

    // The button an image shows: its node's own, or its parent's where the parent names it as its face.
    static const Button* shownButton(const Node& n)
    {
        if (n.button()) return n.button();
        const Button* parent = n.parent() ? n.parent()->button() : nullptr;
        return parent && !parent->face.empty() && parent->face.str() == n.name() ? parent : nullptr;
    }

    void image(const Node& n, const NodeBox& rectBox)
    {
        const Image& img = *n.image();
        const NodeBox box = pictureBox(img, rectBox);
        const Button* button = shownButton(n);
        Color colour = button ? times(img.color, button->tint()) : img.color;
        float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
        float u1 = 1, v1 = 1;
        if (img.fillMethod == FillMethod::Horizontal) u1 = fill;
        if (img.fillMethod == FillMethod::Vertical) v1 = fill;
        if (u1 <= 0 || v1 <= 0) return;
        DrawItem& item = slot();
        item.kind = img.sprite.empty() ? DrawItem::Kind::Quad : DrawItem::Kind::Sprite;
        item.corners = cornersOf(box, 0, 0, u1, v1);
        item.color = faded(colour, img.fade);
        item.name = img.sprite.str();
        if (button) item.name = buttonLook(*button, item.name);
        // Texture rows run from the top: a vertical fill shows the bottom part of the picture.
        item.uv = {0, 1 - v1, u1, 1};
        item.node = &n;
        if (n.button() || n.toggle()) item.role = DrawItem::Role::Control;
        if (img.fillMethod == FillMethod::None && framed(box)) return;
        keep();
    }

    // A kit button shows its pressed or disabled look where its sprite names one.
    std::string buttonLook(const Button& button, std::string sprite)
    {
        if (sprite.empty() || !sprites_) return sprite;
        auto pixels = sprites_->get(sprite);
        if (!pixels) return sprite;
        if (!button.interactable && !pixels->disabled.empty()) return pixels->disabled;
        if (button.state == PressState::Pressed && !pixels->pressed.empty()) return pixels->pressed;
        return sprite;
    }

    // A sprite with a border is drawn as nine parts: the corners at their own size, the edges
    // stretched along their length, the middle both ways, so a frame looks the same on any rect.
    // The whole is the slot just filled, not yet kept.
    bool framed(const NodeBox& box)
    {
        const std::size_t first = count_;
        const DrawItem& whole = out_[first];
        if (!sprites_ || whole.kind != DrawItem::Kind::Sprite) return false;
        auto pixels = sprites_->get(whole.name);
        if (!pixels || pixels->border <= 0 || box.size.x <= 0 || box.size.y <= 0) return false;
        const float edge = static_cast<float>(pixels->border) * kFramePixel;
        const float bx = std::min(edge, box.size.x / 2), by = std::min(edge, box.size.y / 2);
        const float xs[4] = {0, bx / box.size.x, 1 - bx / box.size.x, 1};
        const float ys[4] = {0, by / box.size.y, 1 - by / box.size.y, 1};
        const float bu = static_cast<float>(pixels->border) / static_cast<float>(pixels->width);
        const float bv = static_cast<float>(pixels->border) / static_cast<float>(pixels->height);
        const float us[4] = {0, bu, 1 - bu, 1};
        const float vs[4] = {1, 1 - bv, bv, 0};  // texture rows from the top, rect from the bottom
        if (whole.color.a <= 0) return true;  // fully transparent: none of the parts draws
        // The first part takes the whole's slot; the others are copies of it, made before it changes.
        keep();
        for (int k = 1; k < 9; ++k) {
            copyOf(first);
            keep();
        }
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                DrawItem& part = out_[first + static_cast<std::size_t>(j * 3 + i)];
                part.corners = cornersOf(box, xs[i], ys[j], xs[i + 1], ys[j + 1]);
                part.uv = {us[i], vs[j + 1], us[i + 1], vs[j]};
            }
        }
        return true;
    }

    void toggleSwitch(const Node& n, const Toggle& toggle, const NodeBox& box)
    {
        // A pill at the right end of the rect, twice as wide as it is high, a little in from the
        // edges, with the knob on the side it is set to. The toggle's label belongs to its left.
        float room = std::min(box.size.y, box.size.x / 2);
        if (room <= 0) return;
        float margin = room * 0.12f;
        float h = room - 2 * margin;
        float w = 2 * h;
        float x0 = box.size.x - margin - w, y0 = (box.size.y - h) / 2;
        auto u = [&](float x) { return x / box.size.x; };
        auto v = [&](float y) { return y / box.size.y; };
        SwitchLook look;
        Color track = clamped(toggle.isOn() ? look.on : look.off);
        if (!toggle.interactable) track.a *= 0.5f;
        auto shape = [&](DrawItem::Kind kind, float xa, float ya, float xb, float yb, Color colour) {
            DrawItem& item = slot();
            item.kind = kind;
            item.corners = cornersOf(box, u(xa), v(ya), u(xb), v(yb));
            item.color = colour;
            item.node = &n;
            item.role = DrawItem::Role::Control;
            keep();
        };
        shape(DrawItem::Kind::Ellipse, x0, y0, x0 + h, y0 + h, track);
        shape(DrawItem::Kind::Ellipse, x0 + h, y0, x0 + w, y0 + h, track);
        shape(DrawItem::Kind::Quad, x0 + h / 2, y0, x0 + w - h / 2, y0 + h, track);
        float inset = h * 0.12f;
        float knobX = toggle.isOn() ? x0 + w - h : x0;
        shape(DrawItem::Kind::Ellipse, knobX + inset, y0 + inset, knobX + h - inset, y0 + h - inset,
              clamped(look.knob));
    }

    void text(const Node& n, const Text& t, const NodeBox& box)
    {
        if (t.text.empty() || box.size.x <= 0 || box.size.y <= 0) return;
        // Small sizes are hinted a little wider than the outlines scale; leave them room.
        const FittedText& fitted = texts_.fit(t.text, box.size.x * 0.96f, box.size.y, t.fontSize, t.bold);
        const TextMeasure& m = texts_.measure();
        const LetteredMeasure* lettered = m.lettered();
        float lineHeight = m.lineHeight(fitted.size);
        float top = (box.size.y + lineHeight * static_cast<float>(fitted.lines.size())) / 2;
        float screenScale = box.toScreen.scaleY();
        for (std::size_t i = 0; i < fitted.lines.size(); ++i) {
            const std::string& line = fitted.lines[i];
            if (line.empty()) continue;
            float width = m.width(line, fitted.size, t.bold);
            float x = t.align == TextAlign::Left    ? 0
                      : t.align == TextAlign::Right ? box.size.x - width
                                                    : (box.size.x - width) / 2;
            float y1 = top - lineHeight * static_cast<float>(i);
            DrawItem& item = slot();
            item.kind = DrawItem::Kind::TextLine;
            item.corners = {box.toScreen.apply({x, y1 - lineHeight}), box.toScreen.apply({x + width, y1 - lineHeight}),
                            box.toScreen.apply({x + width, y1}), box.toScreen.apply({x, y1})};
            item.color = faded(t.color, t.fade);
            item.name = line;
            item.size = fitted.size * screenScale;
            item.bold = t.bold;
            item.anchor = t.align == TextAlign::Left ? 0.0f : t.align == TextAlign::Right ? 1.0f : 0.5f;
            item.node = &n;
            item.role = t.decoration ? DrawItem::Role::Decoration : DrawItem::Role::Label;
            item.fits = fitted.fits;
            item.fitted = fitted.size;
            item.lettered = lettered != nullptr;
            if (item.color.a <= 0) continue;  // nor do its letters draw
            const std::size_t lineIndex = count_;
            keep();
            if (lettered) letters(lineIndex, line, *lettered, box, x, y1, fitted.size);
        }
    }

    // The line's letters as sprites of the atlas, each on its own cell of the line; what the
    // letters lack goes as a line of the fallback font, which the layout check reads as decoration.
    // `text` is the line as the fitted text holds it: the pieces point into it, and it stays put
    // while the items it is cut into are added (an item's own string may move with the list).
    void letters(std::size_t lineIndex, const std::string& text, const LetteredMeasure& measure, const NodeBox& box,
                 float x, float top, float size)
    {
        const Letters& font = measure.letters();
        const float lineHeight = measure.lineHeight(size);
        // The letters' rows stand centred in the line's height.
        const float cellTop = top - (lineHeight - size) / 2;
        const float atlasWidth = static_cast<float>(font.atlas.width);
        // Kept per thread, so a frame cuts its lines without allocating.
        thread_local std::vector<LetteredMeasure::Piece> pieces;
        const bool bold = out_[lineIndex].bold;
        measure.pieces(text, size, bold, pieces);
        for (const LetteredMeasure::Piece& piece : pieces) {
            const float x0 = x + piece.x, x1 = x0 + piece.width;
            DrawItem& part = copyOf(lineIndex);
            const DrawItem& line = out_[lineIndex];
            if (piece.glyph) {
                part.kind = DrawItem::Kind::Sprite;
                part.name = kLettersSprite;
                part.letter = true;
                part.lettered = false;
                part.role = DrawItem::Role::Decoration;
                part.corners = {box.toScreen.apply({x0, cellTop - size}), box.toScreen.apply({x1, cellTop - size}),
                                box.toScreen.apply({x1, cellTop}), box.toScreen.apply({x0, cellTop})};
                const float columns = static_cast<float>(piece.columns);
                const float v0 = line.bold ? 0.5f : 0.0f;
                part.uv = {static_cast<float>(piece.glyph->x) / atlasWidth, v0,
                           (static_cast<float>(piece.glyph->x) + columns) / atlasWidth, v0 + 0.5f};
            } else {
                part.name.assign(piece.run);
                part.lettered = false;
                part.role = DrawItem::Role::Decoration;
                part.anchor = 0;
                part.corners = {box.toScreen.apply({x0, top - lineHeight}), box.toScreen.apply({x1, top - lineHeight}),
                                box.toScreen.apply({x1, top}), box.toScreen.apply({x0, top})};
            }
            keep();
        }
    }

    TextFitCache& texts_;
    AssetCache<SpritePixels>* sprites_;
    double now_;
    std::vector<DrawItem>& out_;
    std::size_t count_ = 0;  // the items kept so far this frame
};

}  // namespace

namespace {

// The size a label starts from in `scale`: its own size's step, or with none, the step of the
// normal scale its rect holds, so that large text grows a label of no size of its own too.
float startingSize(float preferred, float height, const TypeScale& scale)
{
    if (preferred > 0) return onScale(preferred, scale);
    if (scale == kTypeScale) return 0;
    auto held = std::upper_bound(kTypeScale.begin(), kTypeScale.end(), std::min(height, kMaxAutoTextSize));
    return held == kTypeScale.begin() ? 0 : onScale(*std::prev(held), scale);
}

}  // namespace

const FittedText& TextFitCache::fit(const std::string& text, float width, float height, float preferred, bool bold)
{
    if (auto it = fitted_.find(std::make_tuple(std::string_view(text), width, height, preferred, bold));
        it != fitted_.end())
        return it->second;
    if (fitted_.size() > 4096) fitted_.clear();  // texts that change every frame must not pile up
    return fitted_
        .emplace(Key{text, width, height, preferred, bold},
                 fitText(text, width, height, startingSize(preferred, height, scale_), bold, measure_, scale_))
        .first->second;
}

void TextFitCache::useScale(const TypeScale& scale)
{
    if (scale == scale_) return;
    scale_ = scale;
    fitted_.clear();
}

void buildDrawList(Node& root, TextFitCache& texts, AssetCache<SpritePixels>* sprites, std::vector<DrawItem>& items)
{
    const double now = root.tree() ? root.tree()->time() : 0.0;
    Builder builder(texts, sprites, now, items);
    builder.node(root, childBox(screenBoxOf(root), root.rect));
    builder.finish();
}

std::vector<DrawItem> buildDrawList(Node& root, TextFitCache& texts, AssetCache<SpritePixels>* sprites)
{
    std::vector<DrawItem> items;
    buildDrawList(root, texts, sprites, items);
    return items;
}

}  // namespace mh
