#pragma once

#include "sim/Bot.h"

namespace mh::sim {

// Someone on their first runs: plays the first card it can afford on the weakest enemy, waits when
// it can afford nothing, always takes the easiest door and spends its coins on potions. It never
// opens the inventory and never touches the crossbow.
class NewcomerBot final : public Bot {
public:
    std::string_view name() const override { return "newcomer"; }

protected:
    std::size_t chooseDoor(const GameView& view, const std::vector<GameView::Door>& doors) override;
    Node* nextPurchase(const GameView& view) override;
    Move chooseMove(const GameView& view, const std::vector<GameView::Card>& hand,
                    const std::vector<GameView::Enemy>& row) override;
};

}  // namespace mh::sim
