/*
 * Probes a store's lock before the game goes on, and repeats the probe as long as the supplied
 * question is answered with another try. The question is a parameter, so the waiting loop does not
 * depend on the desktop message box that can serve as one.
 */
#include "client/StoreInUse.h"

#include "platform/StoreLock.h"

#include <SDL.h>

namespace mh {

bool storeFreeOrPlayerWaits(const std::filesystem::path& store, const std::function<StoreInUseAnswer()>& ask)
{
    // Only a look: the lock is let go at once and taken for good when the store opens.
    while (!StoreLock::tryAcquire(store)) {
        switch (ask()) {
        // This break leaves only the switch, so the loop condition tries the lock again.
        case StoreInUseAnswer::TryAgain: break;
        case StoreInUseAnswer::Quit: return false;
        case StoreInUseAnswer::CannotAsk: return true;
        }
    }
    return true;
}

StoreInUseAnswer askInAMessageBox()
{
    // Escape picks Quit (0) and Return picks Try again (1); these ids are what `pressed` receives.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Quit"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Try again"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                                 nullptr,
                                 "Murkhollow is already open",
                                 "Another Murkhollow is playing with these saves.\n"
                                 "Close it, then choose Try again, or quit this one.",
                                 SDL_arraysize(buttons),
                                 buttons,
                                 nullptr};
    // Matches neither button id, so without a button press the answer is Quit.
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return StoreInUseAnswer::CannotAsk;
    return pressed == 1 ? StoreInUseAnswer::TryAgain : StoreInUseAnswer::Quit;  // a box closed quits
}

}  // namespace mh
