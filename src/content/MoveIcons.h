#pragma once

#include <string_view>

namespace mh {

// The icon an enemy card shows for a move of the vocabulary (assets/sprites/Icons/): a blade for a
// blow, a drop for poison, a flame for fire, the blue flame for will taken, a heart for healing, an
// hourglass for a move that does nothing to the player. A word it does not know shows the blade.
std::string_view moveIcon(std::string_view word);

}  // namespace mh
