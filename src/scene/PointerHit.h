#pragma once

#include "scene/Geometry.h"

namespace mh {

class Node;

// What a pointer at one screen point reaches. The topmost node that takes the pointer (an image
// that is a raycast target, a button or a toggle) decides; the press then goes to the nearest
// button or toggle at or above it, so a card's picture presses the card, and a panel's background
// swallows the press instead of letting it through to the cards beneath.
struct PointerHit {
    Node* topmost = nullptr;    // the node drawn on top under the point, if any takes the pointer
    Node* pressable = nullptr;  // the active, interactable button or toggle that a press reaches
    Node* hoverable = nullptr;  // the nearest node at or above `topmost` with pointer enter/exit
};

// Later siblings are drawn over earlier ones and children over their parent, so the search runs
// backwards through that order. Inactive subtrees and rects turned edge-on are skipped.
PointerHit hitTest(Node& root, Vec2 screenPoint);

}  // namespace mh
