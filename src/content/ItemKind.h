#pragma once

#include <string>

namespace mh {

// What an item does when it is used; the game knows how to play each of these.
enum class ItemEffect {
    Heal,     // health, up to the player's maximum
    Will,     // will power, up to the player's maximum
    Shield,   // shield, up to the player's maximum
    Cleanse,  // puts out the fire and cures the poison on the player
};

// One kind of item, as its record in assets/kinds/items/ says. Its id names its slot on the item
// page and its good in the shop; how many can be carried is the slot's own (the scene's).
struct ItemKind {
    std::string id;
    std::string name;
    ItemEffect effect = ItemEffect::Heal;
    int amount = 0;  // what it adds; nothing for a cleanse
};

// What the item page's notes say it does ("+5 health, up to your maximum"), made from its figures.
std::string describeItem(const ItemKind& kind);

}  // namespace mh
