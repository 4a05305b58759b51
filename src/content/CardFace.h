#pragma once

#include "content/CardKind.h"

#include <string>

namespace mh {

// The texts a card shows, made from its figures so the face and the play cannot disagree.
struct CardFace {
    std::string cost;     // "3 Will"
    std::string effect;   // "0-2 damage, 1-2 burn (SC 1-3, 2-4)"
    std::string charged;  // the supercharged line, "1-3 damage, 2-4 burn"
};
CardFace faceOf(const CardKind& kind);

// What a card does, as its details tell it: the normal figures and the supercharged ones.
struct CardFigures {
    std::string normal;
    std::string supercharged;
};
CardFigures figuresOf(const CardKind& kind);

}  // namespace mh
