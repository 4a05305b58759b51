/*
 * Checks that a player could really make a press before passing it to the tree. press() tests the
 * node, then the route to it by key or tap, and either queues a click or records a refusal with
 * the frame and path.
 */
#include "sim/BotInput.h"

#include "app/KeyMap.h"
#include "scene/PointerHit.h"
#include "scene/RectMath.h"
#include "scene/SceneTree.h"

namespace mh::sim {

bool BotInput::refuse(Node* target, std::string reason)
{
    refusals_.push_back({tree_.frameCount(), target ? target->path() : std::string("(none)"), std::move(reason)});
    return false;
}

bool BotInput::press(Node* target, std::string_view key)
{
    Node* root = tree_.root();
    // These tests run from existence to visibility to kind, so the recorded reason names the first
    // thing that failed.
    if (!target || !root) return refuse(target, "no such node");
    if (target->destroyRequested() || !target->isDescendantOf(root)) return refuse(target, "the node is gone");
    if (!target->activeInHierarchy()) return refuse(target, "the node is not shown");
    bool pressable =
        (target->button() && target->button()->interactable) || (target->toggle() && target->toggle()->interactable);
    if (!pressable) return refuse(target, "the node is not a button or toggle that takes presses");

    if (!key.empty()) {
        // The key must resolve to this very node; one that acts on another node is refused.
        KeyAction action = resolveKey(*root, key);
        if (action.kind != KeyAction::Kind::Press || action.target != target)
            return refuse(target, "the key " + std::string(key) + " does not reach it");
    } else if (hitTest(*root, boxOf(*target).centre()).pressable != target) {
        return refuse(target, "a tap at its centre lands on something else");
    }
    tree_.click(target);
    ++presses_;
    return true;
}

bool BotInput::pressByOneOf(Node* target, std::string_view keys)
{
    if (target && tree_.root())
        for (char k : keys) {
            // Keys are tried without pressing, so a failed search leaves one refusal rather than
            // one per key.
            KeyAction action = resolveKey(*tree_.root(), std::string_view(&k, 1));
            if (action.kind == KeyAction::Kind::Press && action.target == target)
                return press(target, std::string_view(&k, 1));
        }
    return refuse(target, "none of the keys " + std::string(keys) + " reaches it");
}

}  // namespace mh::sim
