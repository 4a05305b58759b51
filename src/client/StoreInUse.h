#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace mh {

enum class StoreInUseAnswer { TryAgain, Quit, CannotAsk, PlayUnlocked };

// What the player is asked about: `lockProblem` is empty while another game holds the store, and
// otherwise says why its lock file cannot be opened (naming it).
using StoreQuestion = std::function<StoreInUseAnswer(const std::string& lockProblem)>;

// A game started from an icon has no terminal to show "in use by another game" on. So before its
// window opens, while another game holds the store, the player is asked to close that one and try
// again, or to quit this one; where the lock file cannot be opened at all (a folder or a link in
// its place), the player is told so and asked to play without the lock or quit. True to go on:
// the store is free, the player plays unlocked, or nobody could be asked (the store's lock then
// waits for it as before, or goes on unlocked, saying so on stderr).
bool storeFreeOrPlayerWaits(const std::filesystem::path& store, const StoreQuestion& ask);

// Asks in the desktop's own message box; CannotAsk where there is none (no display).
StoreInUseAnswer askInAMessageBox(const std::string& lockProblem);

}  // namespace mh
