#pragma once

#include <SDL.h>

#include <string>

namespace mh {

// The key map's name for an SDL key ("1".."6", "A".."Z", "Space", "Escape", "Return", the arrows,
// "Tab" for the focus), or empty
// for keys that stand for nothing. Every letter is passed on, so a key the map learns needs no
// change here.
std::string keyName(SDL_Keycode key);

}  // namespace mh
