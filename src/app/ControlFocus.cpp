/*
 * Moves a focus among the controls that a key may press, presses the one in focus and gives the
 * corners of its ring. step gathers the candidates afresh each time and picks one by order or by
 * direction; applyKeyWithFocus turns keys into such steps or hands them to the key map. The
 * remembered node may stop being pressable between calls, so step and focused both ask
 * pressableByKey again.
 */
#include "app/ControlFocus.h"

#include "app/KeyMap.h"
#include "scene/Node.h"
#include "scene/RectMath.h"
#include "scene/SceneTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace mh {

namespace {

// The hand's cards, left to right: what keys 1 to 5 would play.
std::vector<Node*> handCards(Node& root)
{
    std::vector<Node*> cards;
    for (char key = '1'; key <= '5'; ++key) {
        // A digit counts only when its target sits directly under ActionCards, so the list can be
        // shorter than five, or empty.
        Node* card = resolveKey(root, std::string(1, key)).target;
        if (card && card->parent() && card->parent()->name() == "ActionCards") cards.push_back(card);
    }
    return cards;
}

// The nearest control towards `direction` from `from`: distance along the way counts once,
// distance off it twice, so a control straight ahead wins over a nearer one off to the side.
Node* nearestToward(const std::vector<Node*>& controls, Node* from, Vec2 direction)
{
    const Vec2 start = boxOf(*from).centre();
    Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Node* n : controls) {
        if (n == from) continue;
        const Vec2 c = boxOf(*n).centre();
        const float dx = c.x - start.x, dy = c.y - start.y;
        const float ahead = dx * direction.x + dy * direction.y;
        // Drops controls that are behind the start or level with it, with half a unit to spare for
        // rounding.
        if (ahead <= 0.5f) continue;
        const float aside = std::fabs(dx * direction.y - dy * direction.x);
        // Going right, a control 100 ahead and 10 aside scores 120 and beats one 60 ahead and 40
        // aside, which scores 140. On a tie the earlier in the list stays.
        const float score = ahead + 2 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = n;
        }
    }
    return best;
}

// The next (or previous) of `order` after `from`, round the end.
Node* cycle(const std::vector<Node*>& order, Node* from, bool forward)
{
    if (order.empty()) return nullptr;
    auto it = std::find(order.begin(), order.end(), from);
    if (it == order.end()) return forward ? order.front() : order.back();
    const auto at = static_cast<std::size_t>(it - order.begin());
    // Adding size - 1 steps back without going below zero: in a list of 5, place 0 gives 4.
    return order[(at + (forward ? 1 : order.size() - 1)) % order.size()];
}

}  // namespace

Node* ControlFocus::step(Node& root, FocusStep how)
{
    // Read before shown_ is set, because a directional step must know whether the ring was already
    // in view.
    const bool wasShown = shown_;
    shown_ = true;
    const std::vector<Node*> controls = controlsInReadingOrder(root, root);
    Node* from = node_.get();
    if (from && !pressableByKey(root, from)) from = nullptr;
    Node* to = nullptr;
    switch (how) {
    case FocusStep::NextCard:
    case FocusStep::PreviousCard: {
        const std::vector<Node*> cards = handCards(root);
        // Without a hand the step walks all the controls. A focus outside the hand is not found by
        // cycle, so NextCard takes the first card and PreviousCard the last.
        to = cycle(cards.empty() ? controls : cards, from, how == FocusStep::NextCard);
        break;
    }
    case FocusStep::Next:
    case FocusStep::Previous: to = cycle(controls, from, how == FocusStep::Next); break;
    default:
        if (!from) {
            to = controls.empty() ? nullptr : controls.front();
        } else if (!wasShown) {
            to = from;  // the first step shows where the focus is before moving it
        } else {
            // Indexed by the enum's value, so Up, Down, Left and Right must stay the first four of
            // FocusStep, in this order.
            static constexpr Vec2 kWays[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};  // up, down, left, right
            to = nearestToward(controls, from, kWays[static_cast<int>(how)]);
            if (!to) to = from;
        }
        break;
    }
    node_ = to;
    return to;
}

Node* ControlFocus::press(SceneTree& tree)
{
    Node* target = tree.root() ? focused(*tree.root()) : nullptr;
    if (target) tree.click(target);
    return target;
}

Node* ControlFocus::focused(Node& root) const
{
    Node* n = shown_ ? node_.get() : nullptr;
    return n && pressableByKey(root, n) ? n : nullptr;
}

std::optional<std::array<Vec2, 4>> ControlFocus::ringCorners(Node& root) const
{
    Node* n = focused(root);
    if (!n) return std::nullopt;
    const NodeBox box = boxOf(*n);
    // The corners go round the box, so neighbours in the array share an edge.
    return std::array<Vec2, 4>{box.corner(0, 0), box.corner(1, 0), box.corner(1, 1), box.corner(0, 1)};
}

Node* applyKeyWithFocus(SceneTree& tree, ControlFocus& focus, const std::string& key, bool shift)
{
    Node* root = tree.root();
    if (!root) return nullptr;
    if (key == "Tab") {
        focus.step(*root, shift ? FocusStep::Previous : FocusStep::Next);
        return nullptr;
    }
    if (key == "Return" && focus.focused(*root)) return focus.press(tree);
    // An arrow that the key map has a use for keeps it and does not move the focus.
    const bool ownUse = resolveKey(*root, key).kind != KeyAction::Kind::None;
    if (!ownUse) {
        static constexpr std::pair<const char*, FocusStep> kArrows[] = {
            {"Up", FocusStep::Up}, {"Down", FocusStep::Down}, {"Left", FocusStep::Left}, {"Right", FocusStep::Right}};
        for (const auto& [name, way] : kArrows) {
            if (key != name) continue;
            focus.step(*root, way);
            return nullptr;
        }
    }
    const KeyAction action = applyKey(tree, key);
    return action.kind == KeyAction::Kind::Press ? action.target : nullptr;
}

}  // namespace mh
