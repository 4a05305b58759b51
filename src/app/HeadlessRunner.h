#pragma once

#include "app/CommandLine.h"

#include <memory>

namespace mh {

class Preferences;

// The preferences store the command line asks for: --prefs PATH or the default location, loaded
// with its damage handling.
std::unique_ptr<Preferences> openPreferences(const CommandLine& cl);

// Runs the game with no window: the script, then --frames more frames. Returns the exit code.
int runHeadless(const CommandLine& cl);

}  // namespace mh
