#pragma once

#include "scene/Geometry.h"
#include "scene/NodeRef.h"

#include <array>
#include <optional>
#include <string>

namespace mh {

class Node;
class SceneTree;

// The ways the focus moves: towards a side of the screen (D-pad, stick, arrow keys), through the
// screen's controls in reading order (Tab, Shift+Tab) and through the hand's cards (the shoulders).
enum class FocusStep { Up, Down, Left, Right, Next, Previous, NextCard, PreviousCard };

// The control a gamepad or the keyboard would press, shown as a ring. It only lands on controls a
// tap could reach (no panel drawn over them); a press goes where a tap would. The ring shows from
// the first step until the pointer is used again.
class ControlFocus {
public:
    // Moves the focus and shows the ring; from no focus, any step lands on the first control.
    Node* step(Node& root, FocusStep how);
    // Presses the control in focus, as a tap would; returns it, or nullptr when there is none.
    Node* press(SceneTree& tree);
    // The control in focus while the ring shows and a tap could still reach it.
    Node* focused(Node& root) const;
    // The pointer took over: the ring hides until the next step.
    void hide() { shown_ = false; }
    // The corners of the focused control's box (for the ring), or none.
    std::optional<std::array<Vec2, 4>> ringCorners(Node& root) const;

private:
    NodeRef node_;
    bool shown_ = false;
};

// A key as the window takes it: Tab (Shift+Tab back), Up and Down move the focus, and Left and
// Right too where the screen has no use of its own for them (the records' pages); Return presses
// the control in focus while the ring shows. Every other key goes to the key map. Returns what
// was pressed, for the press sound.
Node* applyKeyWithFocus(SceneTree& tree, ControlFocus& focus, const std::string& key, bool shift);

}  // namespace mh
