#include "client/KeyNames.h"
#include "app/KeyMap.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace mh {
namespace {

// Every key the key map binds must come through from the window under the same name; a key the
// window drops is a key that works in scripts and does nothing for a player.
TEST(KeyNames, EveryBoundKeyReachesTheKeyMapFromTheWindow)
{
    const struct {
        SDL_Keycode key;
        const char* name;
    } cases[] = {
        {SDLK_1, "1"},
        {SDLK_6, "6"},
        {SDLK_KP_3, "3"},
        {SDLK_q, "Q"},
        {SDLK_t, "T"},
        {SDLK_z, "Z"},
        {SDLK_SPACE, "Space"},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_AC_BACK, "Escape"},
        {SDLK_RETURN, "Return"},
        {SDLK_KP_ENTER, "Return"},
        {SDLK_LEFT, "Left"},
        {SDLK_RIGHT, "Right"},
        {SDLK_9, "9"},
        {SDLK_0, "0"},
        {SDLK_KP_0, "0"},
        {SDLK_F11, ""},
        {SDLK_TAB, "Tab"},
        {SDLK_UP, "Up"},
        {SDLK_DOWN, "Down"},
    };
    for (const auto& c : cases) EXPECT_EQ(keyName(c.key), c.name) << SDL_GetKeyName(c.key);

    for (const KeyBinding& binding : keyBindings()) {
        // Bindings are written like "1-5", "Q W E R", "Space": check each single key they name.
        std::string keys = binding.keys;
        for (std::size_t start = 0; start < keys.size();) {
            std::size_t end = keys.find_first_of(" ,", start);
            std::string key = keys.substr(start, end - start);
            start = end == std::string::npos ? keys.size() : end + 1;
            std::string canonical = canonicalKey(key);
            if (canonical.empty() || canonical.size() != 1 || !std::isalpha(static_cast<unsigned char>(canonical[0])))
                continue;
            SDL_Keycode code = SDLK_a + (canonical[0] - 'A');
            EXPECT_EQ(keyName(code), canonical) << "bound as '" << binding.keys << "'";
        }
    }
}

}  // namespace
}  // namespace mh
