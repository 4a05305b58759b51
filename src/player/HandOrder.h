#pragma once

#include <cstddef>
#include <optional>

namespace mh {

class Node;

// Where a card of the hand belongs in the draw order (its child index under "ActionCards"). A
// tilted card of the fanned hand goes by its tilt: 10, 5, 355 and 350 degrees are slots 0, 1, 3
// and 4. An upright card goes by how many of the other cards stand left of it, so a card of the
// tiled row keeps its place and is never slid under both neighbours (the fanned middle card is
// third from the left, slot 2, either way). Any other tilt has no slot. `besides` is left out of
// the count: the card it replaces, or none.
std::optional<std::size_t> handSlotOf(const Node& card, const Node* besides = nullptr);

}  // namespace mh
