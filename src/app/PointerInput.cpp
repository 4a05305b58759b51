/*
 * Hit-tests each pointer position against the tree's current root and turns the result into button
 * states, enter and exit events, and clicks. A press is remembered until a release, a details
 * panel or a departure ends it, and the other calls read that memory to decide what lights up.
 * With no root, a position is ignored.
 */
#include "app/PointerInput.h"

#include "run/DetailsPanel.h"
#include "scene/Behaviour.h"
#include "scene/PointerHit.h"
#include "scene/SceneTree.h"

#include <algorithm>

namespace mh {

namespace {
void setState(Node* node, PressState state)
{
    // Null and nodes without a button are passed over, so callers need not check what they hand
    // in.
    if (node && node->button()) node->button()->state = state;
}
}  // namespace

void PointerInput::setHovered(Node* node)
{
    if (hovered_.get() == node) return;
    // The old node hears its exit before the new one hears its enter.
    if (hovered_) tree_.pointerExit(hovered_.get());
    hovered_ = node;
    if (node) tree_.pointerEnter(node);
}

void PointerInput::setHighlighted(Node* node)
{
    if (highlighted_.get() != node) setState(highlighted_.get(), PressState::Normal);
    highlighted_ = node;
    if (!node) return;
    // A held press shows pressed only while the pointer is still over the button it began on.
    setState(node, pressed_ && pressed_.get() == node ? PressState::Pressed : PressState::Highlighted);
}

void PointerInput::move(Vec2 point)
{
    if (!tree_.root()) return;
    PointerHit hit = hitTest(*tree_.root(), point);
    pressPoint_ = point;
    setHovered(hit.hoverable);
    // A press dragged from A to B lights neither; back on A, it shows pressed again.
    setHighlighted(pressed_ && hit.pressable != pressed_.get() ? nullptr : hit.pressable);
}

void PointerInput::press(Vec2 point)
{
    if (!tree_.root()) return;
    PointerHit hit = hitTest(*tree_.root(), point);
    pressed_ = hit.pressable;
    pressPoint_ = point;
    heldFor_ = 0;
    setHovered(hit.hoverable);
    setHighlighted(hit.pressable);
}

Node* PointerInput::release(Vec2 point)
{
    if (!tree_.root()) return nullptr;
    PointerHit hit = hitTest(*tree_.root(), point);
    Node* began = pressed_.get();
    // Cleared before setHighlighted below, which would otherwise draw the button as still pressed.
    pressed_ = NodeRef{};
    Node* clicked = began && hit.pressable == began ? began : nullptr;
    if (clicked) tree_.click(clicked);
    setHighlighted(hit.pressable);
    return clicked;
}

bool PointerInput::details(Vec2 point)
{
    if (!tree_.root()) return false;
    PointerHit hit = hitTest(*tree_.root(), point);
    // On false the press is left alone, so its release can still click.
    if (!showDetails(*tree_.root(), hit.pressable)) return false;
    pressed_ = NodeRef{};
    setHighlighted(nullptr);
    return true;
}

void PointerInput::update(double seconds)
{
    if (!pressed_) return;
    heldFor_ += seconds;
    if (heldFor_ < kLongPressSeconds) return;
    // Only over the node it began on, like a click; a press that has no details just goes on.
    if (tree_.root() && hitTest(*tree_.root(), pressPoint_).pressable == pressed_.get()) {
        if (details(pressPoint_)) return;
    }
    heldFor_ = -1e9;  // asked once per press
}

double PointerInput::secondsUntilDue() const
{
    // Negative means update has already asked for this press; the next press starts again from 0.
    if (!pressed_ || heldFor_ < 0) return kNeverDue;
    return std::max(0.0, kLongPressSeconds - heldFor_);
}

void PointerInput::leave()
{
    pressed_ = NodeRef{};
    setHighlighted(nullptr);
    setHovered(nullptr);
}

Node* PointerInput::tap(Vec2 point)
{
    press(point);
    Node* clicked = release(point);
    // Clears the highlight and hover that release leaves behind.
    leave();
    return clicked;
}

}  // namespace mh
