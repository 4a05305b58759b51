#pragma once

#include <filesystem>
#include <functional>

namespace mh {

enum class StoreInUseAnswer { TryAgain, Quit, CannotAsk };

// A game started from an icon has no terminal to show "in use by another game" on. So before its
// window opens, while another game holds the store, the player is asked to close that one and try
// again, or to quit this one. True to go on: the store is free, or nobody could be asked (the
// store's lock then waits for it as before, saying so on stderr).
bool storeFreeOrPlayerWaits(const std::filesystem::path& store, const std::function<StoreInUseAnswer()>& ask);

// Asks in the desktop's own message box; CannotAsk where there is none (no display).
StoreInUseAnswer askInAMessageBox();

}  // namespace mh
