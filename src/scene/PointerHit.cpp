/*
 * Finds the frontmost node under a screen point by going down the tree, working out each box from
 * its parent's, then climbs from that node to find what a press and a hover reach.
 */
#include "scene/PointerHit.h"

#include "scene/Node.h"
#include "scene/RectMath.h"

namespace mh {

namespace {

bool takesPointer(const Node& n) { return (n.image() && n.image()->raycastTarget) || n.button() || n.toggle(); }

Node* topmostUnder(Node& node, const NodeBox& box, Vec2 p)
{
    if (!node.activeSelf()) return nullptr;
    // Children are tried even when the point misses this node's box, so one that sticks out can
    // still be hit.
    for (std::size_t i = node.childCount(); i-- > 0;) {
        Node* child = node.child(i);
        if (Node* hit = topmostUnder(*child, childBox(box, child->rect), p)) return hit;
    }
    return takesPointer(node) && box.contains(p) ? &node : nullptr;
}

}  // namespace

PointerHit hitTest(Node& root, Vec2 screenPoint)
{
    PointerHit hit;
    hit.topmost = topmostUnder(root, childBox(screenBoxOf(root), root.rect), screenPoint);
    for (Node* n = hit.topmost; n; n = n->parent()) {
        if (n->button() || n->toggle()) {
            // The first button or toggle takes the press, or blocks it when it is switched off.
            bool interactable = n->button() ? n->button()->interactable : n->toggle()->interactable;
            if (interactable) hit.pressable = n;
            break;
        }
    }
    // Unlike the press, hovering climbs past buttons and toggles.
    for (Node* n = hit.topmost; n && !hit.hoverable; n = n->parent())
        if (n->pointerEvents()) hit.hoverable = n;
    return hit;
}

}  // namespace mh
