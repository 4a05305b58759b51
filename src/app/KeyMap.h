#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mh {

class Node;
class SceneTree;

// Every action has a key that presses the same button a tap would. Keys are named without SDL:
// "1".."6", letters, "Space", "Escape", "Return".
struct KeyAction {
    enum class Kind { None, Press, ToggleMute, Details } kind = Kind::None;
    Node* target = nullptr;  // for Press, and the card or enemy whose details show
};

struct KeyBinding {
    std::string keys;
    std::string action;
};

// The key's name as the map knows it ("esc" -> "Escape", "q" -> "Q", "enter" -> "Return"), or
// empty for a key that is not mapped.
std::string canonicalKey(std::string_view name);

// What the key does in the tree as it stands: the button it presses, if that button is active
// and a tap could reach it (no panel or overlay drawn over it), or muting the sound.
KeyAction resolveKey(Node& root, std::string_view key);

// Resolves and carries out the key; returns what it did (Kind::None when it does nothing now).
KeyAction applyKey(SceneTree& tree, std::string_view key);

// Whether a key (or the focus) may press `target`: it is shown, on the screen, and a tap at its
// centre would reach it rather than a panel or overlay drawn over it.
bool pressableByKey(Node& root, Node* target);

// The buttons and switches under `within` that a key may press, in reading order as the player
// sees them: rows from the top, each row from the left.
std::vector<Node*> controlsInReadingOrder(Node& root, Node& within);

// The map for help texts.
const std::vector<KeyBinding>& keyBindings();

}  // namespace mh
