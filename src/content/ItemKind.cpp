/*
 * Chooses the sentence by effect and puts the amount before it, so 3 on a shield reads "+3 shield,
 * up to your maximum"; a cleanse leaves the amount out.
 */
#include "content/ItemKind.h"

namespace mh {

std::string describeItem(const ItemKind& kind)
{
    const std::string added = "+" + std::to_string(kind.amount);
    switch (kind.effect) {
    case ItemEffect::Heal: return added + " health, up to your maximum";
    case ItemEffect::Will: return added + " will power, up to your maximum";
    case ItemEffect::Shield: return added + " shield, up to your maximum";
    case ItemEffect::Cleanse: return "puts out the fire and cures the poison on you";
    }
    return {};
}

}  // namespace mh
