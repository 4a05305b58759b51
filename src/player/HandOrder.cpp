/*
 * Works out a card's place in the hand's draw order, from its tilt where that names a slot,
 * otherwise by counting cards anchored further left.
 */
#include "player/HandOrder.h"

#include "scene/Node.h"

namespace mh {

std::optional<std::size_t> handSlotOf(const Node& card, const Node* besides)
{
    switch (static_cast<int>(card.rect.rotationZ())) {
    case 10: return 0;
    case 5: return 1;
    case 355: return 3;
    case 350: return 4;
    case 0: break;
    default: return std::nullopt;
    }
    // A level card has no fixed slot: with two cards further left it gets 2.
    const Node* hand = card.parent();
    std::size_t left = 0;
    for (std::size_t i = 0; hand && i < hand->childCount(); ++i) {
        const Node* other = hand->child(i);
        if (other == &card || other == besides || other->destroyRequested()) continue;
        if (other->rect.anchorMin.x < card.rect.anchorMin.x) ++left;
    }
    return left;
}

}  // namespace mh
