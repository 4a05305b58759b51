#include "app/PointerInput.h"

#include "scene/PointerHit.h"
#include "scene/SceneTree.h"

namespace mh {

namespace {
void setState(Node* node, PressState state)
{
    if (node && node->button()) node->button()->state = state;
}
}  // namespace

void PointerInput::setHovered(Node* node)
{
    if (hovered_.get() == node) return;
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
    setHovered(hit.hoverable);
    setHighlighted(pressed_ && hit.pressable != pressed_.get() ? nullptr : hit.pressable);
}

void PointerInput::press(Vec2 point)
{
    if (!tree_.root()) return;
    PointerHit hit = hitTest(*tree_.root(), point);
    pressed_ = hit.pressable;
    setHovered(hit.hoverable);
    setHighlighted(hit.pressable);
}

void PointerInput::release(Vec2 point)
{
    if (!tree_.root()) return;
    PointerHit hit = hitTest(*tree_.root(), point);
    Node* began = pressed_.get();
    pressed_ = NodeRef{};
    if (began && hit.pressable == began) tree_.click(began);
    setHighlighted(hit.pressable);
}

void PointerInput::leave()
{
    pressed_ = NodeRef{};
    setHighlighted(nullptr);
    setHovered(nullptr);
}

void PointerInput::tap(Vec2 point)
{
    press(point);
    release(point);
    leave();
}

}  // namespace mh
