#pragma once

#include "sim/RunRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mh::sim {

class GameView;

// Follows a run from what the game shows (the HUD, the row, the death screen, the feed's death
// lines) and fills its record; the cards played are the game's own count of them.
class RunRecorder {
public:
    explicit RunRecorder(std::uint64_t seed);

    void feedLine(const std::string& line);
    // After each frame; true once the player has died.
    bool afterFrame(const GameView& view);
    // Closes the record: the turns of the floor in play and the numbers at the end.
    RunRecord finish(const GameView& view, std::uint64_t frames);

    int floor() const { return floor_; }
    // True once the floor in play has lasted kStalemateTurns player turns; the record says so.
    bool stalemate();

private:
    RunRecord record_;
    int floor_ = -1;
    int deathsShown_ = 0;  // the death screen's count when last looked at
    int turnsOnFloor_ = 0;
    std::string lastTurn_;
    std::string actingKind_;
    std::string deathLine_;  // "Poison" or "Fire" when a status tick announced the death
    int lastLevel_ = 1;
    int lastCoins_ = 0;
    std::optional<std::uint64_t> runsRecordedBefore_;  // the game's finished runs when the run began
};

}  // namespace mh::sim
