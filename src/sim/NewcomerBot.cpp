/*
 * The choices of one simple bot: each works only from the view and lists passed in and keeps
 * nothing between calls, so the same state gives the same answer.
 */
#include "sim/NewcomerBot.h"

#include "content/ItemKind.h"
#include "state/ShopManager.h"

#include <algorithm>

namespace mh::sim {

std::size_t NewcomerBot::chooseDoor(const GameView&, const std::vector<GameView::Door>& doors)
{
    // Of equally easy doors the first in the list wins. The result is dereferenced unchecked, so
    // the list must hold a door.
    auto easiest = std::min_element(doors.begin(), doors.end(),
                                    [](const auto& a, const auto& b) { return a.difficulty < b.difficulty; });
    return easiest->index;
}

Node* NewcomerBot::nextPurchase(const GameView& view)
{
    if (view.shop().Coins < 2) return nullptr;
    auto items = view.items();
    std::string goods = view.shopPanel()->path() + "/Background/Shop/";
    // Healing comes first; the will potion is considered only when the healing one is full or
    // absent from the page.
    for (ItemEffect potion : {ItemEffect::Heal, ItemEffect::Will}) {
        const GameView::Item* held = view.item(items, potion);
        if (held && held->amount < held->most) return view.node(goods + held->kind->id);
    }
    return nullptr;
}

Bot::Move NewcomerBot::chooseMove(const GameView& view, const std::vector<GameView::Card>& hand,
                                  const std::vector<GameView::Enemy>& row)
{
    for (const auto& card : hand)
        if (playable(view, card)) return {Move::Kind::Card, &card, needsTarget(card) ? weakest(row) : nullptr};
    return {};
}

}  // namespace mh::sim
