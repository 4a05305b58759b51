#pragma once

#include "app/CommandLine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace mh {

class Preferences;
class Records;
class SceneTree;

// Draws the tree as it stands into a PNG file; false when it could not.
using ScreenshotWriter = std::function<bool(SceneTree&, const std::string&)>;

// The preferences file the command line names: --prefs PATH or the default location.
std::filesystem::path preferencesFile(const CommandLine& cl);
// The preferences store the command line asks for: --prefs PATH or the default location, locked for
// the life of the game and loaded with its damage handling (see openStore).
std::unique_ptr<Preferences> openPreferences(const CommandLine& cl);
// The records kept beside that preferences file, opened the same way.
std::unique_ptr<Records> openRecords(const CommandLine& cl);

// Runs the game with no window: the script, then --frames more frames. Returns the exit code.
// Screenshots (the script's and --screenshot's) go through `screenshots`; without one they are refused.
int runHeadless(const CommandLine& cl, const ScreenshotWriter& screenshots = {});

}  // namespace mh
