#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace mh {

// A word of the enemies' move vocabulary and the parameters a row using it must give: named
// rolls, and for the plain moves the feed lines ("{n}" stands for the amount).
struct MoveWord {
    std::string_view word;
    std::vector<std::string_view> rolls;
    std::vector<std::string_view> lines;
};

// Every move the game can play; src/enemies/EnemyMoves.cpp has one player for each.
std::span<const MoveWord> moveWords();
const MoveWord* findMoveWord(std::string_view word);

}  // namespace mh
