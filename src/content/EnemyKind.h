#pragma once

#include "content/Roll.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mh {

// One row of a kind's move table: the move played when the turn's draw falls in [from, to].
// `move` is a word of the closed move vocabulary (src/enemies/EnemyMoves.cpp plays each); its
// amounts and, for the plain moves, its feed lines are the row's parameters.
struct MoveRow {
    int from = 0;
    int to = 0;
    std::string name;  // as the details panel lists it
    std::string move;
    std::map<std::string, Roll> rolls;
    std::map<std::string, std::string> lines;

    Roll roll(const std::string& key) const { return rolls.at(key); }
    const std::string& line(const std::string& key) const { return lines.at(key); }
};

// How a kind draws its move: evenly over its table, or the mending way (a healthy card rarely
// heals, a dying one mostly heals, and on easy floors it only attacks).
enum class MoveDraw { Even, Mending };

// One kind of enemy, as its record in assets/kinds/enemies/ says.
struct EnemyKind {
    std::string id;    // stable: the saved run names enemies by it
    std::string name;  // shown on the card, in the feed and on the death screen
    std::string look;  // the template the card is drawn from
    int health = 1;
    int baseXP = 0;
    int fireResistance = 100;
    int waterResistance = 100;
    int poisonResistance = 100;
    int windResistance = 100;
    bool boss = false;
    std::optional<Roll> spawn;  // the draws of an ordinary floor that place it; none: never placed so
    MoveDraw draw = MoveDraw::Even;
    std::vector<MoveRow> moves;      // empty: it only waits
    std::optional<MoveRow> charged;  // played instead of the table once the card is charged
    bool feedsOnPoison = false;      // after its move it turns the poison on it into health
};

}  // namespace mh
