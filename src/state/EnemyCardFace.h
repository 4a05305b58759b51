#pragma once

namespace mh {

struct EnemyKind;
class Node;

// Gives an enemy card node what its record says: its id, health, experience, resistances, whether
// it is a boss, and its name on the card.
void dressEnemyCard(Node& card, const EnemyKind& kind);

}  // namespace mh
