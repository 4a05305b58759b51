/*
 * Words a crossbow's figures as one line, where the first case that fits wins: a kind with several
 * shots tells only of those, even if it also has a status.
 */
#include "content/CrossbowKind.h"

#include <array>

namespace mh {

std::string describeCrossbow(const CrossbowKind& kind)
{
    // The page tells what sets a crossbow apart, one thing in one short line.
    static const std::array<const char*, 5> counts{"No", "One", "Two", "Three", "Four"};
    // Two shots read "Two shots a turn."; five are past the end of the words and read "5 shots a
    // turn."
    if (kind.shots > 1)
        return (kind.shots < static_cast<int>(counts.size()) ? std::string(counts[static_cast<std::size_t>(kind.shots)])
                                                             : std::to_string(kind.shots)) +
               " shots a turn.";
    if (kind.alsoHitsRandom) return "Hits the target and a random enemy.";
    if (kind.status)
        return kind.damage.span() + " damage and up to " + std::to_string(kind.status->upTo) +
               (kind.status->effect == BoltStatus::Effect::Fire ? " burn." : " poison.");
    if (kind.damage.from == kind.damage.to) return "One bolt, " + kind.damage.span() + " damage.";
    return kind.damage.span() + " damage.";
}

}  // namespace mh
