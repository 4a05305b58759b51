#pragma once

namespace mh {

struct CardKind;
class Node;

// Gives an action card node what its record says: its id, cost, draw weight and family, and the
// face texts made from its figures (name, cost, effect and the supercharged line).
void dressActionCard(Node& card, const CardKind& kind);

}  // namespace mh
