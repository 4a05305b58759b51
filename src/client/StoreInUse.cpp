/*
 * Settles, before the game goes on, whether it may use a store that another game could be holding.
 * The loop looks at the lock and puts any trouble to the `ask` callback, whose answer ends the
 * wait or starts another look. The message box is one such callback.
 */
#include "client/StoreInUse.h"

#include "platform/StoreLock.h"

#include <SDL.h>

#include <optional>

namespace mh {

bool storeFreeOrPlayerWaits(const std::filesystem::path& store, const StoreQuestion& ask)
{
    // Only a look: the lock is let go at once and taken for good when the store opens.
    for (;;) {
        const std::optional<std::string> problem = StoreLock::lockFileProblem(store);
        // Trying the lock is left out when the lock file itself has a problem, as the question
        // then differs.
        if (!problem && StoreLock::tryAcquire(store)) return true;
        switch (ask(problem.value_or(""))) {
        // Leaves the switch but not the loop, so the lock is looked at afresh.
        case StoreInUseAnswer::TryAgain: break;
        case StoreInUseAnswer::Quit: return false;
        case StoreInUseAnswer::CannotAsk:
        case StoreInUseAnswer::PlayUnlocked: return true;
        }
    }
}

StoreInUseAnswer askInAMessageBox(const std::string& lockProblem)
{
    const bool inUse = lockProblem.empty();
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Quit"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, inUse ? "Try again" : "Play without the lock"},
    };
    const std::string text = inUse ? std::string("Another Murkhollow is playing with these saves.\n"
                                                 "Close it, then choose Try again, or quit this one.")
                                   : "The lock file " + lockProblem +
                                         ", so no other game can be kept from these saves.\n"
                                         "Play without the lock, or quit and move it away.";
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                                 nullptr,
                                 inUse ? "Murkhollow is already open" : "Murkhollow cannot lock its saves",
                                 text.c_str(),
                                 SDL_arraysize(buttons),
                                 buttons,
                                 nullptr};
    // Stays -1 or is set so by SDL when no button was chosen; 0 is Quit and 1 the other button,
    // whose meaning depends on `inUse`.
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return StoreInUseAnswer::CannotAsk;
    if (pressed != 1) return StoreInUseAnswer::Quit;  // a box closed quits
    return inUse ? StoreInUseAnswer::TryAgain : StoreInUseAnswer::PlayUnlocked;
}

}  // namespace mh
