#pragma once

#include "content/Roll.h"

#include <string>
#include <string_view>
#include <vector>

namespace mh {

// What a find is; the game knows how to give each of these.
enum class LootFind {
    Coins,  // the roll times the floor's difficulty, in coins
    Bolts,  // the floor's difficulty times the roll, in bolts, up to the quiver's maximum
    Item,   // one more of the item, up to what its slot can carry
};

// One row of the table: the draws `from` to `to` of the second draw find this.
struct LootRow {
    int from = 0;
    int to = 0;
    LootFind find = LootFind::Coins;
    Roll roll;         // coins and bolts only
    std::string item;  // an item's id, items only
};

// What a dying enemy may leave, as assets/kinds/loot.json says: a draw from 1 to `oneIn` finds
// something when it comes up `oneIn`; a second draw from 1 to draws() then picks the row.
struct LootTable {
    int oneIn = 0;
    std::vector<LootRow> rows;

    int draws() const { return rows.empty() ? 0 : rows.back().to; }
    const LootRow* drawn(int draw) const
    {
        for (const LootRow& row : rows)
            if (draw >= row.from && draw <= row.to) return &row;
        return nullptr;
    }
};

// A restorative the shop sells by its type ("Health", "Will", "Neutral"), as assets/kinds/shop.json
// says: one more of the item `item`.
struct Restorative {
    std::string type;
    std::string item;
};

}  // namespace mh
