#pragma once

#include "draw/AssetCache.h"
#include "draw/Palette.h"
#include "draw/SpriteFile.h"
#include "draw/TextFit.h"
#include "scene/Geometry.h"

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace mh {

class Node;

// One thing to draw, already placed on the logical screen. Building the list is pure layout, so
// it can be compared frame to frame (nothing changed: nothing to redraw) and checked in tests.
struct DrawItem {
    enum class Kind { Quad, Ellipse, Sprite, TextLine } kind = Kind::Quad;
    // What the item is to the player, for the layout check: a control (a button or switch, a card
    // among them), a label that must be read, a decoration that need not be.
    enum class Role { Plain, Control, Label, Decoration } role = Role::Plain;
    const Node* node = nullptr;           // the node drawn; only good while its frame lasts
    std::array<Vec2, 4> corners{};        // bottom-left, bottom-right, top-right, top-left
    Color color;                          // each channel already clamped to 0..1
    std::string name;                     // Sprite: the sprite's name; TextLine: the line
    std::array<float, 4> uv{0, 0, 1, 1};  // Sprite: u0, v0 (top), u1, v1 (bottom) of the part shown
    float size = 0;                       // TextLine: the font size on the logical screen, scale included
    bool bold = false;
    float anchor = 0.5f;    // TextLine: where along the line it is held: 0 left, 0.5 centre, 1 right
    bool fits = true;       // TextLine: false when the label's text overflows its rect even at the smallest size
    float fitted = 0;       // TextLine: the size it was fitted at, before its node's scale (the type scale's)
    bool lettered = false;  // TextLine: drawn by the letter sprites after it, not by a font
    bool letter = false;    // Sprite: one of those letters; it hides nothing of what lies under it
    bool passing = false;   // drawn by the motion over the screen for a moment: no part of its layout

    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

// How large one pixel of a frame's border is drawn, in logical pixels.
inline constexpr float kFramePixel = 4;

// Remembers how each label was fitted, since the same texts are fitted every frame. Labels are
// sized in the normal type scale and drawn in the one in use: the settings' large text takes
// each of them a step of the large scale up, live, from the next list built.
class TextFitCache {
public:
    explicit TextFitCache(const TextMeasure& measure) : measure_(measure) {}
    const FittedText& fit(const std::string& text, float width, float height, float preferred, bool bold);
    const TextMeasure& measure() const { return measure_; }
    void useScale(const TypeScale& scale);
    const TypeScale& scale() const { return scale_; }

private:
    // Looked up by the text as it stands, without copying it (std::less<> compares a tuple of a
    // string with one of a string_view).
    using Key = std::tuple<std::string, float, float, float, bool>;
    const TextMeasure& measure_;
    TypeScale scale_ = kTypeScale;
    std::map<Key, FittedText, std::less<>> fitted_;
};

// The colours of a switch's track (on and off) and its knob.
struct SwitchLook {
    Color on = palette::Ember;
    Color off = palette::Ash;
    Color knob = palette::Bone;
};

// Everything the tree shows, in drawing order: each active node's image (tinted by its button's
// state), toggle switch and text, then its children, later siblings over earlier ones. Sprites,
// when given, tell which pictures keep their shape inside their rect.
std::vector<DrawItem> buildDrawList(Node& root, TextFitCache& texts, AssetCache<SpritePixels>* sprites = nullptr);
// The same into `items`, whose elements and their strings are reused: the window builds every
// frame's list into the last one's, so a frame like the last allocates nothing.
void buildDrawList(Node& root, TextFitCache& texts, AssetCache<SpritePixels>* sprites, std::vector<DrawItem>& items);

}  // namespace mh
