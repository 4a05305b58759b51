#pragma once

#include "sim/GameView.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mh::sim {

class BotInput;

// A player that presses buttons. Once before every frame it looks at the screen (GameView) and
// presses at most one node through BotInput; it never writes a game field. What every player does
// the same way (close an advert or a stray panel, take a door, leave the shop, end a turn that has
// no enemies left) lives here; the choices that make a bot what it is are its overrides.
class Bot {
public:
    virtual ~Bot() = default;
    virtual std::string_view name() const = 0;

    void act(const GameView& view, BotInput& input);

    // Turns easy mode on through the settings panel before the first move.
    void wantEasyMode() { easyPending_ = true; }

protected:
    // What to do with the turn: wait, play a card (on a target when it needs one) or shoot.
    struct Move {
        enum class Kind { Wait, Card, Crossbow } kind = Kind::Wait;
        const GameView::Card* card = nullptr;
        const GameView::Enemy* target = nullptr;
    };

    virtual std::size_t chooseDoor(const GameView& view, const std::vector<GameView::Door>& doors) = 0;
    // The next purchase to tap, or none to leave the shop.
    virtual Node* nextPurchase(const GameView& view) = 0;
    // Items and stat points before the move; true when it queued presses.
    virtual bool prepareTurn(const GameView& /*view*/) { return false; }
    virtual Move chooseMove(const GameView& view, const std::vector<GameView::Card>& hand,
                            const std::vector<GameView::Enemy>& row) = 0;

    // Presses through the inventory panel, one a frame: open it, open a page, press, close.
    void useItem(const GameView& view, const std::string& itemSlot);
    void spendStatPoint(const GameView& view, const std::string& row, int times);

    // Aimed at one enemy, so it waits for a target.
    static bool needsTarget(const GameView::Card& card);
    // Playable now: affordable, and a card played on the player has something to mend (a shield
    // below full, health below full); a card the game does not know is never playable.
    static bool playable(const GameView& view, const GameView::Card& card);
    static const GameView::Enemy* weakest(const std::vector<GameView::Enemy>& row);

    // Player turns seen so far; a new one starts each time the state comes back to "Player".
    std::uint64_t turnNumber() const { return turnNumber_; }

private:
    struct Step {
        std::string path;  // from the scene root, resolved when it is pressed
        std::string key;   // the key that reaches it, or empty for a tap
    };
    bool runPlan(const GameView& view, BotInput& input);
    bool playTurn(const GameView& view, BotInput& input);
    void queue(std::vector<Step> steps);

    std::deque<Step> plan_;
    bool easyPending_ = false;
    std::string lastTurn_;
    std::uint64_t turnNumber_ = 0;
    int shopPresses_ = 0;
};

// The bots by name: "newcomer", "careful". None for an unknown name.
std::unique_ptr<Bot> makeBot(std::string_view name);
const std::vector<std::string>& botNames();

}  // namespace mh::sim
