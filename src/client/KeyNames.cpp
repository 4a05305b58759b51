/*
 * Maps SDL key codes to key-map names, contiguous ranges by offset and the rest one by one.
 */
#include "client/KeyNames.h"

namespace mh {

std::string keyName(SDL_Keycode key)
{
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (key - SDLK_KP_1)));
    // SDL numbers keypad 0 after keypad 9, so it falls outside the range above.
    if (key == SDLK_KP_0) return "0";
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    switch (key) {
    case SDLK_SPACE: return "Space";
    case SDLK_ESCAPE:
    // Android's back button acts as Escape.
    case SDLK_AC_BACK: return "Escape";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Return";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_TAB: return "Tab";
    default: return {};
    }
}

}  // namespace mh
