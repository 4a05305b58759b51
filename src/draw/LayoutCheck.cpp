#include "draw/LayoutCheck.h"

#include "draw/Palette.h"

#include "scene/Node.h"
#include "scene/RectMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace mh {

namespace {

// Below this alpha an item is too faint to be read or to hide anything; above the other it hides
// what lies under it.
constexpr float kSeen = 0.1f;
constexpr float kOpaque = 0.9f;
constexpr float kEdge = 0.5f;  // logical pixels an item may reach past the screen edge by rounding

Vec2 lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The point at u across and v up the item's quad (corners bottom-left, bottom-right, top-right, top-left).
Vec2 at(const DrawItem& item, float u, float v)
{
    // Blends along the bottom and top edges first, then between them, so a turned quad works as
    // well as an upright one.
    const auto& c = item.corners;
    return lerp(lerp(c[0], c[1], u), lerp(c[3], c[2], u), v);
}

// Positive when b lies left of the line from o to a (y up), 0 when it lies on it; the size is
// twice the area of the triangle.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Holds for a convex quad wound either way, so a mirrored item works too, and a point on an edge
// counts as inside. A quad folded to a point gives 0 on every side and would hold any point, which
// is why shows and hides ask for an area first.
bool inside(const std::array<Vec2, 4>& quad, Vec2 p)
{
    bool anyPositive = false, anyNegative = false;
    for (std::size_t i = 0; i < 4; ++i) {
        float side = cross(quad[i], quad[(i + 1) % 4], p);
        anyPositive = anyPositive || side > 0;
        anyNegative = anyNegative || side < 0;
    }
    return !(anyPositive && anyNegative);
}

// A text line's quad holds the whole line height; the letters stand in its middle part.
std::array<Vec2, 4> letters(const DrawItem& text)
{
    return {at(text, 0, 0.2f), at(text, 1, 0.2f), at(text, 1, 0.8f), at(text, 0, 0.8f)};
}

bool isText(const DrawItem& item) { return item.kind == DrawItem::Kind::TextLine; }

float area(const DrawItem& item)
{
    // Two triangles that share a diagonal; each cross is twice a triangle's area, hence the
    // halving.
    const auto& c = item.corners;
    return std::abs(cross(c[0], c[1], c[2]) + cross(c[0], c[2], c[3])) / 2;
}

// A scale of 0 hides an element by folding it to a point: it is drawn, but nothing shows.
bool shows(const DrawItem& item) { return item.color.a >= kSeen && area(item) >= 1; }

bool hides(const DrawItem& item)
{
    return !isText(item) && !item.letter && !item.passing && item.kind != DrawItem::Kind::Ellipse &&
           item.color.a >= kOpaque && area(item) >= 1;
}

bool withinOrSame(const Node* node, const Node* ancestor)
{
    // A null node or a null ancestor gives false.
    for (const Node* n = node; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

// Laid out wholly past an edge (the locked crossbows are kept there): not on show at all.
bool beyondScreen(const DrawItem& item, Vec2 screen)
{
    // All four corners must be past the same edge: an item with corners beyond opposite edges may
    // still cross the screen.
    auto all = [&](auto past) { return std::all_of(item.corners.begin(), item.corners.end(), past); };
    return all([](Vec2 p) { return p.x <= 0; }) || all([](Vec2 p) { return p.y <= 0; }) ||
           all([&](Vec2 p) { return p.x >= screen.x; }) || all([&](Vec2 p) { return p.y >= screen.y; });
}

bool offScreen(const DrawItem& item, Vec2 screen)
{
    // One corner outside is enough here, while beyondScreen needs all four.
    return std::any_of(item.corners.begin(), item.corners.end(), [&](Vec2 p) {
        return p.x < -kEdge || p.y < -kEdge || p.x > screen.x + kEdge || p.y > screen.y + kEdge;
    });
}

std::string quoted(const DrawItem& item)
{
    if (isText(item)) return "'" + item.name + "' (" + nodePath(item.node) + ")";
    return nodePath(item.node);
}

// Where a screen point falls in an item's picture, as a pixel; the quad is a turned and scaled rect.
std::optional<std::pair<int, int>> pixelAt(const DrawItem& item, const SpritePixels& pixels, Vec2 p)
{
    const auto& c = item.corners;
    // Solves p = c[0] + u * across + v * up for u and v. The determinant nears 0 when the quad is
    // folded flat and has no single answer; hidesAt takes the empty result as opaque.
    const Vec2 across{c[1].x - c[0].x, c[1].y - c[0].y}, up{c[3].x - c[0].x, c[3].y - c[0].y};
    const float det = across.x * up.y - across.y * up.x;
    if (std::abs(det) < 1e-6f || pixels.width <= 0 || pixels.height <= 0) return std::nullopt;
    const Vec2 d{p.x - c[0].x, p.y - c[0].y};
    const float u = (d.x * up.y - d.y * up.x) / det, v = (across.x * d.y - across.y * d.x) / det;
    const float tx = item.uv[0] + u * (item.uv[2] - item.uv[0]);
    // uv[3] belongs to the bottom edge: with uv[1] = 0 and uv[3] = 1, v = 0.25 gives ty = 0.75,
    // row 75 of 100.
    const float ty = item.uv[3] + v * (item.uv[1] - item.uv[3]);  // texture rows run from the top
    // At u = 1 the product can equal the width, one past the last column, so it is clamped.
    const int x = std::clamp(static_cast<int>(tx * static_cast<float>(pixels.width)), 0, pixels.width - 1);
    const int y = std::clamp(static_cast<int>(ty * static_cast<float>(pixels.height)), 0, pixels.height - 1);
    return std::pair{x, y};
}

class Checker {
public:
    Checker(const std::vector<DrawItem>& items, Vec2 screen, AssetCache<SpritePixels>* sprites,
            const DrawnFrames* frames, const TypeScale& typeScale)
        : items_(items),
          screen_(screen),
          sprites_(sprites),
          frames_(frames),
          typeScale_(typeScale)
    {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (hides(items[i]) && coversScreen(items[i]) && hidesAt(items[i], {screen.x / 2, screen.y / 2}))
                backdrops_.push_back(i);
            else if (shows(items[i]) && !isText(items[i]) && coversScreen(items[i]) && takesTaps(items[i]))
                modalCovers_.push_back(i);
        }
    }

    std::vector<std::string> run()
    {
        std::vector<std::size_t> texts;
        std::map<const Node*, std::vector<std::size_t>> controls;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const DrawItem& item = items_[i];
            if (!shows(item) || item.passing || behindBackdrop(i) || beyondScreen(item, screen_)) continue;
            checkPalette(item);
            if (isText(item)) {
                checkText(i);
                texts.push_back(i);
            } else if (item.role == DrawItem::Role::Control) {
                controls[item.node].push_back(i);
            } else {
                shownPictures_.push_back(i);
            }
        }
        for (const auto& [node, parts] : controls) checkControl(node, parts);
        for (const Node* node : pressedThrough(texts, controls)) checkTapSize(node);
        checkOverlaps(texts);
        return std::move(faults_);
    }

private:
    // A point in logical pixels, and whether an item drawn later hides it.
    struct Sample {
        Vec2 point;
        bool hidden;
    };

    bool coversScreen(const DrawItem& item) const
    {
        // The quad is convex, so holding the four corners means holding the whole screen. They are
        // drawn in by kEdge to let a picture fall short by rounding.
        const Vec2 corners[4] = {{kEdge, kEdge},
                                 {screen_.x - kEdge, kEdge},
                                 {screen_.x - kEdge, screen_.y - kEdge},
                                 {kEdge, screen_.y - kEdge}};
        return std::all_of(std::begin(corners), std::end(corners), [&](Vec2 p) { return inside(item.corners, p); });
    }

    // A see-through cover over the whole screen that takes every tap (a message waiting to be
    // closed) dims what lies beneath on purpose: that is not what the player is asked to read now.
    static bool takesTaps(const DrawItem& item)
    {
        const Node* n = item.node;
        return n && (n->button() || (n->image() && n->image()->raycastTarget));
    }

    bool underModalCover(std::size_t i) const
    {
        return std::any_of(modalCovers_.begin(), modalCovers_.end(), [&](std::size_t c) { return c > i; });
    }

    bool behindBackdrop(std::size_t i) const
    {
        // List order is drawing order, so only a backdrop with a higher index lies over the item.
        return std::any_of(backdrops_.begin(), backdrops_.end(), [&](std::size_t b) { return b > i; });
    }

    // The first item drawn after `i` that hides the point, leaving out a control's own insides.
    std::optional<std::size_t> hiderOf(std::size_t i, Vec2 p) const
    {
        const DrawItem& item = items_[i];
        for (std::size_t k = i + 1; k < items_.size(); ++k) {
            const DrawItem& over = items_[k];
            // The cheap tests come first; hidesAt may have to fetch the picture.
            if (!hides(over) || !inside(over.corners, p) || !hidesAt(over, p)) continue;
            // An icon within a button lies over its face without taking the button away from the
            // player. Texts get no such exception.
            if (item.role == DrawItem::Role::Control && withinOrSame(over.node, item.node)) continue;
            return k;
        }
        return std::nullopt;
    }

    // Whether the picture's own pixel at the point is opaque; a plain quad is opaque all over.
    bool hidesAt(const DrawItem& item, Vec2 p) const
    {
        // With no pixels to look at, the whole rect counts as opaque.
        if (item.kind != DrawItem::Kind::Sprite || !sprites_) return true;
        auto pixels = sprites_->get(item.name);
        if (!pixels) return true;
        auto at = pixelAt(item, *pixels, p);
        // The low byte is compared as the pixel's opacity: 0xE6 is 230 of 255, about 0.9, in step
        // with kOpaque.
        return !at || (pixels->at(at->first, at->second) & 0xFFu) >= 0xE6u;
    }

    // Points in rows across an item, the rows spread from `from` to `to` of its height; named
    // where they are asked for, since the figures all look alike.
    struct Grid {
        int across = 1;
        int rows = 1;
        float from = 0;
        float to = 1;
    };
    std::vector<Sample> samples(std::size_t i, Grid grid) const
    {
        std::vector<Sample> out;
        for (int y = 0; y < grid.rows; ++y) {
            for (int x = 0; x < grid.across; ++x) {
                float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(grid.across);
                float v =
                    grid.from + (grid.to - grid.from) * (static_cast<float>(y) + 0.5f) / static_cast<float>(grid.rows);
                Vec2 p = at(items_[i], u, v);
                out.push_back({p, hiderOf(i, p).has_value()});
            }
        }
        return out;
    }

    // One line per rule and node: a label of several lines breaks a rule once.
    void fault(const std::string& rule, const Node* node, const std::string& detail)
    {
        if (told_.insert({rule, node}).second) faults_.push_back(rule + ": " + detail);
    }

    void checkText(std::size_t i)
    {
        const DrawItem& item = items_[i];
        if (!item.fits) fault("text overflows its rect", item.node, quoted(item));
        if (offScreen(item, screen_)) fault("text runs off the screen", item.node, quoted(item));
        if (item.role == DrawItem::Role::Label && item.size < kMinReadableTextSize - 0.05f) {
            std::ostringstream size;
            size << std::lround(item.size * 10) / 10.0;
            fault("text below " + std::to_string(static_cast<int>(kMinReadableTextSize)) + " px", item.node,
                  size.str() + " px " + quoted(item));
        }
        if (item.fitted > 0 && !onTypeScale(item.fitted, typeScale_)) {
            std::ostringstream size;
            size << std::lround(item.fitted * 10) / 10.0;
            fault("text size off the type scale", item.node, size.str() + " px " + quoted(item));
        }
        textSamples_[i] = samples(i, {.across = 12, .rows = 3, .from = 0.2f, .to = 0.8f});
        if (item.role == DrawItem::Role::Label) {
            const auto& s = textSamples_[i];
            if (std::all_of(s.begin(), s.end(), [](const Sample& x) { return x.hidden; })) {
                // The middle may show through a slit between the samples; a sample is hidden.
                std::optional<std::size_t> hider = hiderOf(i, at(item, 0.5f, 0.5f));
                if (!hider) hider = hiderOf(i, s.front().point);
                const std::string under = hider ? " under " + quoted(items_[*hider]) : std::string();
                fault("text wholly covered", item.node, quoted(item) + under);
            } else if (frames_ && !underModalCover(i)) checkContrast(item);
        }
    }

    // Every text, tint and plate is one of the palette's named colours, at any alpha; the tints
    // (Plain, Hover, Press) colour sprites only, never letters or a plain plate.
    void checkPalette(const DrawItem& item)
    {
        const Node* n = item.node;
        if (!n) return;
        const Color* source = isText(item) ? (n->text() ? &n->text()->color : nullptr)
                                           : (n->image() ? &n->image()->color : nullptr);
        if (!source) return;
        const auto name = palette::nameOf(*source);
        const bool sprite = !isText(item) && !n->image()->sprite.empty();
        if (name && (sprite || !palette::isTint(*name))) return;
        char hex[8];
        auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", byte(source->r), byte(source->g), byte(source->b));
        fault(name ? "a tint on letters or a plate" : "colour off the palette", n, "'" + nodePath(n) + "' " + hex);
    }

    void checkContrast(const DrawItem& item)
    {
        const std::optional<float> ratio = measuredContrast(item, *frames_);
        const float least = item.size >= kLargeTextSize - 0.05f ? kMinLargeTextContrast : kMinContrast;
        if (!ratio || *ratio >= least) return;
        std::ostringstream detail;
        detail.precision(2);
        detail << std::fixed << *ratio << ":1 " << quoted(item);
        std::ostringstream rule;
        rule << "contrast below " << least << ":1";
        fault(rule.str(), item.node, detail.str());
    }

    void checkControl(const Node* node, const std::vector<std::size_t>& parts)
    {
        bool wholly = true, off = false;
        std::optional<std::size_t> hider;
        for (std::size_t i : parts) {
            off = off || offScreen(items_[i], screen_);
            for (const Sample& s : samples(i, {.across = 8, .rows = 8, .from = 0.05f, .to = 0.95f}))
                wholly = wholly && s.hidden;
            if (!hider) hider = hiderOf(i, at(items_[i], 0.5f, 0.5f));
        }
        if (wholly && hider) fault("control wholly covered", node, nodePath(node) + " under " + quoted(items_[*hider]));
        if (off) fault("control reaches past the screen", node, nodePath(node));
    }

    // The controls a player can press through what is on show: a tap on a picture or label goes to
    // the first button or switch above it, which may draw nothing of its own.
    std::set<const Node*> pressedThrough(const std::vector<std::size_t>& texts,
                                         const std::map<const Node*, std::vector<std::size_t>>& controls) const
    {
        std::set<const Node*> pressed;
        for (const auto& [node, parts] : controls) pressed.insert(node);
        auto add = [&](std::size_t i) {
            for (const Node* n = items_[i].node; n; n = n->parent()) {
                if (n->button() || n->toggle()) {
                    pressed.insert(n);
                    return;
                }
            }
        };
        for (std::size_t i : texts) add(i);
        for (std::size_t i : shownPictures_) add(i);
        return pressed;
    }

    // A tap lands on the control's whole rect, whatever part of it is drawn.
    void checkTapSize(const Node* node)
    {
        const NodeBox box = boxOf(*node);
        const Vec2 origin = box.toScreen.apply({0, 0});
        auto length = [&](Vec2 corner) {
            const Vec2 p = box.toScreen.apply(corner);
            return std::hypot(p.x - origin.x, p.y - origin.y);
        };
        const float wide = length({box.size.x, 0}), high = length({0, box.size.y});
        if (wide >= kMinTapSize - 0.5f && high >= kMinTapSize - 0.5f) return;
        fault("control below " + std::to_string(static_cast<int>(kMinTapSize)) + " px", node,
              std::to_string(std::lround(wide)) + " x " + std::to_string(std::lround(high)) + " px " + nodePath(node));
    }

    void checkOverlaps(const std::vector<std::size_t>& texts)
    {
        std::set<std::pair<const Node*, const Node*>> told;
        // The list is in drawing order, so the first text of a pair lies under the second. Text
        // never counts as cover, so the first one's points stay visible beneath the second's
        // letters; points hidden by a panel between or above them do not count.
        for (std::size_t a = 0; a < texts.size(); ++a) {
            for (std::size_t b = a + 1; b < texts.size(); ++b) {
                const DrawItem& first = items_[texts[a]];
                const DrawItem& second = items_[texts[b]];
                // Lines of one label are not compared with each other, and a pair of nodes is told
                // once however many lines meet.
                if (first.node == second.node || told.count({first.node, second.node})) continue;
                const auto secondLetters = letters(second);
                const auto& s = textSamples_[texts[a]];
                bool seen = std::any_of(s.begin(), s.end(),
                                        [&](const Sample& x) { return !x.hidden && inside(secondLetters, x.point); });
                if (!seen) continue;
                told.insert({first.node, second.node});
                faults_.push_back("texts overlap: " + quoted(first) + " and " + quoted(second));
            }
        }
    }

    const std::vector<DrawItem>& items_;
    Vec2 screen_;
    AssetCache<SpritePixels>* sprites_;
    const DrawnFrames* frames_;
    TypeScale typeScale_;
    std::vector<std::size_t> backdrops_;
    std::vector<std::size_t> modalCovers_;
    std::vector<std::size_t> shownPictures_;
    // Keyed by the index in items_, not by the place in the list of texts.
    std::map<std::size_t, std::vector<Sample>> textSamples_;
    std::vector<std::string> faults_;
    std::set<std::pair<std::string, const Node*>> told_;
};

}  // namespace

std::string nodePath(const Node* node)
{
    if (!node) return "?";
    std::vector<const std::string*> names;
    // A name that an earlier sibling also bears is written as the child's index, as scripts do.
    std::vector<std::string> steps;
    // Stops below the root, which has no parent, so the root's name stays out of the path; asked
    // for the root itself, the function returns its name.
    for (const Node* n = node; n && n->parent(); n = n->parent()) {
        const Node& parent = *n->parent();
        std::size_t index = 0;
        bool shared = false;
        // The index counts all children from 0: of Card, Title, Card the last becomes #2, while
        // Title keeps its name.
        for (std::size_t i = 0; i < parent.childCount(); ++i) {
            if (parent.child(i) == n) index = i;
            else if (parent.child(i)->name() == n->name()) shared = true;
        }
        steps.push_back(shared ? "#" + std::to_string(index) : n->name());
    }
    if (steps.empty()) return node->name();
    std::string path;
    // The steps were gathered from the node upwards, so they are joined in reverse.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    return path;
}

std::vector<std::string> checkLayout(const std::vector<DrawItem>& items, Vec2 screenSize,
                                     AssetCache<SpritePixels>* sprites, const DrawnFrames* frames,
                                     const TypeScale& typeScale)
{
    return Checker(items, screenSize, sprites, frames, typeScale).run();
}

}  // namespace mh
