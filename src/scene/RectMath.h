#pragma once

#include "scene/Geometry.h"

#include <optional>

namespace mh {

class Node;

// The logical screen every scene is laid out on: portrait, y pointing up, origin bottom-left. It is
// always 720 wide; a tall phone gets more height, from 1280 (9:16) up to 1680 (9:21).
inline constexpr float kScreenWidth = 720;
inline constexpr float kScreenHeight = 1280;
inline constexpr float kTallestScreenHeight = 1680;

// The logical height for an output of this size: its own shape, kept between 9:16 and 9:21.
float screenHeightFor(float outputWidth, float outputHeight);

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 then(const Affine2& inner) const;  // this * inner: inner first, then this
    std::optional<Affine2> inverse() const;
    // How much one local unit grows along x and along y, for sizing text and lines.
    float scaleX() const;
    float scaleY() const;
};

// Where a node's rect lands: a map from the rect's own space (origin at its bottom-left corner,
// units of the parent's pixels) to the screen, and the rect's size in that space.
struct NodeBox {
    Affine2 toScreen;
    Vec2 size{kScreenWidth, kScreenHeight};

    Vec2 corner(float u, float v) const { return toScreen.apply({u * size.x, v * size.y}); }
    Vec2 centre() const { return corner(0.5f, 0.5f); }
    // Whether a screen point falls inside the rect, rotation and scale included.
    bool contains(Vec2 screenPoint) const;
};

// The whole logical screen, the box a scene's root is laid out in.
NodeBox screenBox(Vec2 size = {kScreenWidth, kScreenHeight});
// The screen of the tree the node is in (the design size for a node in no tree).
NodeBox screenBoxOf(const Node& node);

// A child's box inside its parent's: anchors as fractions of the parent's size, offsets in pixels,
// then scale and rotation about the child's own centre. Turning about x or y is drawn as the
// edge-on shrink it gives under a straight-on view.
NodeBox childBox(const NodeBox& parent, const RectLayout& rect);

// A node's box through all its ancestors, starting from its tree's screen.
NodeBox boxOf(const Node& node);

}  // namespace mh
