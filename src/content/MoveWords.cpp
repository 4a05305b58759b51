/*
 * Holds the one table of enemy move words and looks words up in it. Both functions hand out views
 * into the same static array, so a found pointer stays valid for the rest of the run.
 */
#include "content/MoveWords.h"

#include <array>

namespace mh {

std::span<const MoveWord> moveWords()
{
    // Built once, on the first call, and then shared, since the rows hold vectors. The size must
    // match the rows: a larger one adds blank rows, whose empty word a lookup could find.
    static const std::array<MoveWord, 36> words{{
        // The plain moves, for any kind: their lines come with the row.
        {"hit", {"damage"}, {"hit", "blocked"}},
        {"drain will", {"will"}, {"hit"}},
        {"poison", {"poison"}, {"hit"}},
        {"burn", {"fire"}, {"hit"}},
        {"wait", {}, {"hit"}},
        // Slertch
        {"strike", {"damage"}, {}},
        {"fumes", {}, {}},
        {"roots", {}, {}},
        // the Assassin
        {"shank", {}, {}},
        {"heal the others", {"heal"}, {}},
        {"stab", {}, {}},
        {"deep stab", {}, {}},
        {"poison dart", {"poison"}, {}},
        // the Fireling
        {"laugh", {"will"}, {}},
        {"flames", {"fire"}, {}},
        {"firebolt", {"fire", "damage"}, {}},
        // the Ghost
        {"cry", {"will"}, {}},
        {"spirit attack", {"damage"}, {}},
        {"gather", {}, {}},
        {"explode", {}, {}},
        // the Skeleton
        {"shoot", {"special"}, {}},
        {"miss", {}, {}},
        // the Slime
        {"slime attack", {}, {}},
        {"slime heal", {}, {}},
        {"heavy attack", {}, {}},
        // the Sucker
        {"suck will", {"will"}, {}},
        {"suck health", {"damage"}, {}},
        {"suck essence", {"damage", "will"}, {}},
        // the Troll
        {"ground bash", {"damage", "will"}, {}},
        {"cursing drain", {"will"}, {}},
        {"cursing", {}, {}},
        {"club", {"damage", "through shield"}, {}},
        // the Zombie
        {"moan", {"will"}, {}},
        {"swing", {"damage", "will"}, {}},
        {"scratch", {"poison"}, {}},
        {"bite", {"poison", "damage"}, {}},
    }};
    return words;
}

const MoveWord* findMoveWord(std::string_view word)
{
    // The match is exact, case included: "firebolt" gives the row that asks for the rolls fire and
    // damage, while "Firebolt" gives null.
    for (const MoveWord& w : moveWords())
        if (w.word == word) return &w;
    return nullptr;
}

}  // namespace mh
