#pragma once

#include "draw/DrawList.h"
#include "draw/LayoutContrast.h"

#include <string>
#include <vector>

namespace mh {

// The smallest text a player is asked to read, in logical pixels of the 720-wide screen.
inline constexpr float kMinReadableTextSize = 22;
// The smallest control a fingertip hits, both ways: 44 CSS px on a 360-wide phone.
inline constexpr float kMinTapSize = 88;

// Reads a draw list as a player would and names what cannot be read or reached: two visible texts
// over each other, a text that overflows its rect or runs off the screen, a label below the
// readable size, a text size off the type scale, a control or label wholly covered by something drawn later, a control
// that reaches past the screen, a control whose tap area is narrower or lower than a fingertip. What lies wholly under
// a full-screen picture (an open panel) or wholly past an edge of the screen is not seen, so it is not checked. Each
// fault is one line naming the nodes; none: the screen is readable. With the sprites given, a picture hides only where
// its own pixels are opaque (a frame's middle, the air around a crossbow hide nothing); without them, its whole rect
// does. With the frame as it was painted, each label's letters must also stand out from what is drawn beneath them
// (LayoutContrast.h). The type scale is the one the list was fitted in (TextFitCache::scale()).
std::vector<std::string> checkLayout(const std::vector<DrawItem>& items, Vec2 screenSize,
                                     AssetCache<SpritePixels>* sprites = nullptr,
                                     const DrawnFrames* frames = nullptr, const TypeScale& typeScale = kTypeScale);

// "HUD/ActionCards/Slash/CardName": the names from under the root down to the node.
std::string nodePath(const Node* node);

}  // namespace mh
