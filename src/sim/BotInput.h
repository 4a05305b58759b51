#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mh {

class Node;
class SceneTree;

namespace sim {

// The only way a bot touches the game: it presses a node the way a player could, by the key that
// reaches it (src/app/KeyMap) or by a tap at its centre that a finger would land on, and the press
// goes into the tree's click queue like any other. A press on a node that is gone, hidden, not a
// button, or covered by something else is refused and remembered, so a bot that tries to reach
// past the screen is caught rather than helped.
class BotInput {
public:
    struct Refusal {
        std::uint64_t frame = 0;
        std::string path;
        std::string reason;
    };

    explicit BotInput(SceneTree& tree) : tree_(tree) {}

    // `key` names the key that should reach the node ("1", "Q", "Space"); empty to tap it.
    // True when the press was queued.
    bool press(Node* target, std::string_view key = {});
    // By whichever of these one-letter keys reaches the node ("12345" for a card, whose key counts
    // the cards from the left of the screen).
    bool pressByOneOf(Node* target, std::string_view keys);

    std::uint64_t presses() const { return presses_; }
    const std::vector<Refusal>& refusals() const { return refusals_; }

private:
    bool refuse(Node* target, std::string reason);

    SceneTree& tree_;
    std::uint64_t presses_ = 0;
    std::vector<Refusal> refusals_;
};

}  // namespace sim
}  // namespace mh
