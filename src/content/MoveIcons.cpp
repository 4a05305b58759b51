/*
 * Turns a move word into a sprite name by scanning a fixed table for an exact match; a word
 * without a row falls through to the attack icon.
 */
#include "content/MoveIcons.h"

#include <array>
#include <utility>

namespace mh {

std::string_view moveIcon(std::string_view word)
{
    // The size must match the rows: a larger one leaves an empty pair at the end, which an empty
    // word would match, giving an empty icon name.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kIcons{{
        {"poison", "Icons/Poison"},  {"poison dart", "Icons/Poison"}, {"fumes", "Icons/Poison"},
        {"scratch", "Icons/Poison"}, {"burn", "Icons/Fire"},          {"flames", "Icons/Fire"},
        {"firebolt", "Icons/Fire"},  {"drain will", "Icons/Will"},    {"laugh", "Icons/Will"},
        {"cry", "Icons/Will"},       {"suck will", "Icons/Will"},     {"cursing drain", "Icons/Will"},
        {"moan", "Icons/Will"},      {"slime heal", "Icons/Health"},  {"heal the others", "Icons/Health"},
        {"roots", "Icons/Health"},   {"wait", "Icons/Wait"},          {"miss", "Icons/Wait"},
        {"cursing", "Icons/Wait"},   {"gather", "Icons/Wait"},
    }};
    for (const auto& [w, icon] : kIcons)
        if (w == word) return icon;
    return "Icons/Attack";
}

}  // namespace mh
