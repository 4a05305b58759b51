#pragma once

#include "sim/RunRecord.h"

#include <string>
#include <utility>
#include <vector>

namespace mh {
class KindLibrary;
}

namespace mh::sim {

class GameView;

// Follows a run from what the screen shows (the feed, the HUD, the row) and fills its record.
class RunRecorder {
public:
    // Cards played are counted by the name of their kind, told apart by how `kinds`' cards
    // announce themselves in the feed; without kinds only shots and waits are counted.
    explicit RunRecorder(std::uint64_t seed, const KindLibrary* kinds = nullptr);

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
    std::vector<std::pair<std::string, std::string>> playedLines_;  // a line's start, the card it plays
};

}  // namespace mh::sim
