#pragma once

#include "sim/Bot.h"

#include <set>

namespace mh::sim {

// A player who knows the game: spends stat points, drinks a potion before it is too late, keeps
// its shield up, shoots the crossbow every turn, plays the card that does the most for its will
// power, shops for what it lacks and takes harder doors only when it is strong enough for them.
class CarefulBot final : public Bot {
public:
    std::string_view name() const override { return "careful"; }

protected:
    std::size_t chooseDoor(const GameView& view, const std::vector<GameView::Door>& doors) override;
    Node* nextPurchase(const GameView& view) override;
    bool prepareTurn(const GameView& view) override;
    Move chooseMove(const GameView& view, const std::vector<GameView::Card>& hand,
                    const std::vector<GameView::Enemy>& row) override;

private:
    // What a card is worth against this enemy, in expected health taken off the row.
    static double damageValue(const GameView::Card& card, const GameView::Enemy& enemy, std::size_t rowSize);

    std::uint64_t itemTurn_ = 0;
    std::set<std::string> triedThisTurn_;
};

}  // namespace mh::sim
